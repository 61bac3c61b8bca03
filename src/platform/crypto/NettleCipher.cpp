// DES-CBC with PKCS#7, PBKDF2-HMAC-SHA1 key derivation and Base64, byte-compatible with earlier releases.
#include "platform/crypto/NettleCipher.h"

#include "platform/crypto/DesSliced.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/pbkdf2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>

namespace quorvel::platform {

namespace {

const std::uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

constexpr std::uint8_t Pad = 64;         // '='
constexpr std::uint8_t NotBase64 = 255;  // anything outside the alphabet, blanks included

constexpr std::array<std::uint8_t, 256> DecodeTable = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(NotBase64);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    table['='] = Pad;
    return table;
}();

// The same per position in a group of four, each character's six bits already in place; anything but a
// character of the alphabet sets the top bit.
constexpr std::uint32_t NotData = 0x80000000u;
constexpr std::array<std::array<std::uint32_t, 256>, 4> GroupTables = [] {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (int position = 0; position < 4; ++position)
        for (int c = 0; c < 256; ++c)
            tables[position][c] = DecodeTable[c] < Pad ? std::uint32_t{DecodeTable[c]} << (18 - 6 * position) : NotData;
    return tables;
}();

// Appends the bytes of text to out. Accepts exactly what the earlier releases' reader (nettle, after the
// length and alphabet checks) accepted: whole groups of four, padding only in the last group and only
// where the bits it drops are zero.
bool DecodeBase64(std::string_view text, std::string& out) {
    if (text.size() % 4 != 0) return false;
    if (text.empty()) return true;
    const auto* in = Bytes(text);
    const std::size_t groups = text.size() / 4;
    const std::size_t start = out.size();
    out.resize(start + groups * 3);
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data()) + start;
    std::size_t g = 0;
    // Two groups at a time while two come before the last one: six bytes and two spare.
    for (; g + 2 < groups; g += 2, in += 8, dst += 6) {
        const std::uint64_t first =
            GroupTables[0][in[0]] | GroupTables[1][in[1]] | GroupTables[2][in[2]] | GroupTables[3][in[3]];
        const std::uint64_t second =
            GroupTables[0][in[4]] | GroupTables[1][in[5]] | GroupTables[2][in[6]] | GroupTables[3][in[7]];
        if ((first | second) & NotData) return false;
        std::uint64_t bytes = (first << 24 | second) << 16;
        if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
        std::memcpy(dst, &bytes, sizeof bytes);
    }
    for (; g + 1 < groups; ++g, in += 4, dst += 3) {
        const std::uint32_t word =
            GroupTables[0][in[0]] | GroupTables[1][in[1]] | GroupTables[2][in[2]] | GroupTables[3][in[3]];
        if (word & NotData) return false;
        // Three bytes and one spare, which the next group (or the last one's bytes) writes over.
        std::uint32_t bytes = word << 8;
        if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap32(bytes);
        std::memcpy(dst, &bytes, sizeof bytes);
    }
    const std::uint8_t v[4] = {DecodeTable[in[0]], DecodeTable[in[1]], DecodeTable[in[2]], DecodeTable[in[3]]};
    int data = 0;
    while (data < 4 && v[data] < Pad) ++data;
    for (int i = data; i < 4; ++i)
        if (v[i] != Pad) return false;
    std::uint32_t word = 0;
    for (int i = 0; i < data; ++i) word = word << 6 | v[i];
    switch (data) {
        case 4:
            dst[0] = static_cast<std::uint8_t>(word >> 16);
            dst[1] = static_cast<std::uint8_t>(word >> 8);
            dst[2] = static_cast<std::uint8_t>(word);
            return true;
        case 3:
            if (word & 3) return false;
            dst[0] = static_cast<std::uint8_t>(word >> 10);
            dst[1] = static_cast<std::uint8_t>(word >> 2);
            out.resize(out.size() - 1);
            return true;
        case 2:
            if (word & 15) return false;
            dst[0] = static_cast<std::uint8_t>(word >> 4);
            out.resize(out.size() - 2);
            return true;
        case 1:
            if (word != 0) return false;
            out.resize(out.size() - 3);
            return true;
        default:
            return false;
    }
}

