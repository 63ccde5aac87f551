/*
 * Gives the offer screen's parts short helpers over tweens, rects and widgets. The helpers that
 * take pointers accept null, and SlideX still returns a tween in that case, so chained completion
 * calls keep working. SlideX registers the card's rect as its target and StopCard kills by that
 * same rect; Pulse and RestShine form a similar pair on a shine image.
 */
#include "economy/OfferMotion.h"

#include <cmath>

#include "game/LevelAsset.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;

namespace offermotion {

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

engine::RectTransform* RectOf(engine::Component* c) {
    return c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

void SetX(engine::Component* card, float x) {
    if (auto* rt = RectOf(card)) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

Tween SlideX(engine::Component* card, float x, float duration) {
    auto* rt = RectOf(card);
    // An empty call of the same length, so steps hung on completion still run, and at the usual
    // time.
    if (!rt) return TweenManager::DelayedCall(duration, [] {});
    engine::WeakRef<engine::RectTransform> target(rt);
    return TweenManager::To([target] { return target ? target->anchoredPosition().x : 0.0f; },
                            [target](float v) {
                                // y is read again at each step, so a vertical move made during the
                                // slide is kept.
                                if (target) target->SetAnchoredPosition({v, target->anchoredPosition().y});
                            },
                            x, duration)
        .WithTarget(rt)
        .WithGuard(rt->LifeToken());
}

void StopCard(engine::Component* card) {
    if (auto* rt = RectOf(card)) TweenManager::KillTarget(rt);
}

void Pulse(engine::Image* shine) {
    if (!shine) return;
    engine::FadeTo(shine, 1.0f, 0.8f).WithLoops(-1, LoopType::Yoyo);
}

void RestShine(engine::Image* shine) {
    if (!shine) return;
    // Killed first, or a running pulse would overwrite the resting alpha.
    TweenManager::KillTarget(shine);
    shine->SetAlpha(kShineRestAlpha);
}

engine::Sequence Pop(engine::Transform& t, float peak, float up, float down) {
    engine::Sequence s = TweenManager::NewSequence();
    s.Append(engine::ScaleTo(t, peak, up)).Append(engine::ScaleTo(t, 1.0f, down));
    return s;
}

Tween Delay(const engine::Object& owner, float seconds, std::function<void()> fn) {
    return TweenManager::DelayedCall(seconds, std::move(fn)).WithGuard(owner.LifeToken());
}

void SetScale(engine::Component* c, float s) {
    if (c) c->transform().SetLocalScale(engine::Vec3(s));
}

void SetActive(engine::Component* c, bool on) {
    // Switches the whole game object that holds the component, not the component alone.
    if (c) c->gameObject()->SetActive(on);
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

void MovePieceAway(LevelManager* levels) {
    if (!levels) return;
    if (auto* piece = levels->CurrentLevelInstance.levelAsset.get()) {
        auto& t = piece->transform();
        // The offset is added to the current position, so a second call moves the piece a further
        // 500.
        t.SetPosition(t.position() + engine::Vec3(500.0f));
    }
}

}  // namespace offermotion
