/*
 * Intersects pixel rectangles and finds a drawn widget's opacity at one pixel by undoing its
 * uvToPixels mapping to reach the cell underneath.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    // Rectangles that do not meet get zero width or height, never negative, so empty() holds for
    // the result.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float DrawnWidget::OpacityAt(float x, float y) const {
    if (x < opaque.x || x >= opaque.right() || y < opaque.y || y >= opaque.bottom()) return 0.0f;
    if (clipped && (x < clip.x || x >= clip.right() || y < clip.y || y >= clip.bottom())) return 0.0f;
    const int n = kOpaqueCells;
    if (opaqueCells.size() != static_cast<std::size_t>(n * n)) return color.a;
    // Back from the pixel to the picture's (u, v).
    const float* m = uvToPixels;
    const float det = m[0] * m[4] - m[1] * m[3];
    if (std::fabs(det) < 1e-9f) return 0.0f;
    const float dx = x - m[2], dy = y - m[5];
    // Cramer's rule on the 2x2 part, with the translation m[2], m[5] already taken off; det must
    // not be near zero here.
    const float u = (m[4] * dx - m[1] * dy) / det;
    const float v = (m[0] * dy - m[3] * dx) / det;
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return 0.0f;
    const int col = std::min(n - 1, static_cast<int>(u * n));
    const int row = std::min(n - 1, static_cast<int>(v * n));
    // With color.a 0.5, a cell of '6' gives 0.5 * 6 / 9, about 0.33.
    return color.a * static_cast<float>(opaqueCells[static_cast<std::size_t>(row * n + col)] - '0') / 9.0f;
}

}  // namespace engine
