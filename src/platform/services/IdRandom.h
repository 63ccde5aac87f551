#pragma once
// The random stream the made-up outside ids come from: the push token, the
// analytics installation id and the GUIDs of user and event records. It is a
// stream of its own, so drawing an id never moves the game's random sequence;
// seeded with the run's seed, a replayed run names everything the same. Until
// it is seeded it draws from the device's entropy. Safe from any thread.
#include <cstdint>
#include <string>

namespace engine {

class IdRandom {
public:
    static void InitState(std::uint64_t seed);
    // Back to unseeded: the next draw seeds from the device's entropy.
    static void Reset();
    static std::uint64_t Next();
    // n hexadecimal digits.
    static std::string Hex(int n);
};

}  // namespace engine
