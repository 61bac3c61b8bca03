// A store cipher that keeps entries in the clear, for tests of rules that do not care how the store enciphers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/StoreCipher.h"

namespace quorvel::test {

class ClearCipher : public engine::IStoreCipher {
public:
    std::string Encipher(std::string_view text) override { return std::string(text); }
    std::optional<std::string> Decipher(std::string_view stored) override { return std::string(stored); }
    std::string BytesToText(std::string_view bytes) override { return std::string(bytes); }
    std::optional<std::string> TextToBytes(std::string_view text) override { return std::string(text); }
};

}  // namespace quorvel::test
