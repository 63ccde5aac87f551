#pragma once
// One RGBA8 texel, the storage unit of every CPU texture.
#include <cstdint>

#include "platform/math/MathTypes.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color32&) const = default;

    // Each channel clamped to 0..1 and rounded to the nearest byte.
    static Color32 FromColor(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Clamps to 0..1 and rounds to the nearest of the 256 steps (0.5 rounds up).
inline std::uint8_t UnitToByte(float v) {
    // Clamped without branches (so loops over pixels vectorise): NaN and
    // anything not above 0 give 0, anything from 1 up gives 255.
    v = v > 0.0f ? v : 0.0f;
    v = v < 1.0f ? v : 1.0f;
    return static_cast<std::uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
}

inline Color32 Color32::FromColor(const Color& c) {
    return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)};
}

}  // namespace engine
