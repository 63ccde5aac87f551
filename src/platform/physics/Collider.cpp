/*
 * Keeps the process-wide list of live colliders and does the world-space half of a ray cast.
 * Raycast carries the ray into local space, lets the shape's RaycastLocal find the hit, then
 * brings point and normal back to world space. The constructor adds to the list and the destructor
 * takes away, so no collider may be created or destroyed while the list is being walked.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {
// Built on first use, so a collider constructed during static initialisation still finds the list
// ready.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}
}  // namespace

Collider::Collider() { Registry().push_back(this); }

Collider::~Collider() {
    auto& r = Registry();
    // Removing keeps the others in creation order, which Physics::Raycast relies on for ties.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Collider*>& Collider::allColliders() { return Registry(); }

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    // The negated comparison also turns away a NaN distance; infinity passes.
    if (!gameObject() || !(maxDistance >= 0.0f) || ray.direction() == Vec3(0.0f)) return std::nullopt;
    Mat4 toWorld = transform().localToWorldMatrix();
    // A zero scale flattens the shape to nothing a ray could meet.
    if (std::fabs(glm::determinant(glm::mat3(toWorld))) < 1e-20f) return std::nullopt;
    Mat4 toLocal = glm::inverse(toWorld);
    Vec3 origin = Vec3(toLocal * Vec4(ray.origin(), 1.0f));
    // w = 0 leaves out the translation. The result is not normalised, so t stays a world distance:
    // under a scale of 2, direction (0, 0, 1) becomes (0, 0, 0.5), and a surface 5 local units
    // ahead is met at t = 10.
    Vec3 direction = Vec3(toLocal * Vec4(ray.direction(), 0.0f));
    auto local = RaycastLocal(origin, direction, maxDistance);
    if (!local || local->t > maxDistance) return std::nullopt;

    RaycastHit hit;
    hit.distance = local->t;
    hit.point = ray.GetPoint(local->t);
    // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
    Vec3 n = glm::transpose(glm::mat3(toLocal)) * local->normal;
    float len = glm::length(n);
    n = len > 0.0f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    if (glm::dot(n, ray.direction()) > 0.0f) n = -n;
    hit.normal = n;
    hit.textureCoord = local->uv;
    hit.triangleIndex = local->triangleIndex;
    hit.barycentricCoordinate = local->barycentric;
    hit.collider = const_cast<Collider*>(this);
    return hit;
}

Bounds Collider::bounds() const {
    Bounds local = localBounds();
    Mat4 toWorld = gameObject() ? transform().localToWorldMatrix() : Mat4(1.0f);
    Vec3 lo = local.min(), hi = local.max();
    // Starts as a point at corner 0, hence the loop from 1. The bits of i pick the other corners:
    // 5 gives (hi.x, lo.y, hi.z). For a rotated object the result encloses the turned box, so it
    // can be larger than the shape.
    Bounds out(Vec3(toWorld * Vec4(lo, 1.0f)), Vec3(0.0f));
    for (int i = 1; i < 8; ++i) {
        Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out.Encapsulate(Vec3(toWorld * Vec4(corner, 1.0f)));
    }
    return out;
}

}  // namespace engine
