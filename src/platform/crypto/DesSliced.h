// DES on many blocks at once, bit-sliced: block i of a batch is bit i of every machine word, so one pass of
// gate networks runs the same round on all of them. The same results as any DES, block by block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvel::platform::des {

// The sixteen round keys of a DES key, 48 bits each, every bit as a word of all zeros or all ones.
struct RoundKeys {
    std::array<std::uint64_t, 16 * 48> masks{};
};

RoundKeys Schedule(const std::uint8_t key[8]);

// Enciphers or deciphers n independent blocks in place (each a big-endian 64-bit number, as DES reads
// its 8 bytes).
void Encrypt(const RoundKeys& keys, std::uint64_t* blocks, std::size_t n);
void Decrypt(const RoundKeys& keys, std::uint64_t* blocks, std::size_t n);

}  // namespace quorvel::platform::des
