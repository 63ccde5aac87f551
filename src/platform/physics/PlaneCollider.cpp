/*
 * Meets the ray with the plane y = center_.y, then turns the crossing point into a 0..1 position
 * on the rectangle, which serves as both the inside test and the texture coordinate.
 */
#include "platform/physics/PlaneCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<Collider::LocalHit> PlaneCollider::RaycastLocal(const Vec3& o, const Vec3& d, float maxT) const {
    // Rules out both divisors being zero; a ray running along the plane counts as a miss.
    if (std::fabs(d.y) < 1e-12f || size_.x <= 0.0f || size_.y <= 0.0f) return std::nullopt;
    float t = (center_.y - o.y) / d.y;
    if (t < 0.0f || t > maxT) return std::nullopt;
    Vec3 p = o + d * t;
    // With centre 0 and width 2, p.x = 0.5 gives (0.5 + 1) / 2 = 0.75.
    float u = (p.x - (center_.x - size_.x * 0.5f)) / size_.x;
    float v = (p.z - (center_.z - size_.y * 0.5f)) / size_.y;
    constexpr float kEdge = 1e-5f;  // rays aimed exactly at an edge still land
    if (u < -kEdge || u > 1.0f + kEdge || v < -kEdge || v > 1.0f + kEdge) return std::nullopt;
    LocalHit hit;
    hit.t = t;
    hit.normal = Vec3(0.0f, 1.0f, 0.0f);
    hit.uv = Vec2(std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f));
    return hit;
}

}  // namespace engine
