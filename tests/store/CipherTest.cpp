// The stored form must match earlier releases byte for byte: vectors made with the openssl tool and hashlib.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <cctype>

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include "engine/StoreCipher.h"
#include "platform/crypto/NettleCipher.h"

using quorvel::platform::Base64Decode;
using quorvel::platform::Base64Encode;
using quorvel::platform::NettleCipher;

namespace {

// Made independently:
//   python3 -c "import hashlib; print(hashlib.pbkdf2_hmac('sha1', b'lanternfox', b'marbleknot', 555)[:8].hex())"
//   (printf marbleknot; printf %s TEXT | openssl enc -des-cbc -provider legacy -provider default
//        -K 2ea664da3b44d18d -iv 6d6172626c656b6e) | base64 -w0
struct Vector {
    const char* text;
    const char* stored;
};
constexpr Vector Vectors[] = {
    {"Coins", "bWFyYmxla25vdHGhIb0N8p9R"},
    {"10", "bWFyYmxla25vdLhQeJjYH337"},
    {"Introduction", "bWFyYmxla25vdI3msJvXe/ansSQpmq7lU6k="},
    // Exactly one block of text: PKCS#7 adds a whole block of padding.
    {"abcdefgh", "bWFyYmxla25vdIqFaDnAgmLR/78uv49KeC0="},
    {R"({"levelIndex":3,"movesTaken":25,"timeTaken":41.52,"levelPack":1})",
     "bWFyYmxla25vdNOi94d0k0NtdOMtudk5I4ODUPdmCX0uCOTvad47eg3/GvGArC0wYpUz8OOJlK/a1NB8sq0qJpCfnOhGcBe/4ToPaX21GAvuEQ=="},
    {"Caf\xC3\xA9 \xE2\x9C\x93", "bWFyYmxla25vdHzBWuCx+mVqPthKj9a1oqU="},
};

TEST(StoreCipher, MatchesIndependentVectors) {
    NettleCipher cipher("lanternfox", "marbleknot");
    for (const auto& v : Vectors) {
        EXPECT_EQ(cipher.Encipher(v.text), v.stored) << v.text;
        EXPECT_EQ(cipher.Decipher(v.stored), std::optional<std::string>(v.text)) << v.text;
    }
}

TEST(StoreCipher, KeyDerivationMatchesPbkdf2) {
    const auto key = NettleCipher::DeriveKey("lanternfox", "marbleknot");
    const NettleCipher::DesKey expected{0x2e, 0xa6, 0x64, 0xda, 0x3b, 0x44, 0xd1, 0x8d};
    EXPECT_EQ(key, expected);
}

TEST(StoreCipher, EmptyTextStaysEmpty) {
    NettleCipher cipher("lanternfox", "marbleknot");
    EXPECT_EQ(cipher.Encipher(""), "");
    EXPECT_EQ(cipher.Decipher(""), std::optional<std::string>(""));
}

TEST(StoreCipher, DeciphersWithTheSaltStoredInTheEntry) {
    // Written with salt "saltsaltsa" (key b001b94be3d9d5d1, iv "saltsalt"); our own salt must not matter.
    NettleCipher cipher("lanternfox", "marbleknot");
    EXPECT_EQ(cipher.Decipher("c2FsdHNhbHRzYZ8FaheXwzGe"), std::optional<std::string>("Coins"));
}

TEST(StoreCipher, KeyIsDerivedOncePerSalt) {
    NettleCipher cached("lanternfox", "marbleknot");
    for (int i = 0; i < 5; ++i) cached.Decipher(cached.Encipher("Coins" + std::to_string(i)));
    cached.Decipher("c2FsdHNhbHRzYZ8FaheXwzGe");
    cached.Decipher("c2FsdHNhbHRzYZ8FaheXwzGe");
    EXPECT_EQ(cached.Derivations(), 2);

    NettleCipher uncached("lanternfox", "marbleknot", false);
    for (int i = 0; i < 5; ++i) uncached.Encipher("Coins");
    EXPECT_EQ(uncached.Derivations(), 5);
}

TEST(StoreCipher, RejectsWhatItDidNotMake) {
    NettleCipher cipher("lanternfox", "marbleknot");
    const char* bad[] = {
        "Coins",                         // the old plain form: not Base64
        "Door",                          // Base64, but shorter than salt + one block
        "bWFyYmxla25vdHGhIb0N8p9",       // truncated
        "bWFyYmxla25vdHGhIb0N8p9R====",  // bad padding of the Base64
        "bWFyYmxla25vdHGhIb0N8p9S",      // last block altered: PKCS#7 check fails
        "bWFyYmxla25vdHGhIb0N8p9R\n",    // stray character
        "bWFyYmxla25vdGFiY2RlZmdoaWo=",  // not a whole number of blocks
    };
    for (const char* text : bad) EXPECT_FALSE(cipher.Decipher(text).has_value()) << text;

    // A wrong password almost never yields valid padding; over a few entries at least one must fail.
    NettleCipher other("otherpassw", "marbleknot");
    int failures = 0;
    for (const auto& v : Vectors) failures += !other.Decipher(v.stored) || *other.Decipher(v.stored) != v.text;
    EXPECT_EQ(failures, static_cast<int>(std::size(Vectors)));
}

// Blocks enciphered with the game's key and salt, ending in whatever padding the test chooses.
std::string StoredForm(const std::string& plain) {
    const auto key = NettleCipher::DeriveKey("lanternfox", "marbleknot");
    des_ctx ctx;
    des_set_key(&ctx, key.data());
    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy_n(reinterpret_cast<const std::uint8_t*>("marbleknot"), DES_BLOCK_SIZE, iv);
    std::string out = "marbleknot" + std::string(plain.size(), '\0');
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv, plain.size(),
                reinterpret_cast<std::uint8_t*>(out.data()) + 10, reinterpret_cast<const std::uint8_t*>(plain.data()));
    return Base64Encode(out);
}

