/*
 * Turns the object's local rotation from its rest pose to a curled one with an eased tween, and
 * puts the rest pose back on Stop.
 */
#include "stages/LayerPeelAnimation.h"

#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"

void LayerPeelAnimation::Play() {
    // Stopping first restores the flat pose; otherwise a second Play would record a half-curled
    // rotation as the rest pose.
    if (playing_) Stop();
    playing_ = true;
    restRotation_ = transform().localRotation();
    curl_ = engine::LocalRotateTo(transform(), restRotation_ * engine::EulerDegrees({-curlDegrees, 0.0f, curlDegrees * 0.5f}),
                                  duration)
                .WithEase(engine::Ease::InQuad);
}

void LayerPeelAnimation::Stop() {
    if (!playing_) return;
    playing_ = false;
    curl_.Kill();
    transform().SetLocalRotation(restRotation_);
}
