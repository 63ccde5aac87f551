/*
 * Builds linear tweens that read and write a picture through a weak reference. The picture is also
 * the tween's target, for stopping it, and supplies the life token that guards it.
 */
#include "platform/ui/GraphicTweens.h"

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace engine {

// The graphic must not be null, as its life token is read at once.
Tween FadeTo(Graphic* graphic, float alpha, float duration) {
    WeakRef<Graphic> target(graphic);
    return TweenManager::To([target] { return target ? target->alpha() : 0.0f; },
                            [target](float a) {
                                if (target) target->SetAlpha(a);
                            },
                            alpha, duration)
        .WithEase(Ease::Linear)
        .WithTarget(graphic)
        .WithGuard(graphic->LifeToken());
}

Tween FillTo(Image* image, float fill, float duration) {
    WeakRef<Image> target(image);
    return TweenManager::To([target] { return target ? target->fillAmount() : 0.0f; },
                            [target](float v) {
                                // The setter clamps, so a fill from 0 to 1.5 over 3 seconds is
                                // already full after 2.
                                if (target) target->SetFillAmount(v);
                            },
                            fill, duration)
        .WithEase(Ease::Linear)
        .WithTarget(image)
        .WithGuard(image->LifeToken());
}

}  // namespace engine
