// The cipher of the encrypting settings layer, as the game sees it; the real one lives in platform/crypto.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {

class IStoreCipher {
public:
    virtual ~IStoreCipher() = default;
    // The stored form of a key or value. The same text always gives the same stored form.
    virtual std::string Encipher(std::string_view text) = 0;
    // The text back, or nullopt when the stored form is not one this cipher made (bad Base64, bad padding...).
    virtual std::optional<std::string> Decipher(std::string_view stored) = 0;
    // Raw stored bytes as text and back, in the alphabet of the stored form (Base64), for bytes carried
    // outside the store, such as an export's damaged entries. TextToBytes gives nullopt for any other text.
    virtual std::string BytesToText(std::string_view bytes) = 0;
    virtual std::optional<std::string> TextToBytes(std::string_view text) = 0;

    // The same for many at once (a start reads every level's entry); a cipher may do them together.
    virtual std::vector<std::string> EncipherMany(const std::vector<std::string_view>& texts) {
        std::vector<std::string> out;
        out.reserve(texts.size());
        for (std::string_view text : texts) out.push_back(Encipher(text));
        return out;
    }
    virtual std::vector<std::optional<std::string>> DecipherMany(const std::vector<std::string_view>& stored) {
        std::vector<std::optional<std::string>> out;
        out.reserve(stored.size());
        for (std::string_view s : stored) out.push_back(Decipher(s));
        return out;
    }
    // The same without copies: found(i, text) for every stored form i that deciphers; the text lives only
    // during the call.
    virtual void DecipherEach(const std::vector<std::string_view>& stored,
                              const std::function<void(std::size_t index, std::string_view text)>& found) {
        const auto texts = DecipherMany(stored);
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i]) found(i, *texts[i]);
    }
    // The texts of the stored forms that are exactly what Encipher makes of them, nullopt for any other (one
    // that deciphers but was made with another salt, or is spelt otherwise): a reader that met the stored
    // forms can find its keys among them without enciphering the keys. The default checks by enciphering.
    virtual std::vector<std::optional<std::string>> DecipherOwn(const std::vector<std::string_view>& stored) {
        auto out = DecipherMany(stored);
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (out[i] && Encipher(*out[i]) != stored[i]) out[i].reset();
        return out;
    }
};

}  // namespace quorvel::engine
