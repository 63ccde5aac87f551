#pragma once
// A box in its object's space: buttons, table tops, simple blockers. A ray
// that starts inside the box does not hit it.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const Vec3& center, const Vec3& size) : center_(center), size_(glm::abs(size)) {}

    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c) { center_ = c; }
    // Full edge lengths in local units.
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& s) { size_ = glm::abs(s); }

protected:
    std::optional<LocalHit> RaycastLocal(const Vec3& origin, const Vec3& direction, float maxT) const override;
    Bounds localBounds() const override { return Bounds(center_, size_); }

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace engine
