/*
 * Stores a box as centre and half sizes and does its set operations on the min and max corners,
 * converting back through SetMinMax. Extents are kept from going negative by the setters, so min
 * never exceeds max, which the containment, overlap and line tests rely on. IntersectRay is the
 * line test cut down to the part in front of the origin.
 */
#include "platform/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Bounds::Bounds(const Vec3& center, const Vec3& size) : center_(center) { SetSize(size); }

void Bounds::SetExtents(const Vec3& e) { extents_ = glm::abs(e); }

// Corners may come in any order: 3 and 1 on an axis give centre 2 and extent 1.
void Bounds::SetMinMax(const Vec3& mn, const Vec3& mx) {
    Vec3 lo = glm::min(mn, mx), hi = glm::max(mn, mx);
    center_ = (lo + hi) * 0.5f;
    extents_ = (hi - lo) * 0.5f;
}

// A default box is the single point at the origin, so growing one always keeps the origin inside;
// start from the first point to avoid that.
void Bounds::Encapsulate(const Vec3& point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

void Bounds::Expand(float amount) { SetExtents(extents_ + Vec3(amount * 0.5f)); }

bool Bounds::Contains(const Vec3& p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap only if their ranges overlap on all three axes; touching faces count.
bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

std::optional<Bounds::Slabs> Bounds::IntersectLine(const Vec3& o, const Vec3& d) const {
    // Slab test; an axis the line runs parallel to must already hold the origin.
    const Vec3 lo = min(), hi = max();
    // Starts as the whole line, and each axis trims it. For a box from -1 to 1, o = (-3,0,0) and d
    // = (1,0,0), x gives 2 to 4 through the low face, while y and z only check o.
    Slabs s{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), -1, 0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        float sign = -1.0f;  // entering through the low face
        // Heading towards negative values, the line meets the high face first.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // On a tie the earlier axis keeps the entry face.
        if (t0 > s.tNear) {
            s.tNear = t0;
            s.nearAxis = axis;
            s.nearSign = sign;
        }
        s.tFar = std::min(s.tFar, t1);
        if (s.tNear > s.tFar) return std::nullopt;
    }
    return s;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    // A zero direction would pass the line test with infinite limits whenever the origin is
    // inside, so it counts as a miss.
    if (ray.direction() == Vec3(0.0f)) return std::nullopt;
    auto s = IntersectLine(ray.origin(), ray.direction());
    // A negative tFar puts the whole box behind the origin.
    if (!s || s->tFar < 0.0f) return std::nullopt;
    return std::max(s->tNear, 0.0f);
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }

}  // namespace engine
