/*
 * Turns a fill setting into a flat list of triangle corners in the unit square. ForImage passes a
 * Filled image's settings to Filled, which picks a strip for the linear methods, or a centre, a
 * start angle and a signed sweep for the radial ones. AddSweep builds the fan for those and asks
 * Exit where its two outer rays meet the border. Nothing is kept between calls.
 */
#include "platform/render/gl/ImageFillGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

void AddRect(std::vector<Vec2>& out, Vec2 lo, Vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// Where a ray from `c` (inside or on the unit square) leaves the square.
Vec2 Exit(Vec2 c, float angle) {
    Vec2 d(std::cos(angle), std::sin(angle));
    float t = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        // A ray that hardly moves along this axis has no usable crossing there, and the division
        // below would blow up.
        if (std::fabs(d[axis]) < 1e-6f) continue;
        float edge = d[axis] > 0 ? 1.0f : 0.0f;
        float s = (edge - c[axis]) / d[axis];
        // Distance zero means c already lies on that edge, as the centres of 90 and 180 fills do;
        // counting it would end the ray where it starts.
        if (s > 1e-6f) t = std::min(t, s);
    }
    if (t == std::numeric_limits<float>::max()) return c;
    Vec2 p = c + d * t;
    return glm::clamp(p, Vec2(0.0f), Vec2(1.0f));
}

// A fan from `c` sweeping `sweep` radians from `start` (positive = counter-clockwise).
// The square's corners inside the sweep become fan points, so every edge stays straight.
void AddSweep(std::vector<Vec2>& out, Vec2 c, float start, float sweep) {
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    const float span = std::fabs(sweep);
    std::vector<std::pair<float, Vec2>> points;
    points.push_back({0.0f, Exit(c, start)});
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        Vec2 d = k - c;
        if (glm::length(d) < 1e-6f) continue;
        // Angle from the start, measured along the sweep and wrapped to 0..2 pi. A half 360 fill
        // going clockwise from the bottom starts at -90 degrees: corner (0, 0) at -135 gives 45
        // and is kept, corner (1, 0) at -45 gives -45, wraps to 315 and lies beyond the span of
        // 180.
        float rel = (std::atan2(d.y, d.x) - start) * dir;
        rel = std::fmod(rel, 2.0f * kPi);
        if (rel < 0) rel += 2.0f * kPi;
        if (rel > 1e-5f && rel < span - 1e-5f) points.push_back({rel, k});
    }
    points.push_back({span, Exit(c, start + sweep)});
    // Corners were tested in table order but the fan needs them by angle; the two border points
    // stay first and last.
    std::sort(points.begin() + 1, points.end() - 1,
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i + 1 < points.size(); ++i) out.insert(out.end(), {c, points[i].second, points[i + 1].second});
}

float Radians(float degrees) { return degrees * kPi / 180.0f; }

}  // namespace

std::vector<Vec2> ImageFillGeometry::FullQuad() {
    std::vector<Vec2> out;
    AddRect(out, Vec2(0.0f), Vec2(1.0f));
    return out;
}

std::vector<Vec2> ImageFillGeometry::Filled(FillMethod method, int origin, float amount, bool clockwise) {
    std::vector<Vec2> out;
    // Written as a negation so that NaN also gives an empty list.
    if (!(amount > 0.0f)) return out;
    amount = std::min(amount, 1.0f);
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == static_cast<int>(OriginHorizontal::Right))
                AddRect(out, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
            else
                AddRect(out, {0.0f, 0.0f}, {amount, 1.0f});
            return out;
        case FillMethod::Vertical:
            if (origin == static_cast<int>(OriginVertical::Top))
                AddRect(out, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
            else
                AddRect(out, {0.0f, 0.0f}, {1.0f, amount});
            return out;
        case FillMethod::Radial90: {
            // Corner, and the direction pointing into the box from it.
            static const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float inward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
            int o = std::clamp(origin, 0, 3);
            // Going clockwise the fan starts at the far side of the quarter: corner (0, 0) starts
            // at 45 + 45 = 90 degrees, and amount 0.5 sweeps -45, leaving the triangle (0, 0), (0,
            // 1), (1, 1).
            float start = Radians(inward[o] + (clockwise ? 45.0f : -45.0f));
            AddSweep(out, centres[o], start, Radians(90.0f * amount) * (clockwise ? -1.0f : 1.0f));
            return out;
        }
        case FillMethod::Radial180: {
            static const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
            int o = std::clamp(origin, 0, 3);
            float start = Radians(inward[o] + (clockwise ? 90.0f : -90.0f));
            AddSweep(out, centres[o], start, Radians(180.0f * amount) * (clockwise ? -1.0f : 1.0f));
            return out;
        }
        case FillMethod::Radial360: {
            static const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
            int o = std::clamp(origin, 0, 3);
            AddSweep(out, {0.5f, 0.5f}, Radians(starts[o]), Radians(360.0f * amount) * (clockwise ? -1.0f : 1.0f));
            return out;
        }
    }
    return out;
}

std::vector<Vec2> ImageFillGeometry::ForImage(const Image& image) {
    if (image.type() != ImageType::Filled) return FullQuad();
    return Filled(image.fillMethod(), image.fillOrigin(), image.fillAmount(), image.fillClockwise());
}

}  // namespace engine
