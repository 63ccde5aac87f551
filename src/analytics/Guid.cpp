/*
 * Draws two 64-bit numbers from the ids' stream, fixes six of their bits as the GUID format
 * demands, and writes them as 36 characters of hex and dashes.
 */
#include "analytics/Guid.h"

#include <cstdint>

#include "platform/services/IdRandom.h"

namespace Kelm::Analytics {

std::string Guid::NewGuidText() {
    std::uint64_t a = engine::IdRandom::Next();
    std::uint64_t b = engine::IdRandom::Next();
    a = (a & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
    b = (b & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    // Writes the lowest digits * 4 bits of v, highest first, so callers shift without masking:
    // put(0x12345, 4) gives 2345.
    auto put = [&](std::uint64_t v, int digits) {
        for (int i = digits - 1; i >= 0; --i) out.push_back(hex[(v >> (i * 4)) & 15]);
    };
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
