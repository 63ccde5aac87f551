#pragma once
// A half-line in world space. The direction is kept unit length so distances
// along the ray are world units (a zero direction stays zero and hits nothing).
#include "platform/math/MathTypes.h"

namespace engine {

class Ray {
public:
    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction);

    const Vec3& origin() const { return origin_; }
    void SetOrigin(const Vec3& origin) { origin_ = origin; }
    const Vec3& direction() const { return direction_; }
    void SetDirection(const Vec3& direction);

    // The point distance world units along the ray.
    Vec3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vec3 origin_{0.0f};
    Vec3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
