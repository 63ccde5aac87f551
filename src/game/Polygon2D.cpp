/*
 * Cuts polygon outlines into triangles by clipping one convex corner at a time, and answers
 * questions of area, containment and self-crossing. Both triangulating methods build a ring of
 * indices and pass it to ClipEars, which depends on that ring being counter-clockwise; SignedArea
 * tells them when to reverse it. A hole is joined to its rectangle by a bridge walked out and
 * back, so a single ring covers both. Nothing is kept between calls.
 */
#include "game/Polygon2D.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {
// Twice the signed area of triangle o, a, b: positive for a counter-clockwise turn, zero when the
// points are in line. (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Strictly inside or on an edge, for a counter-clockwise triangle.
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

bool Same(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-7f && std::fabs(a.y - b.y) < 1e-7f; }

// Ear clipping over points[order[i]]; the ring must be counter-clockwise.
std::vector<std::uint32_t> ClipEars(const std::vector<Vec2>& points, std::vector<std::uint32_t> ring) {
    std::vector<std::uint32_t> out;
    // Each pass removes one index or returns, so the loop ends well inside this budget; the guard
    // is a backstop.
    std::size_t guard = ring.size() * ring.size() + 8;
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            std::size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
            Vec2 a = points[ring[ip]], b = points[ring[i]], c = points[ring[in]];
            float turn = Cross(a, b, c);
            if (turn <= 0) {
                // A straight or reflex corner is no ear; a zero-area sliver along
                // a bridge is dropped without a triangle.
                if (turn == 0 && Same(a, c)) {
                    // Only the ring shrinks. The points stay put, so indices already in out remain
                    // valid.
                    ring.erase(ring.begin() + static_cast<long>(i));
                    clipped = true;
                    break;
                }
                continue;
            }
            bool blocked = false;
            for (std::size_t k = 0; k < ring.size() && !blocked; ++k) {
                if (k == ip || k == i || k == in) continue;
                Vec2 p = points[ring[k]];
                // Bridge ends appear twice in the ring under different indices. Compared by
                // position they are passed over; otherwise the twin would lie on the ear's own
                // corner and block it.
                if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
                blocked = InTriangle(p, a, b, c);
            }
            if (blocked) continue;
            out.insert(out.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // A full round without an ear discards the triangles gathered so far, so the caller gets
        // an empty list and not a partial mesh.
        if (!clipped) return {};
    }
    if (ring.size() == 3 && Cross(points[ring[0]], points[ring[1]], points[ring[2]]) > 0)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

// True only for a proper crossing: each segment's ends must lie strictly on opposite sides of the
// other. Touching ends and overlapping collinear segments give a zero and do not count.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}
}  // namespace

// Shoelace sum. The unit square from (0,0) counter-clockwise adds 0 + 1 + 1 + 0 = 2, halved to 1;
// fewer than three points give 0.
float Polygon2D::SignedArea(const std::vector<Vec2>& polygon) {
    double area = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2& p = polygon[i];
        const Vec2& q = polygon[(i + 1) % n];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(area * 0.5);
}

bool Polygon2D::Contains(const std::vector<Vec2>& polygon, Vec2 point) {
    bool inside = false;
    for (std::size_t i = 0, n = polygon.size(), j = n - 1; i < n; j = i++) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[j];
        // Counts edges crossed by a ray to the right. The two strict comparisons skip horizontal
        // edges, so the division never meets a zero height, and count a corner shared by two edges
        // consistently.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::vector<Vec2> Polygon2D::CounterClockwise(std::vector<Vec2> polygon) {
    if (SignedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

std::vector<std::uint32_t> Polygon2D::Triangulate(const std::vector<Vec2>& polygon) {
    if (polygon.size() < 3) return {};
    std::vector<std::uint32_t> ring(polygon.size());
    for (std::uint32_t i = 0; i < ring.size(); ++i) ring[i] = i;
    // The indices are reversed, not the points, so the triangles still refer to the caller's own
    // order.
    if (SignedArea(polygon) < 0) std::reverse(ring.begin(), ring.end());
    return ClipEars(polygon, std::move(ring));
}

std::vector<std::uint32_t> Polygon2D::TriangulateRectWithHole(Vec2 min, Vec2 max, const std::vector<Vec2>& hole,
                                                              std::vector<Vec2>& points) {
    points.clear();
    if (hole.size() < 3) return {};
    // The hole runs clockwise inside the counter-clockwise ring.
    std::vector<Vec2> h = CounterClockwise(hole);
    std::reverse(h.begin(), h.end());
    std::size_t m = 0;
    for (std::size_t i = 1; i < h.size(); ++i)
        if (h[i].x > h[m].x) m = i;
    // Bridge from the hole's rightmost point straight to the right edge: the
    // ray leaves the hole at once, so it crosses nothing.
    Vec2 bridge{max.x, h[m].y};

    points = {min, {max.x, min.y}, bridge};
    // Runs one step past the end to repeat the rightmost point, closing the hole before the bridge
    // goes back. A four-point hole gives 3 + 5 + 3 = 11 ring entries.
    for (std::size_t k = 0; k <= h.size(); ++k) points.push_back(h[(m + k) % h.size()]);
    points.push_back(bridge);
    points.push_back(max);
    points.push_back({min.x, max.y});
    std::vector<std::uint32_t> ring(points.size());
    for (std::uint32_t i = 0; i < ring.size(); ++i) ring[i] = i;
    return ClipEars(points, std::move(ring));
}

bool Polygon2D::IsSimple(const std::vector<Vec2>& polygon) {
    std::size_t n = polygon.size();
    if (n < 3) return false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and are skipped, including the last edge with the
            // first.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return false;
        }
    return true;
}