// A block's 8 bytes as DES reads them: the first byte highest.
std::uint64_t LoadBlock(const std::uint8_t* p) {
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
    return x;
}

void StoreBlock(std::uint64_t x, std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
    std::memcpy(p, &x, sizeof x);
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
    des_ctx ctx;             // one entry at a time
    des::RoundKeys rounds;   // many blocks at once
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
        made->rounds = des::Schedule(key.data());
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
    bytes_.clear();
    if (!DecodeBase64(stored, bytes_) || bytes_.size() < SaltSize + DES_BLOCK_SIZE ||
        (bytes_.size() - SaltSize) % DES_BLOCK_SIZE != 0)
        return std::nullopt;
    // The key comes from the salt bytes stored with the entry, not from our own salt.
    const std::string_view saltBytes(bytes_.data(), SaltSize);
    const Schedule& key = KeyFor(saltBytes);

    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy_n(Bytes(saltBytes), DES_BLOCK_SIZE, iv);
    const std::size_t length = bytes_.size() - SaltSize;
    std::string plain(length, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(plain.data());
    cbc_decrypt(&key.ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv, length, out,
                Bytes(bytes_) + SaltSize);
    const std::size_t text = Unpadded(out, length);
    if (text == std::string::npos) return std::nullopt;
    plain.resize(text);
    return plain;
}

std::vector<std::string> NettleCipher::EncipherMany(const std::vector<std::string_view>& texts) {
    std::vector<std::string> out(texts.size());
    if (!cacheKeys_) {
        for (std::size_t i = 0; i < texts.size(); ++i) out[i] = Encipher(texts[i]);
        return out;
    }
    const Schedule& key = KeyFor(salt_);
    // Each text's salt and padded body side by side in one buffer; CBC chains the blocks of one text, so the
    // batches go block position by block position across all the texts.
    std::vector<std::size_t> starts(texts.size() + 1, 0);
    for (std::size_t i = 0; i < texts.size(); ++i)
        starts[i + 1] = starts[i] + (texts[i].empty() ? 0 : salt_.size() + (texts[i].size() / DES_BLOCK_SIZE + 1) * DES_BLOCK_SIZE);
    std::string raw(starts.back(), '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(raw.data());
    std::size_t longest = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) continue;
        const std::size_t length = starts[i + 1] - starts[i] - salt_.size();
        std::memcpy(bytes + starts[i], salt_.data(), salt_.size());
        std::memcpy(bytes + starts[i] + salt_.size(), texts[i].data(), texts[i].size());
        std::memset(bytes + starts[i] + salt_.size() + texts[i].size(), static_cast<int>(length - texts[i].size()),
                    length - texts[i].size());
        longest = std::max(longest, length / DES_BLOCK_SIZE);
    }
    std::vector<std::uint64_t> chain(texts.size(), LoadBlock(Bytes(salt_)));
    std::vector<std::uint64_t> blocks;
    std::vector<std::size_t> owners;
    blocks.reserve(texts.size());
    owners.reserve(texts.size());
    for (std::size_t b = 0; b < longest; ++b) {
        blocks.clear();
        owners.clear();
        const std::size_t at = salt_.size() + b * DES_BLOCK_SIZE;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (starts[i + 1] - starts[i] <= at) continue;
            blocks.push_back(LoadBlock(bytes + starts[i] + at) ^ chain[i]);
            owners.push_back(i);
        }
        des::Encrypt(key.rounds, blocks.data(), blocks.size());
        for (std::size_t n = 0; n < owners.size(); ++n) {
            chain[owners[n]] = blocks[n];
            StoreBlock(blocks[n], bytes + starts[owners[n]] + at);
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].empty()) out[i] = Base64Encode(std::string_view(raw).substr(starts[i], starts[i + 1] - starts[i]));
    return out;
}

std::vector<std::optional<std::string>> NettleCipher::DecipherMany(const std::vector<std::string_view>& stored) {
    std::vector<std::optional<std::string>> out(stored.size());
    DecipherTogether(stored, false, [&](std::size_t i, std::string_view text) { out[i] = std::string(text); });
    return out;
}

