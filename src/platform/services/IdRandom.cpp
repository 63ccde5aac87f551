#include "platform/services/IdRandom.h"

#include <mutex>
#include <optional>
#include <random>

namespace engine {
namespace {

std::mutex g_mutex;
std::optional<std::mt19937_64> g_gen;

// The run's seed, stirred so the ids' stream and the game's (seeded with the
// same number) do not run in step.
std::mt19937_64 FromSeed(std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32), 0x69647321u};
    return std::mt19937_64(seq);
}

}  // namespace

void IdRandom::InitState(std::uint64_t seed) {
    std::lock_guard lock(g_mutex);
    g_gen = FromSeed(seed);
}

void IdRandom::Reset() {
    std::lock_guard lock(g_mutex);
    g_gen.reset();
}

std::uint64_t IdRandom::Next() {
    std::lock_guard lock(g_mutex);
    if (!g_gen) {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        g_gen.emplace(seq);
    }
    return (*g_gen)();
}

std::string IdRandom::Hex(int n) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(n > 0 ? n : 0);
    std::uint64_t bits = 0;
    for (int i = 0; i < n; ++i) {
        if (i % 16 == 0) bits = Next();
        out.push_back(hex[bits & 15]);
        bits >>= 4;
    }
    return out;
}

}  // namespace engine
