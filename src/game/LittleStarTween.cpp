/*
 * Animates an image with three looping tweens, for alpha, scale and rotation. StartAnim launches
 * them, and the handles it keeps let StopAnim and OnDestroy end them. Without an Image on the
 * object, starting, stopping and resetting do nothing.
 */
#include "game/LittleStarTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

void LittleStarTween::Awake() { img = GetComponent<engine::Image>(); }

void LittleStarTween::Start() {
    // Must be read before ResetValues, which writes it back to the transform.
    initialRotation = transform().localEulerAngles();
    ResetValues();
}

void LittleStarTween::OnDestroy() {
    rotationTween.Kill();
    fadeSequence.Kill();
    scaleSequence.Kill();
}

void LittleStarTween::ResetValues() {
    if (!img) return;
    // Alpha is authored on a 0 to 255 scale, so 51 becomes 0.2.
    img->SetAlpha(initialAlpha / 255.0f);
    transform().SetLocalScale(engine::Vec3(initialScale));
    transform().SetLocalEulerAngles(initialRotation);
}

void LittleStarTween::StartAnim() {
    if (!img) return;
    engine::Image* image = img;
    // The fade's lambdas hold a plain image pointer, so the fade and its sequence are tied to this
    // component's life.
    auto guard = LifeToken();
    engine::Tween fade = engine::TweenManager::To([image] { return image->alpha(); },
                                                  [image](float a) { image->SetAlpha(a); }, endAlpha / 255.0f,
                                                  fadeLoopDuration)
                             .WithEase(engine::Ease::Linear)
                             .WithGuard(guard);
    engine::Sequence fadeSeq = engine::TweenManager::NewSequence();
    fadeSeq.Append(fade);
    // -1 repeats without end, and Yoyo runs every second pass backwards.
    fadeSeq.WithEase(engine::Ease::Linear).WithLoops(-1, engine::LoopType::Yoyo).WithGuard(guard);
    fadeSequence = fadeSeq;

    engine::Sequence scaleSeq = engine::TweenManager::NewSequence();
    scaleSeq.Append(engine::ScaleTo(transform(), endScale, scaleDuration).WithEase(engine::Ease::Linear));
    scaleSeq.WithEase(engine::Ease::Linear).WithLoops(-1, engine::LoopType::Yoyo);
    scaleSequence = scaleSeq;

    // Either full turns that add up, or a swing by rotationAngle and back. Both are limited to 100
    // loops, while fade and scale go on until killed.
    if (rotate360)
        rotationTween = engine::LocalRotateTo(transform(), engine::Vec3(0.0f, 0.0f, 360.0f), rotation360Speed,
                                              engine::RotateMode::FullAngle)
                            .WithEase(engine::Ease::Linear)
                            .WithLoops(100, engine::LoopType::Incremental);
    else
        rotationTween = engine::LocalRotateTo(transform(), engine::Vec3(0.0f, 0.0f, rotationAngle), rotation360Speed,
                                              engine::RotateMode::AddLocalAxes)
                            .WithEase(engine::Ease::Linear)
                            .WithLoops(100, engine::LoopType::Yoyo);
}

void LittleStarTween::StopAnim() {
    if (!img) return;
    // The tweens are killed before the reset, or a running one would overwrite the restored
    // values.
    rotationTween.Kill();
    fadeSequence.Kill();
    scaleSequence.Kill();
    ResetValues();
}
