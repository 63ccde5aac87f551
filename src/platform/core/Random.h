#pragma once
// Seeded random source. Every draw the game makes goes through the shared
// instance so a seed replays a whole session.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // a <= x < b; returns a when b <= a.
    static int Range(int a, int b);
    // a <= x <= b (either order).
    static float Range(float a, float b);
    // [0, 1]
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace engine
