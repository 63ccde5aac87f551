/*
 * Two 64-bit draws from one generator, seeded on the first call and shared by all callers, get
 * fixed bits stamped in and are written as 36 characters of lower-case hex.
 */
#include "analytics/Guid.h"

#include <mutex>
#include <random>

namespace Kelm::Analytics {

std::string Guid::NewGuidText() {
    static std::mutex mutex;
    static std::mt19937_64 gen = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    std::uint64_t a, b;
    {
        std::lock_guard lock(mutex);
        a = gen();
        b = gen();
    }
    a = (a & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
    b = (b & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    auto put = [&](std::uint64_t v, int digits) {
        for (int i = digits - 1; i >= 0; --i) out.push_back(hex[(v >> (i * 4)) & 15]);
    };
    // The first number fills the groups of 8, 4 and 4 digits, the second those of 4 and 12.
    put(a >> 32, 8);
    out.push_back('-');
    put(a >> 16, 4);
    out.push_back('-');
    put(a, 4);
    out.push_back('-');
    put(b >> 48, 4);
    out.push_back('-');
    put(b, 12);
    return out;
}

}  // namespace Kelm::Analytics
