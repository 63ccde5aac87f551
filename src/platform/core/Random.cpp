#include "platform/core/Random.h"

namespace engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0x6275726cULL);
    return gen;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::Generator() { return Gen(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<long long> d(a, static_cast<long long>(b) - 1);
    return static_cast<int>(d(Gen()));
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    if (a == b) return a;
    // Inclusive of both ends: draw on [0,1] then scale.
    float t = Value();
    float x = a + (b - a) * t;
    return x > b ? b : x;
}

float Random::Value() {
    // 24 bits of mantissa, divided by 2^24 - 1 so that 1.0 is reachable.
    std::uint64_t bits = Gen()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

}  // namespace engine
