// Bit-sliced DES: the standard's tables, the S-boxes as gate networks (DesSboxes.inc).
#include "platform/crypto/DesSliced.h"

#include <algorithm>
#include <cstring>

// The vector words never cross a call (every function taking them is inlined), so the ABI notes about
// passing them do not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quorvel::platform::des {

namespace {

#include "platform/crypto/DesSboxes.inc"

// The standard's tables, 1-based bit numbers counted from the first (most significant) bit.
constexpr std::uint8_t PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                  35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                  46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                  26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                  51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::uint8_t Shifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::uint8_t IP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                 62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                 57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                 61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr std::uint8_t FP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                 38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                 34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr std::uint8_t E[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::uint8_t P[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Where each S-box output bit lands after P.
constexpr std::array<std::uint8_t, 32> PInverse = [] {
    std::array<std::uint8_t, 32> inverse{};
    for (int i = 0; i < 32; ++i) inverse[P[i] - 1] = static_cast<std::uint8_t>(i);
    return inverse;
}();

// Transposes 64x64 bit matrices in place, one per 64-bit part of the words: afterwards bit j of part g of
// m[i] is what bit i of part g of m[j] was.
template <class Word>
[[gnu::always_inline]] inline void Transpose(Word m[64]) {
    std::uint64_t mask = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, mask ^= mask << j) {
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const Word t = ((m[k] >> j) ^ m[k | j]) & mask;
            m[k] ^= t << j;
            m[k | j] ^= t;
        }
    }
}

// One S-box of the round function: its six bits of E(R) ^ K in, its four bits through P into L.
template <class Word, int Box>
[[gnu::always_inline]] inline void Round(const Word* r, const std::uint64_t* k, Word* l) {
    const Word a0 = r[E[6 * Box] - 1] ^ k[0], a1 = r[E[6 * Box + 1] - 1] ^ k[1], a2 = r[E[6 * Box + 2] - 1] ^ k[2],
               a3 = r[E[6 * Box + 3] - 1] ^ k[3], a4 = r[E[6 * Box + 4] - 1] ^ k[4], a5 = r[E[6 * Box + 5] - 1] ^ k[5];
    Word& o0 = l[PInverse[4 * Box]];
    Word& o1 = l[PInverse[4 * Box + 1]];
    Word& o2 = l[PInverse[4 * Box + 2]];
    Word& o3 = l[PInverse[4 * Box + 3]];
    const Word zero{}, one = ~zero;
    if constexpr (Box == 0) SBox1(a0, a1, a2, a3, a4, a5, o0, o1, o2, o3, zero, one);
    if constexpr (Box == 1) SBox2(a0, a1, a2, a3, a4, a5, o0, o1, o2, o3, zero, one);
    if constexpr (Box == 2) SBox3(a0, a1, a2, a3, a4, a5, o0, o1, o2, o3, zero, one);
    if constexpr (Box == 3) SBox4(a0, a1, a2, a3, a4, a5, o0, o1, o2, o3, zero, one);
    if constexpr (Box == 4) SBox5(a0, a1, a2, a3, a4, a5, o0, o1, o2, o3, zero, one);
    if constexpr (Box == 5) SBox6(a0, a1, a2, a3, a4, a5, o0, o1, o2, o3, zero, one);
    if constexpr (Box == 6) SBox7(a0, a1, a2, a3, a4, a5, o0, o1, o2, o3, zero, one);
    if constexpr (Box == 7) SBox8(a0, a1, a2, a3, a4, a5, o0, o1, o2, o3, zero, one);
}

// 64 blocks per 64-bit part of a Word through the sixteen rounds, in place. Block j * parts + g is bit j of
// part g, so that the words load straight from the blocks. Bit i of the standard (counted from the top) is
// bit 63 - i of a block's number.
template <class Word>
[[gnu::always_inline]] inline void Batch(const RoundKeys& keys, bool decrypt, std::uint64_t* blocks) {
    constexpr std::size_t Parts = sizeof(Word) / sizeof(std::uint64_t);
    Word m[64];
    for (int j = 0; j < 64; ++j) std::memcpy(&m[j], blocks + j * Parts, sizeof(Word));
    Transpose(m);
    Word halves[2][32];
    for (int i = 0; i < 32; ++i) {
        halves[0][i] = m[64 - IP[i]];
        halves[1][i] = m[64 - IP[32 + i]];
    }
    Word* l = halves[0];
    Word* r = halves[1];
    for (int round = 0; round < 16; ++round) {
        const std::uint64_t* k = keys.masks.data() + 48 * (decrypt ? 15 - round : round);
        Round<Word, 0>(r, k, l);
        Round<Word, 1>(r, k + 6, l);
        Round<Word, 2>(r, k + 12, l);
        Round<Word, 3>(r, k + 18, l);
        Round<Word, 4>(r, k + 24, l);
        Round<Word, 5>(r, k + 30, l);
        Round<Word, 6>(r, k + 36, l);
        Round<Word, 7>(r, k + 42, l);
        std::swap(l, r);
    }
    // The output is FP(R16 L16).
    for (int i = 0; i < 64; ++i) {
        const int bit = FP[i] - 1;
        m[63 - i] = bit < 32 ? r[bit] : l[bit - 32];
    }
    Transpose(m);
    for (int j = 0; j < 64; ++j) std::memcpy(blocks + j * Parts, &m[j], sizeof(Word));
}

template <class Word>
[[gnu::always_inline]] inline void Run(const RoundKeys& keys, bool decrypt, std::uint64_t* blocks, std::size_t n) {
    constexpr std::size_t Lanes = 64 * sizeof(Word) / sizeof(std::uint64_t);
    std::size_t from = 0;
    for (; from + Lanes <= n; from += Lanes) Batch<Word>(keys, decrypt, blocks + from);
    if (from == n) return;
    std::uint64_t rest[Lanes] = {};
    std::copy(blocks + from, blocks + n, rest);
    Batch<Word>(keys, decrypt, rest);
    std::copy_n(rest, n - from, blocks + from);
}

// Two 64-bit parts: SSE2 on every x86-64, NEON on arm64.
using Word128 = std::uint64_t __attribute__((vector_size(16)));
void Run128(const RoundKeys& keys, bool decrypt, std::uint64_t* blocks, std::size_t n) {
    Run<Word128>(keys, decrypt, blocks, n);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Wider words, and three-input logic instructions for the gate networks, where the processor has them;
// chosen when the program runs.
using Word256 = std::uint64_t __attribute__((vector_size(32)));
using Word512 = std::uint64_t __attribute__((vector_size(64)));
__attribute__((target("avx2"))) void Run256(const RoundKeys& keys, bool decrypt, std::uint64_t* blocks, std::size_t n) {
    Run<Word256>(keys, decrypt, blocks, n);
}
__attribute__((target("avx2,avx512f,avx512vl"))) void Run256Avx512(const RoundKeys& keys, bool decrypt,
                                                                     std::uint64_t* blocks, std::size_t n) {
    Run<Word256>(keys, decrypt, blocks, n);
}
__attribute__((target("avx2,avx512f,avx512vl"))) void Run512(const RoundKeys& keys, bool decrypt,
                                                               std::uint64_t* blocks, std::size_t n) {
    Run<Word512>(keys, decrypt, blocks, n);
}
#endif

void Dispatch(const RoundKeys& keys, bool decrypt, std::uint64_t* blocks, std::size_t n) {
    if (n == 0) return;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    // A batch much narrower than the words would leave most of them idle.
    if (avx512) return n > 256 ? Run512(keys, decrypt, blocks, n) : Run256Avx512(keys, decrypt, blocks, n);
    if (avx2) return Run256(keys, decrypt, blocks, n);
#endif
    Run128(keys, decrypt, blocks, n);
}

}  // namespace

RoundKeys Schedule(const std::uint8_t key[8]) {
    const auto keyBit = [&](int bit) { return std::uint32_t((key[(bit - 1) / 8] >> (7 - (bit - 1) % 8)) & 1); };
    // The two 28-bit halves, their first bit highest.
    std::uint32_t c = 0, d = 0;
    for (int i = 0; i < 28; ++i) {
        c = c << 1 | keyBit(PC1[i]);
        d = d << 1 | keyBit(PC1[28 + i]);
    }
    RoundKeys keys;
    for (int round = 0; round < 16; ++round) {
        const int s = Shifts[round];
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
        for (int i = 0; i < 48; ++i) {
            const int bit = PC2[i] - 1;
            const std::uint32_t on = bit < 28 ? c >> (27 - bit) & 1 : d >> (55 - bit) & 1;
            keys.masks[48 * round + i] = on ? ~std::uint64_t{0} : 0;
        }
    }
    return keys;
}

void Encrypt(const RoundKeys& keys, std::uint64_t* blocks, std::size_t n) { Dispatch(keys, false, blocks, n); }
void Decrypt(const RoundKeys& keys, std::uint64_t* blocks, std::size_t n) { Dispatch(keys, true, blocks, n); }

}  // namespace quorvel::platform::des
