/*
 * Tells whether a palette is full by averaging its dyes: 1 and 0.5 give 0.75, far outside the
 * tolerance of about 1e-6.
 */
#include "game/ColorPaletteData.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool ColorPaletteData::IsPaletteFull() const {
    if (colorData.empty()) return false;
    float sum = 0.0f;
    for (const auto& c : colorData) sum += c.fullness;
    float mean = sum / static_cast<float>(colorData.size());
    float tolerance = std::max(1e-6f * std::max(std::fabs(mean), 1.0f), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(1.0f - mean) < tolerance;
}