TEST(StoreCipher, PaddingIsCheckedByteByByte) {
    NettleCipher cipher("lanternfox", "marbleknot");
    const std::string text = "0123456789abcdef";  // two blocks of text before the padding
    for (int pad = 1; pad <= 8; ++pad) {
        // The last block holds 8 - pad bytes of text and pad bytes of padding.
        const std::string body = text + std::string(static_cast<std::size_t>(8 - pad), 'x');
        const std::string good = body + std::string(static_cast<std::size_t>(pad), static_cast<char>(pad));
        EXPECT_EQ(cipher.Decipher(StoredForm(good)), std::optional<std::string>(body)) << "pad " << pad;
        // Any one padding byte wrong, the last one or any before it, is refused.
        for (int wrong = 0; wrong < pad; ++wrong) {
            std::string bad = good;
            bad[bad.size() - 1 - static_cast<std::size_t>(wrong)] = static_cast<char>(pad == 8 ? 7 : pad + 1);
            EXPECT_FALSE(cipher.Decipher(StoredForm(bad)).has_value()) << "pad " << pad << ", byte " << wrong << " from the end";
        }
    }
    // Pad values no block can hold.
    for (const int pad : {0, 9, 16, 255}) {
        const std::string bad = text + std::string(7, 'x') + std::string(1, static_cast<char>(pad));
        EXPECT_FALSE(cipher.Decipher(StoredForm(bad)).has_value()) << "pad " << pad;
    }
}

TEST(StoreCipher, Base64RoundTripsEveryLength) {
    std::string bytes;
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), std::optional<std::string>(bytes)) << n;
        bytes.push_back(static_cast<char>(n * 37 + 200));
    }
    EXPECT_EQ(Base64Encode("ab"), "YWI=");
}

