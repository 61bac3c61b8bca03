// Seedable uniform random numbers for game code (one generator, game thread only).
#pragma once

#include <cstdint>

namespace quorvel::engine {

class Random {
public:
    static void Seed(std::uint32_t seed);
    static float Value();                       // [0, 1]
    static float Range(float min, float max);   // [min, max]
    static int Range(int min, int maxExclusive); // [min, maxExclusive), min when empty
};

}  // namespace quorvel::engine
