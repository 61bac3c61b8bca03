// DES-CBC with PKCS#7, PBKDF2-HMAC-SHA1 key derivation and Base64, byte-compatible with earlier releases.
#include "platform/crypto/NettleCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>

#include <algorithm>
#include <vector>

namespace quorvel::platform {

namespace {
const std::uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), Bytes(bytes));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        if (!ok) return std::nullopt;
    }
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(out.data()), text.size(), text.data()))
        return std::nullopt;
    if (!base64_decode_final(&ctx)) return std::nullopt;
    out.resize(length);
    return out;
}

struct NettleCipher::Schedule {
    des_ctx ctx;
};

NettleCipher::NettleCipher(std::string password, std::string salt, bool cacheKeys)
    : password_(std::move(password)), salt_(std::move(salt)), cacheKeys_(cacheKeys) {}

NettleCipher::~NettleCipher() = default;

NettleCipher::DesKey NettleCipher::DeriveKey(std::string_view password, std::string_view salt) {
    DesKey key{};
    pbkdf2_hmac_sha1(password.size(), Bytes(password), Iterations, salt.size(), Bytes(salt), key.size(), key.data());
    return key;
}

const NettleCipher::Schedule& NettleCipher::KeyFor(std::string_view saltBytes) {
    const auto schedule = [&] {
        ++derivations_;
        auto made = std::make_unique<Schedule>();
        des_set_key(&made->ctx, DeriveKey(password_, saltBytes).data());  // a weak key still works
        return made;
    };
    if (!cacheKeys_) {
        scratch_ = schedule();
        return *scratch_;
    }
    if (last_ && saltBytes == lastSalt_) return *last_;
    auto it = keys_.find(saltBytes);
    if (it == keys_.end()) it = keys_.emplace(std::string(saltBytes), schedule()).first;
    last_ = it->second.get();
    lastSalt_ = saltBytes;
    return *last_;
}

std::string NettleCipher::Encipher(std::string_view text) {
    if (text.empty()) return {};
    des_ctx ctx = KeyFor(salt_).ctx;

    // PKCS#7: always 1..8 bytes, each holding the pad length.
    const std::size_t pad = DES_BLOCK_SIZE - text.size() % DES_BLOCK_SIZE;
    std::vector<std::uint8_t> plain(text.begin(), text.end());
    plain.insert(plain.end(), pad, static_cast<std::uint8_t>(pad));

    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy_n(Bytes(salt_), DES_BLOCK_SIZE, iv);
    std::string out(salt_);
    out.resize(salt_.size() + plain.size());
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv, plain.size(),
                reinterpret_cast<std::uint8_t*>(out.data()) + salt_.size(), plain.data());
    return Base64Encode(out);
}

std::optional<std::string> NettleCipher::Decipher(std::string_view stored) {
    if (stored.empty()) return std::string();
    const auto raw = Base64Decode(stored);
    if (!raw || raw->size() < SaltSize + DES_BLOCK_SIZE || (raw->size() - SaltSize) % DES_BLOCK_SIZE != 0)
        return std::nullopt;
    // The key comes from the salt bytes stored with the entry, not from our own salt.
    const std::string_view saltBytes(raw->data(), SaltSize);
    des_ctx ctx = KeyFor(saltBytes).ctx;

    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy_n(Bytes(saltBytes), DES_BLOCK_SIZE, iv);
    const std::size_t length = raw->size() - SaltSize;
    std::string plain(length, '\0');
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv, length,
                reinterpret_cast<std::uint8_t*>(plain.data()), Bytes(*raw) + SaltSize);

    const auto pad = static_cast<std::uint8_t>(plain.back());
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = length - pad; i < length; ++i)
        if (static_cast<std::uint8_t>(plain[i]) != pad) return std::nullopt;
    plain.resize(length - pad);
    return plain;
}

}  // namespace quorvel::platform
