// The stored form of the settings layer: Base64(salt ++ DES-CBC/PKCS#7), key from PBKDF2-HMAC-SHA1 (nettle).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/StoreCipher.h"

namespace quorvel::platform {

// Standard Base64 with padding; Decode returns nullopt on anything that is not exactly that.
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

class NettleCipher final : public engine::IStoreCipher {
public:
    static constexpr int Iterations = 555;
    static constexpr std::size_t SaltSize = 10;
    using DesKey = std::array<std::uint8_t, 8>;

    // Password and salt are build settings; this object keeps them and never shows them.
    // cacheKeys = false derives the key on every call (kept only to measure what the cache saves).
    NettleCipher(std::string password, std::string salt, bool cacheKeys = true);
    ~NettleCipher() override;

    std::string Encipher(std::string_view text) override;
    std::optional<std::string> Decipher(std::string_view stored) override;
    std::string BytesToText(std::string_view bytes) override { return Base64Encode(bytes); }
    std::optional<std::string> TextToBytes(std::string_view text) override { return Base64Decode(text); }
    // Many at once: the same results as one by one, without a string per entry or a second encipherment.
    std::vector<std::optional<std::string>> DecipherOwn(const std::vector<std::string_view>& stored) override;
    void DecipherEach(const std::vector<std::string_view>& stored,
                      const std::function<void(std::size_t, std::string_view)>& found) override;

    // The first 8 bytes of PBKDF2-HMAC-SHA1(password, salt, 555).
    static DesKey DeriveKey(std::string_view password, std::string_view salt);

    // Key derivations run so far (the cache makes this one per distinct salt).
    int Derivations() const { return derivations_; }

private:
    struct Schedule;
    // The DES key schedule for a salt; the last one used is checked first (nearly every entry has ours).
    const Schedule& KeyFor(std::string_view saltBytes);
    // The text of a non-empty stored form, valid until the next call; ownOnly takes only what Encipher makes.
    std::optional<std::string_view> DecipherInPlace(std::string_view stored, bool ownOnly);

    std::string password_;
    std::string salt_;
    bool cacheKeys_;
    std::map<std::string, std::unique_ptr<Schedule>, std::less<>> keys_;
    std::unique_ptr<Schedule> scratch_;
    const Schedule* last_ = nullptr;
    std::string lastSalt_;
    std::string bytes_;  // the decoded entry being deciphered, kept to spare an allocation per entry
    int derivations_ = 0;
};

}  // namespace quorvel::platform