std::vector<std::optional<std::string>> NettleCipher::DecipherOwn(const std::vector<std::string_view>& stored) {
    std::vector<std::optional<std::string>> out(stored.size());
    DecipherTogether(stored, true, [&](std::size_t i, std::string_view text) { out[i] = std::string(text); });
    return out;
}

void NettleCipher::DecipherEach(const std::vector<std::string_view>& stored,
                                const std::function<void(std::size_t, std::string_view)>& found) {
    DecipherTogether(stored, false, found);
}

void NettleCipher::DecipherTogether(const std::vector<std::string_view>& stored, bool ownOnly,
                                    const std::function<void(std::size_t, std::string_view)>& found) {
    // Every entry decoded into one buffer and deciphered there in place; those with the batch's salt (our own
    // for ownOnly, else the first entry's: in practice all of them) together, any other one on its own.
    std::string raw;
    std::size_t total = 0;
    for (std::string_view s : stored) total += s.size() / 4 * 3;
    raw.reserve(total);
    std::vector<std::size_t> starts(stored.size(), std::string::npos), ends(stored.size(), 0);
    std::size_t firstAt = std::string::npos;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].empty()) continue;
        const std::size_t start = raw.size();
        if (!DecodeBase64(stored[i], raw) || raw.size() - start < SaltSize + DES_BLOCK_SIZE ||
            (raw.size() - start - SaltSize) % DES_BLOCK_SIZE != 0 ||
            // Our own form is also spelt as Base64Encode spells it (the reader takes one more spelling).
            (ownOnly && stored[i].size() != BASE64_ENCODE_RAW_LENGTH(raw.size() - start))) {
            raw.resize(start);
            continue;
        }
        starts[i] = start;
        ends[i] = raw.size();
        if (firstAt == std::string::npos) firstAt = start;
    }
    const std::string_view salt = ownOnly                       ? std::string_view(salt_)
                                  : firstAt != std::string::npos ? std::string_view(raw.data() + firstAt, SaltSize)
                                                                 : std::string_view();
    const auto batched = [&](std::size_t i) {
        return std::memcmp(raw.data() + starts[i], salt.data(), SaltSize) == 0;
    };
    std::vector<std::uint64_t> blocks;
    if (cacheKeys_ && firstAt != std::string::npos) {
        blocks.reserve(raw.size() / DES_BLOCK_SIZE);
        const std::uint8_t* bytes = Bytes(raw);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (starts[i] == std::string::npos || !batched(i)) continue;
            for (std::size_t at = starts[i] + SaltSize; at < ends[i]; at += DES_BLOCK_SIZE) blocks.push_back(LoadBlock(bytes + at));
        }
        if (!blocks.empty()) des::Decrypt(KeyFor(salt).rounds, blocks.data(), blocks.size());
    }
    std::size_t next = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].empty()) {
            found(i, {});
            continue;
        }
        if (starts[i] == std::string::npos) continue;
        if (!cacheKeys_ || !batched(i)) {
            if (ownOnly && !batched(i)) continue;
            // Written with another salt (its own key), or a cipher that derives for every entry.
            const auto text = Decipher(stored[i]);
            if (text && !(ownOnly && text->empty())) found(i, *text);
            continue;
        }
        // CBC: each block's decipherment XOR the block before it (the first one's is the salt's start),
        // written over the block itself.
        auto* body = reinterpret_cast<std::uint8_t*>(raw.data()) + starts[i] + SaltSize;
        const std::size_t length = ends[i] - starts[i] - SaltSize;
        std::uint64_t before = LoadBlock(body - SaltSize);
        for (std::size_t at = 0; at < length; at += DES_BLOCK_SIZE, ++next) {
            const std::uint64_t block = LoadBlock(body + at);
            StoreBlock(blocks[next] ^ before, body + at);
            before = block;
        }
        const std::size_t size = Unpadded(body, length);
        // An empty text is stored as nothing at all, never as a block of padding.
        if (size == std::string::npos || (ownOnly && size == 0)) continue;
        found(i, std::string_view(reinterpret_cast<const char*>(body), size));
    }
}

}  // namespace quorvel::platform
