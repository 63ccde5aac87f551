/*
 * Decides when dye counts as gone and turns a palette's missing dye into a whole coin price,
 * reading only what it is handed.
 */
#include "economy/PaletteRefill.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ColorPaletteData.h"

namespace PaletteRefill {

bool IsEmptyFullness(float fullness) {
    // The relative term stays below the value itself, so the absolute floor decides: 0 passes,
    // 0.001 does not.
    const float tolerance = std::max(1e-6f * std::fabs(fullness), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(fullness) < tolerance;
}

int RefillPrice(const ColorPaletteData& palette) {
    const auto n = static_cast<float>(palette.colorData.size());
    if (n <= 0.0f) return 0;
    float sum = 0.0f;
    for (const auto& c : palette.colorData) sum += c.fullness;
    // Four colours with fullness summing to 3 and a refillCost of 100 give (4 - 3) / 4 * 100 = 25.
    const double price = static_cast<double>((n - sum) / n * static_cast<float>(palette.refillCost));
    // Fullness never goes past 1, but a bad save could say so: never a negative price.
    if (!(price > 0.0)) return 0;
    // Converting a double beyond int's range is undefined, so the price is capped first.
    if (price >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(price);
}

}  // namespace PaletteRefill
