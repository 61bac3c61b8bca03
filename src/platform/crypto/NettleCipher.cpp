// DES-CBC with PKCS#7, PBKDF2-HMAC-SHA1 key derivation and Base64, byte-compatible with earlier releases.
#include "platform/crypto/NettleCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace quorvel::platform {

namespace {

const std::uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

bool IsBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
}

// Appends the bytes of text to out. The reading of earlier releases: whole groups of four over the
// alphabet alone (nettle would skip blanks), then nettle's decoder, which takes padding only at the end
// and only where the bits it drops are zero.
bool DecodeBase64(std::string_view text, std::string& out) {
    if (text.size() % 4 != 0 || !std::all_of(text.begin(), text.end(), IsBase64Character)) return false;
    const std::size_t start = out.size();
    out.resize(start + BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t length = out.size() - start;
    if (!base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(out.data()) + start, text.size(),
                              text.data()) ||
        !base64_decode_final(&ctx)) {
        out.resize(start);
        return false;
    }
    out.resize(start + length);
    return true;
}

// PKCS#7: the last byte gives the pad length 1..8 and every pad byte holds it. The text length, or npos.
std::size_t Unpadded(const std::uint8_t* plain, std::size_t length) {
    const std::uint8_t pad = plain[length - 1];
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::string::npos;
    for (std::size_t i = length - pad; i < length; ++i)
        if (plain[i] != pad) return std::string::npos;
    return length - pad;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), Bytes(bytes));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string out;
    if (!DecodeBase64(text, out)) return std::nullopt;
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
        const DesKey key = DeriveKey(password_, saltBytes);
        des_set_key(&made->ctx, key.data());  // a weak key still works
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
    const Schedule& key = KeyFor(salt_);

    // Salt, then the text with its PKCS#7 padding (always 1..8 bytes, each holding the pad length),
    // enciphered in place.
    const std::size_t pad = DES_BLOCK_SIZE - text.size() % DES_BLOCK_SIZE;
    const std::size_t length = text.size() + pad;
    std::string raw(salt_.size() + length, static_cast<char>(pad));
    std::memcpy(raw.data(), salt_.data(), salt_.size());
    std::memcpy(raw.data() + salt_.size(), text.data(), text.size());
    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy_n(Bytes(salt_), DES_BLOCK_SIZE, iv);
    auto* body = reinterpret_cast<std::uint8_t*>(raw.data()) + salt_.size();
    cbc_encrypt(&key.ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv, length, body, body);
    return Base64Encode(raw);
}

std::optional<std::string> NettleCipher::Decipher(std::string_view stored) {
    if (stored.empty()) return std::string();
    const auto text = DecipherInPlace(stored, false);
    if (!text) return std::nullopt;
    return std::string(*text);
}

std::optional<std::string_view> NettleCipher::DecipherInPlace(std::string_view stored, bool ownOnly) {
    bytes_.clear();
    if (!DecodeBase64(stored, bytes_) || bytes_.size() < SaltSize + DES_BLOCK_SIZE ||
        (bytes_.size() - SaltSize) % DES_BLOCK_SIZE != 0)
        return std::nullopt;
    // The key comes from the salt bytes stored with the entry, not from our own salt.
    const std::string_view saltBytes(bytes_.data(), SaltSize);
    // Our own form has our salt and is spelt as Base64Encode spells it (the reader takes one more spelling).
    if (ownOnly && (saltBytes != salt_ || stored.size() != BASE64_ENCODE_RAW_LENGTH(bytes_.size())))
        return std::nullopt;
    const Schedule& key = KeyFor(saltBytes);

    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy_n(Bytes(saltBytes), DES_BLOCK_SIZE, iv);
    const std::size_t length = bytes_.size() - SaltSize;
    auto* body = reinterpret_cast<std::uint8_t*>(bytes_.data()) + SaltSize;
    cbc_decrypt(&key.ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv, length, body, body);
    const std::size_t text = Unpadded(body, length);
    // An empty text is stored as nothing at all, never as a block of padding.
    if (text == std::string::npos || (ownOnly && text == 0)) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(body), text);
}

std::vector<std::optional<std::string>> NettleCipher::DecipherOwn(const std::vector<std::string_view>& stored) {
    std::vector<std::optional<std::string>> out(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].empty()) {
            out[i] = std::string();
            continue;
        }
        if (const auto text = DecipherInPlace(stored[i], true)) out[i] = std::string(*text);
    }
    return out;
}

void NettleCipher::DecipherEach(const std::vector<std::string_view>& stored,
                                const std::function<void(std::size_t, std::string_view)>& found) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].empty()) {
            found(i, {});
            continue;
        }
        if (const auto text = DecipherInPlace(stored[i], false)) found(i, *text);
    }
}

}  // namespace quorvel::platform
