#pragma once
// A flat rectangle in its object's local XZ plane, facing +y: the bark layer,
// the table the tools glide over. It is hit from either side. Its texture
// coordinate runs 0..1 with u along +x and v along +z, so the corner at
// (-x, +z) reads (0, 1) and the one at (+x, -z) reads (1, 0).
#include "platform/physics/Collider.h"

namespace engine {

class PlaneCollider : public Collider {
public:
    PlaneCollider() = default;
    explicit PlaneCollider(const Vec2& size, const Vec3& center = Vec3(0.0f)) : center_(center), size_(glm::abs(size)) {}

    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c) { center_ = c; }
    // Edge lengths along local x and z.
    const Vec2& size() const { return size_; }
    void SetSize(const Vec2& s) { size_ = glm::abs(s); }

protected:
    std::optional<LocalHit> RaycastLocal(const Vec3& origin, const Vec3& direction, float maxT) const override;
    Bounds localBounds() const override { return Bounds(center_, Vec3(size_.x, 0.0f, size_.y)); }

private:
    Vec3 center_{0.0f};
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
