// Mersenne twister behind the Random facade.
#include "engine/Random.h"

#include <random>

namespace quorvel::engine {
namespace {
// Feeds each draw from one shared generator with a fixed first seed, so the same calls in the same
// order repeat their numbers.
std::mt19937& Gen() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

void Random::Seed(std::uint32_t seed) { Gen().seed(seed); }
float Random::Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(Gen()); }
float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * Value();
}
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // This distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Gen());
}

}  // namespace quorvel::engine
