/*
 * Gathers pushes between frames and turns them into motion in Step. Force and Acceleration add to
 * pending sums that the next step multiplies by its dt and clears, while Impulse and
 * VelocityChange alter the velocity at once. Step then applies drag and moves the transform
 * directly.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace engine {

// The floor keeps the divisions by mass_ in AddForce finite.
void Rigidbody::SetMass(float kg) { mass_ = std::max(kg, 1e-7f); }

void Rigidbody::SetInertiaTensor(const Vec3& inertia) { inertia_ = glm::max(inertia, Vec3(1e-7f)); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        // Divided by the mass at the time of the call, so a later SetMass does not alter a push
        // already pending.
        case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        // Divides per component, each world axis having its own moment of inertia.
        case ForceMode::Force: pendingAngularAcceleration_ += torque / inertia_; break;
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
        case ForceMode::Impulse: angularVelocity_ += torque / inertia_; break;
        case ForceMode::VelocityChange: angularVelocity_ += torque; break;
    }
}

void Rigidbody::Step(float dt) {
    if (isKinematic_ || !(dt > 0.0f) || !gameObject()) {
        // A push lasts one step; a frame without time drops it rather than saving it up.
        pendingAcceleration_ = Vec3(0.0f);
        pendingAngularAcceleration_ = Vec3(0.0f);
        return;
    }
    // Semi-implicit Euler: speed first, then position with the new speed.
    Vec3 accel = pendingAcceleration_ + (useGravity_ ? Physics::gravity() : Vec3(0.0f));
    velocity_ += accel * dt;
    angularVelocity_ += pendingAngularAcceleration_ * dt;
    pendingAcceleration_ = Vec3(0.0f);
    pendingAngularAcceleration_ = Vec3(0.0f);
    // Dividing by 1 + drag * dt can slow the body but never reverse it, however long the frame:
    // drag 2 with dt 0.5 halves the speed, and a dt of 5 leaves a eleventh of it.
    velocity_ *= 1.0f / (1.0f + drag_ * dt);
    angularVelocity_ *= 1.0f / (1.0f + angularDrag_ * dt);

    Transform& t = transform();
    t.SetPosition(t.position() + velocity_ * dt);
    float rate = glm::length(angularVelocity_);
    // A body without spin has no axis, and dividing by its rate would give NaN.
    if (rate > 0.0f) {
        Quat spin = glm::angleAxis(rate * dt, angularVelocity_ / rate);
        // Multiplying from the left turns about a world axis; normalising keeps rounding errors
        // from building up over many frames.
        t.SetRotation(glm::normalize(spin * t.rotation()));
    }
}

void Rigidbody::Update() { Step(Time::deltaTime()); }

}  // namespace engine
