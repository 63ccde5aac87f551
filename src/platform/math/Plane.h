#pragma once
// An infinite plane: points p with dot(normal, p) + distance == 0. The normal
// is unit length; the side it points to is the positive side.
#include <optional>

#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"

namespace engine {

class Plane {
public:
    Plane() = default;
    Plane(const Vec3& normal, const Vec3& pointOnPlane);
    Plane(const Vec3& normal, float distance);
    // Through three points, normal by the left-hand rule of a, b, c
    // (clockwise as seen from the positive side).
    Plane(const Vec3& a, const Vec3& b, const Vec3& c);

    const Vec3& normal() const { return normal_; }
    float distance() const { return distance_; }

    float GetDistanceToPoint(const Vec3& point) const { return glm::dot(normal_, point) + distance_; }
    bool GetSide(const Vec3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vec3 ClosestPointOnPlane(const Vec3& point) const { return point - normal_ * GetDistanceToPoint(point); }
    // Distance along the ray to the plane, for either side; empty when the ray
    // is parallel or points away.
    std::optional<float> Raycast(const Ray& ray) const;

private:
    Vec3 normal_{0.0f, 1.0f, 0.0f};
    float distance_ = 0.0f;
};

}  // namespace engine
