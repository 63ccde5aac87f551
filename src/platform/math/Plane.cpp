/*
 * Builds planes with a unit normal, so point distances and ray hits come out in world units.
 */
#include "platform/math/Plane.h"

#include <cmath>

namespace engine {

namespace {
Vec3 UnitOrUp(const Vec3& v) {
    float len = glm::length(v);
    return len > 0.0f ? v / len : Vec3(0.0f, 1.0f, 0.0f);
}
}  // namespace

Plane::Plane(const Vec3& normal, const Vec3& point) : normal_(UnitOrUp(normal)) {
    distance_ = -glm::dot(normal_, point);
}

// The distance is not rescaled with the normal: (0, 2, 0) with -4 is the plane y = 4.
Plane::Plane(const Vec3& normal, float distance) : normal_(UnitOrUp(normal)), distance_(distance) {}

Plane::Plane(const Vec3& a, const Vec3& b, const Vec3& c) : normal_(UnitOrUp(glm::cross(b - a, c - a))) {
    distance_ = -glm::dot(normal_, a);
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    float denom = glm::dot(normal_, ray.direction());
    if (std::fabs(denom) < 1e-9f) return std::nullopt;
    // From 5 above a floor, looking straight down, -5 / -1 gives t = 5.
    float t = -GetDistanceToPoint(ray.origin()) / denom;
    if (t < 0.0f) return std::nullopt;
    return t;
}

}  // namespace engine
