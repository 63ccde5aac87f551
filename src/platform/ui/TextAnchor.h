#pragma once
// Where content sits inside a box: text inside its label, children inside a layout group.
namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0 = left, 0.5 = centre, 1 = right.
inline float HorizontalFactor(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 = top, 0.5 = middle, 1 = bottom (layouts run top-down).
inline float VerticalFactorFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine
