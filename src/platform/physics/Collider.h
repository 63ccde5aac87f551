#pragma once
// Base of every shape a ray can hit. A collider takes part while it is enabled
// and its object is active; it follows its object's transform (position,
// rotation and any scale) and layer.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // The nearest hit of this collider alone within maxDistance (world units).
    // Ignores whether the collider is enabled; Physics::Raycast checks that.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    // World-space box around the shape.
    Bounds bounds() const;

    // Every live collider in creation order (the ray cast walks this list).
    static const std::vector<Collider*>& allColliders();

protected:
    // A hit in the collider's own space: the ray is origin + t * direction
    // there, and t equals the world distance because the world ray is unit length.
    struct LocalHit {
        float t = 0.0f;
        Vec3 normal{0.0f, 1.0f, 0.0f};  // local, need not be unit length
        Vec2 uv{0.0f};
        int triangleIndex = -1;
        Vec3 barycentric{0.0f};
    };
    virtual std::optional<LocalHit> RaycastLocal(const Vec3& origin, const Vec3& direction, float maxT) const = 0;
    virtual Bounds localBounds() const = 0;
};

}  // namespace engine
