#pragma once
// Ray casts against every active, enabled collider, filtered by layer mask
// (bit n stands for GameObject layer n; layers outside 0..31 are never hit),
// and the gravity the rigid bodies fall with.
#include <optional>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr unsigned AllLayers = 0xFFFFFFFFu;
    static constexpr int IgnoreRaycastLayer = 2;
    // Everything except the "ignore ray casts" layer.
    static constexpr unsigned DefaultRaycastLayers = AllLayers & ~(1u << IgnoreRaycastLayer);

    // Nearest hit within maxDistance (world units); ties go to the older collider.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                                             unsigned layerMask = DefaultRaycastLayers);
    // Every hit within maxDistance, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              unsigned layerMask = DefaultRaycastLayers);

    // World acceleration of bodies that use gravity; (0, -9.81, 0) unless changed.
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    static unsigned LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace engine
