// The cipher of the encrypting settings layer, as the game sees it; the real one lives in platform/crypto.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::engine {

class IStoreCipher {
public:
    virtual ~IStoreCipher() = default;
    // The stored form of a key or value. The same text always gives the same stored form.
    virtual std::string Encipher(std::string_view text) = 0;
    // The text back, or nullopt when the stored form is not one this cipher made (bad Base64, bad padding...).
    virtual std::optional<std::string> Decipher(std::string_view stored) = 0;
};

}  // namespace quorvel::engine
