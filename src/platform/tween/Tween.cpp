/*
 * Implements the handle through which a tween is configured and queried. A handle carries just an
 * id, and each call looks the record up anew, so it may be kept after its tween has gone: queries
 * then answer false or zero and setters do nothing. The setters write straight into the record and
 * return the handle they were called on, so that calls can be chained.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/tween/TweenRecord.h"

namespace engine {

using detail::FindTween;

bool Tween::IsActive() const { return FindTween(id_) != nullptr; }

void Tween::Kill(bool complete) const { detail::KillTween(id_, complete); }

int Tween::CompletedLoops() const {
    auto* r = FindTween(id_);
    return r ? r->completedLoops : 0;
}

// The length of one pass, without delay or loops: a tween of 2 seconds that loops three times
// still answers 2.
float Tween::Duration() const {
    auto* r = FindTween(id_);
    if (!r) return 0.0f;
    return static_cast<float>(r->kind == detail::TweenKind::Sequence ? r->timelineLength : r->duration);
}

Tween& Tween::WithEase(Ease ease, float overshoot) {
    if (auto* r = FindTween(id_)) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::WithDelay(float seconds) {
    if (auto* r = FindTween(id_)) r->delay = (seconds > 0) ? seconds : 0.0;
    return *this;
}

Tween& Tween::WithLoops(int count, LoopType type) {
    if (auto* r = FindTween(id_)) {
        // Any negative count becomes -1, meaning endless, and 0 becomes a single pass, so no tween
        // is left with zero loops.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::Unscaled(bool on) {
    if (auto* r = FindTween(id_)) r->unscaled = on;
    return *this;
}

Tween& Tween::Relative(bool on) {
    if (auto* r = FindTween(id_)) r->relative = on;
    return *this;
}

Tween& Tween::FromValue(bool on) {
    if (auto* r = FindTween(id_)) r->from = on;
    return *this;
}

// Ignored for a sequence, whose length comes from its timeline.
Tween& Tween::DurationIsSpeed(bool on) {
    if (auto* r = FindTween(id_))
        if (r->kind == detail::TweenKind::Value) r->speedBased = on;
    return *this;
}

Tween& Tween::WithTarget(const void* target) {
    if (auto* r = FindTween(id_)) r->target = target;
    return *this;
}

Tween& Tween::WithGuard(std::weak_ptr<const int> token) {
    if (auto* r = FindTween(id_)) {
        // The flag is needed because an empty weak_ptr also counts as expired: without it, a tween
        // that never had a guard would look like one whose object is gone.
        r->guarded = true;
        r->guard = std::move(token);
    }
    return *this;
}

// There is one slot for each event, so setting a callback again replaces the earlier one instead
// of adding to it.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* r = FindTween(id_)) r->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* r = FindTween(id_)) r->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnLoop(std::function<void()> fn) {
    if (auto* r = FindTween(id_)) r->onLoop = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* r = FindTween(id_)) r->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* r = FindTween(id_)) r->onKill = std::move(fn);
    return *this;
}

}  // namespace engine
