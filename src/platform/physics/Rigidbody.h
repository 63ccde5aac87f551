#pragma once
// A body that moves by itself: velocity, spin, gravity and pushes, integrated
// once per frame with the frame time. There are no collisions: the game only
// needs the cut-away border to fall out of view. A kinematic body is left to
// whoever moves its transform (tweens) and ignores forces.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/ForceMode.h"

namespace engine {

class Rigidbody : public Component {
public:
    // Kilograms, kept above zero.
    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear damping per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0.0f ? 0.0f : d; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0.0f ? 0.0f : d; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on) { isKinematic_ = on; }

    // World units per second.
    const Vec3& velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v) { velocity_ = v; }
    // Radians per second about a world axis (length = rate).
    const Vec3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vec3& w) { angularVelocity_ = w; }
    // Diagonal moments of inertia about the world axes, kg m^2, each above zero.
    const Vec3& inertiaTensor() const { return inertia_; }
    void SetInertiaTensor(const Vec3& inertia);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // One integration step of dt seconds (Update calls it with the frame time).
    void Step(float dt);

    void Update() override;

private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 inertia_{1.0f};
    Vec3 pendingAcceleration_{0.0f};         // from Force / Acceleration, used up by the next step
    Vec3 pendingAngularAcceleration_{0.0f};
};

}  // namespace engine
