#pragma once
// Axis-aligned box: a centre and half sizes (extents). Used for mesh bounds,
// quick rejects before exact ray tests, and fitting a blank to the board.
#include <optional>

#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"

namespace engine {

class Bounds {
public:
    Bounds() = default;
    // size is the full edge length on each axis (negative sizes are taken as positive).
    Bounds(const Vec3& center, const Vec3& size);

    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c) { center_ = c; }
    const Vec3& extents() const { return extents_; }
    void SetExtents(const Vec3& e);
    Vec3 size() const { return extents_ * 2.0f; }
    void SetSize(const Vec3& s) { SetExtents(s * 0.5f); }
    Vec3 min() const { return center_ - extents_; }
    Vec3 max() const { return center_ + extents_; }
    void SetMinMax(const Vec3& min, const Vec3& max);

    // Grows to include the point / the other box.
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    // Grows every edge by amount (half on each side).
    void Expand(float amount);

    // Points on the faces count as inside.
    bool Contains(const Vec3& point) const;
    bool Intersects(const Bounds& other) const;
    // Distance along the ray to the first point of the box (0 when the origin
    // is inside); empty when the ray misses.
    std::optional<float> IntersectRay(const Ray& ray) const;
    // Where the line o + t d enters and leaves the box, and the face it enters
    // through (axis -1 when o is inside every slab); empty when it misses.
    struct Slabs {
        float tNear, tFar;
        int nearAxis;
        float nearSign;  // -1: through the low face of nearAxis, +1: the high one
    };
    std::optional<Slabs> IntersectLine(const Vec3& o, const Vec3& d) const;
    Vec3 ClosestPoint(const Vec3& point) const;

    bool operator==(const Bounds&) const = default;

private:
    Vec3 center_{0.0f};
    Vec3 extents_{0.0f};
};

}  // namespace engine
