#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <limits>

namespace engine {

std::optional<Collider::LocalHit> BoxCollider::RaycastLocal(const Vec3& o, const Vec3& d, float maxT) const {
    Bounds box(center_, size_);
    if (box.Contains(o)) return std::nullopt;
    Vec3 lo = box.min(), hi = box.max();
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        float sign = -1.0f;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxT) return std::nullopt;
    LocalHit hit;
    hit.t = tNear;
    hit.normal = Vec3(0.0f);
    hit.normal[nearAxis] = nearSign;
    return hit;
}

}  // namespace engine
