#pragma once
namespace engine {

// How a path runs between its control points.
enum class SplineType {
    Linear = 0,      // straight segments: a polygon outline stays exactly the polygon
    CatmullRom = 1,  // a smooth curve through every point (centripetal, so no loops or cusps)
};

}  // namespace engine
