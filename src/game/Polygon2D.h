#pragma once
// Flat polygon helpers for the level shapes: area, point tests and
// triangulation (ear clipping; a rectangle with one hole is bridged first).
#include <cstdint>
#include <vector>

#include "platform/math/MathTypes.h"

class Polygon2D {
public:
    // Positive for counter-clockwise points.
    static float SignedArea(const std::vector<engine::Vec2>& polygon);
    // Even-odd rule.
    static bool Contains(const std::vector<engine::Vec2>& polygon, engine::Vec2 point);
    // Copy in counter-clockwise order.
    static std::vector<engine::Vec2> CounterClockwise(std::vector<engine::Vec2> polygon);
    // Three indices per triangle, counter-clockwise, into the given (simple) polygon.
    // Empty when the polygon cannot be triangulated.
    static std::vector<std::uint32_t> Triangulate(const std::vector<engine::Vec2>& polygon);
    // The ring between an axis-aligned rectangle and a simple hole inside it.
    // Fills points (rectangle corners, bridge points and the hole) and returns
    // counter-clockwise triangles into them.
    static std::vector<std::uint32_t> TriangulateRectWithHole(engine::Vec2 min, engine::Vec2 max,
                                                              const std::vector<engine::Vec2>& hole,
                                                              std::vector<engine::Vec2>& points);
    // True when no two edges cross (neighbours share only their corner).
    static bool IsSimple(const std::vector<engine::Vec2>& polygon);
};
