/*
 * Plays a chest's opening as two punch tweens laid over the rest pose that Awake records.
 */
#include "economy/ChestAnimator.h"

#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"

void ChestAnimator::Awake() {
    restScale_ = transform().localScale();
    restRotation_ = transform().localRotation();
}

void ChestAnimator::OnDestroy() { StopMotion(); }

void ChestAnimator::StopMotion() {
    scaleTween_.Kill();
    rotationTween_.Kill();
}

void ChestAnimator::Play(const std::string& state) {
    StopMotion();
    state_ = state;
    // The pose is put back once the tweens are stopped, so a chest reset halfway through its swell
    // doesn't keep a stretched scale or a tilt.
    transform().SetLocalScale(restScale_);
    transform().SetLocalRotation(restRotation_);
}

void ChestAnimator::SetTrigger(const std::string& trigger) {
    if (trigger != kOpen) return;
    Play(kOpen);
    // A swell and a shake over the 1.5 s the chest takes to open.
    scaleTween_ = engine::PunchScale(transform(), engine::Vec3(0.25f), 1.5f, 6, 0.5f);
    rotationTween_ = engine::PunchRotation(transform(), engine::Vec3(0.0f, 0.0f, 12.0f), 1.5f, 12, 0.6f);
}