TEST(StoreCipher, ManyAtOnceGiveWhatOneByOneGives) {
    // Texts of every length up to a few blocks, enough of them for several batches, and stored forms that
    // fail in every way, one of another salt and empty ones mixed in.
    NettleCipher cipher("lanternfox", "marbleknot");
    std::mt19937 random(7);
    std::vector<std::string> texts;
    for (int i = 0; i < 700; ++i) {
        std::string text(static_cast<std::size_t>(i % 41), '\0');
        for (char& c : text) c = static_cast<char>(random());
        texts.push_back(text);
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const auto many = cipher.EncipherMany(views);
    ASSERT_EQ(many.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(many[i], cipher.Encipher(texts[i])) << i;

    std::vector<std::string> stored(many.begin(), many.end());
    for (const auto& v : Vectors) stored.push_back(v.stored);
    stored.insert(stored.end(), {"c2FsdHNhbHRzYZ8FaheXwzGe", "", "Coins", "bWFyYmxla25vdHGhIb0N8p9S",
                                 "bWFyYmxla25vdGFiY2RlZmdoaWo=", "bWFyYmxla25vdHGhIb0N8p9R===="});
    std::shuffle(stored.begin(), stored.end(), random);
    const auto plain = cipher.DecipherMany(std::vector<std::string_view>(stored.begin(), stored.end()));
    ASSERT_EQ(plain.size(), stored.size());
    int refused = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        ASSERT_EQ(plain[i], cipher.Decipher(stored[i])) << '"' << stored[i] << '"';
        refused += !plain[i];
    }
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(cipher.Derivations(), 2);
    EXPECT_TRUE(cipher.DecipherMany({}).empty());
}

// Only Encipher and Decipher of the real cipher, so that the interface's own many-at-once forms are used.
class PlainInterface final : public quorvel::engine::IStoreCipher {
public:
    std::string Encipher(std::string_view text) override { return real.Encipher(text); }
    std::optional<std::string> Decipher(std::string_view stored) override { return real.Decipher(stored); }
    std::string BytesToText(std::string_view bytes) override { return real.BytesToText(bytes); }
    std::optional<std::string> TextToBytes(std::string_view text) override { return real.TextToBytes(text); }
    NettleCipher real{"lanternfox", "marbleknot"};
};

TEST(StoreCipher, OwnFormsAreExactlyWhatEncipherMakes) {
    // What a reader meeting stored keys may take for one of its own: the forms Encipher makes, and nothing
    // that merely deciphers.
    const struct {
        std::string stored;
        std::optional<std::string> own;
        const char* why;
    } cases[] = {
        {"bWFyYmxla25vdHGhIb0N8p9R", "Coins", "ours"},
        {"bWFyYmxla25vdI3msJvXe/ansSQpmq7lU6k=", "Introduction", "ours, with Base64 padding"},
        {"", "", "the empty text is stored as nothing"},
        {"c2FsdHNhbHRzYZ8FaheXwzGe", std::nullopt, "another salt"},
        {"bWFyYmxla25vdHGhIb0N8p9RA===", std::nullopt, "ours spelt with a needless group"},
        {StoredForm(std::string(8, '\x08')), std::nullopt, "a block of padding alone"},
        {"bWFyYmxla25vdHGhIb0N8p9S", std::nullopt, "bad padding"},
        {"Coins", std::nullopt, "not Base64"},
    };
    NettleCipher cipher("lanternfox", "marbleknot");
    PlainInterface plain;
    std::vector<std::string_view> stored;
    for (const auto& c : cases) stored.push_back(c.stored);
    const auto ours = cipher.DecipherOwn(stored);
    const auto general = plain.DecipherOwn(stored);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ours[i], cases[i].own) << cases[i].why;
        EXPECT_EQ(general[i], cases[i].own) << cases[i].why;
    }
    // The respelling and the other salt still decipher for a reader by key, as before.
    EXPECT_EQ(cipher.Decipher("bWFyYmxla25vdHGhIb0N8p9RA==="), std::optional<std::string>("Coins"));
    EXPECT_EQ(cipher.Decipher("c2FsdHNhbHRzYZ8FaheXwzGe"), std::optional<std::string>("Coins"));
    EXPECT_EQ(cipher.Derivations(), 2);
}

// The reading of earlier releases: the alphabet and length checked, then nettle's decoder.
std::optional<std::string> NettleBase64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return std::nullopt;
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(out.data()), text.size(), text.data()) ||
        !base64_decode_final(&ctx))
        return std::nullopt;
    out.resize(length);
    return out;
}

TEST(StoreCipher, Base64ReadsExactlyWhatEarlierReleasesRead) {
    // Every group of four over letters with zero and non-zero low bits, padding, blanks and strangers, alone
    // and after or before a plain group: accepted and refused alike, and the same bytes when accepted.
    const std::string letters = "ABQgw/+Z0=*\n \xC3";
    int accepted = 0;
    for (char a : letters)
        for (char b : letters)
            for (char c : letters)
                for (char d : letters) {
                    const std::string group{a, b, c, d};
                    for (const std::string& text : {group, "QUJD" + group, group + "QUJD", group + group, "QUJDQUJD" + group,
                                                     group + "QUJDQUJD", "QUJD" + group + "QUJDQUJD"}) {
                        const auto ours = Base64Decode(text);
                        ASSERT_EQ(ours, NettleBase64Decode(text)) << '"' << text << '"';
                        accepted += ours.has_value();
                    }
                }
    EXPECT_GT(accepted, 1000);
    for (const char* text : {"", "A", "AB", "ABC", "ABCDE", "QUJD=", "===="})
        EXPECT_EQ(Base64Decode(text), NettleBase64Decode(text)) << '"' << text << '"';
}

}  // namespace
