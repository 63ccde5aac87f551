/*
 * Simulates the slosh as a sine wave whose strength grows with the can's movement and fades over
 * time. Awake measures the fluid and records the starting pose. Update then fades the strength,
 * writes the swing to the material, and last adds the push from this frame's movement, which
 * therefore shows from the next frame on.
 */
#include "stages/Wobble.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void Wobble::Awake() {
    if (!fluidRenderer) fluidRenderer = GetComponent<engine::Renderer>();
    // The fluid's height, measured with the can upright.
    auto& t = transform();
    const engine::Quat rotation = t.rotation();
    // The identity rotation; a tilted can would give a different world scale and so a different
    // height. The real rotation is put back below.
    t.SetRotation(engine::Quat(1, 0, 0, 0));
    if (auto* meshRenderer = dynamic_cast<engine::MeshRenderer*>(fluidRenderer); meshRenderer && meshRenderer->mesh())
        halfHeight_ = meshRenderer->mesh()->bounds().extents().y * std::fabs(meshRenderer->transform().lossyScale().y);
    t.SetRotation(rotation);
    lastPos_ = t.position();
    lastRot_ = t.eulerAngles();
}

void Wobble::Update() {
    const float dt = engine::Time::deltaTime();
    time_ += dt;
    // Clamped to 1 so that a long frame brings the strength to zero at most and never flips its
    // sign.
    const float recover = engine::Mathf::Clamp(dt * Recovery, 0.0f, 1.0f);
    wobbleAmountToAddX_ += (0.0f - wobbleAmountToAddX_) * recover;
    wobbleAmountToAddZ_ += (0.0f - wobbleAmountToAddZ_) * recover;

    // Radians per second: a WobbleSpeed of 1 is one full swing a second.
    const float pulse = 2.0f * engine::Mathf::PI * WobbleSpeed;
    wobbleAmountX_ = wobbleAmountToAddX_ * std::sin(pulse * time_);
    wobbleAmountZ_ = wobbleAmountToAddZ_ * std::sin(pulse * time_);

    if (fluidRenderer) {
        engine::Material* m = fluidRenderer->material();
        // Maps the fill to a height around the centre, with the sign reversed: for a half height
        // of 0.07, empty gives 0.07, half full 0 and full -0.07.
        m->SetFloat("_FillAmount", halfHeight_ * (1.0f - 2.0f * engine::Mathf::Clamp01(FillAmount)));
        m->SetFloat("_WobbleX", wobbleAmountX_);
        m->SetFloat("_WobbleZ", wobbleAmountZ_);
    }

    auto& t = transform();
    const engine::Vec3 pos = t.position();
    const engine::Vec3 rot = t.eulerAngles();
    // A paused frame moves nothing and must not divide by zero.
    if (dt > 0.0f) {
        // Old minus new position, so the push is opposite to the movement, as a fluid lags behind
        // its can.
        velocity_ = (lastPos_ - pos) / dt;
        angularVelocity_ = rot - lastRot_;
        // Turning about z tips the fluid along x, and about x along z, hence the crossed axes. The
        // clamp limits the push of a single frame, not the sum.
        wobbleAmountToAddX_ += engine::Mathf::Clamp((velocity_.x + angularVelocity_.z * 0.2f) * MaxWobble, -MaxWobble, MaxWobble);
        wobbleAmountToAddZ_ += engine::Mathf::Clamp((velocity_.z + angularVelocity_.x * 0.2f) * MaxWobble, -MaxWobble, MaxWobble);
    }
    lastPos_ = pos;
    lastRot_ = rot;
}
