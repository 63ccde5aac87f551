/*
 * Finds where a ray in the collider's local space enters the box, giving the distance and the
 * outward normal of the face it crosses.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

std::optional<Collider::LocalHit> BoxCollider::RaycastLocal(const Vec3& o, const Vec3& d, float maxT) const {
    Bounds box(center_, size_);
    // A ray starting inside reports no hit.
    if (box.Contains(o)) return std::nullopt;
    auto slabs = box.IntersectLine(o, d);
    if (!slabs || slabs->nearAxis < 0 || slabs->tNear < 0.0f || slabs->tNear > maxT) return std::nullopt;
    LocalHit hit;
    hit.t = slabs->tNear;
    hit.normal = Vec3(0.0f);
    hit.normal[slabs->nearAxis] = slabs->nearSign;
    return hit;
}

}  // namespace engine
