#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween: it can
// loop, ease its whole timeline, be delayed and killed (killing it kills what
// it holds). Tweens added to a sequence are driven by it alone.
//
//   Sequence s = TweenManager::NewSequence();
//   s.Append(LocalRotateTo(shape, {0, 360, 0}, 1.5f, RotateMode::FullAngle))
//    .Join(LocalMoveTo(shape, {0, 1, -0.25f}, 1.0f))
//    .Append(LocalMoveTo(shape, home, 1.0f));
//   s.OnComplete([this] { Done(); });
//
// The layout is fixed when the sequence starts (its first frame); adding after
// that is refused with a warning. Tweens inside run on the sequence's clock (its
// Unscaled setting, not their own). A sequence loops by restarting or by yoyo;
// incremental loops of a whole timeline restart like LoopType::Restart.
#include <functional>

#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::uint64_t id) : Tween(id) {}

    // At the end of everything added so far (intervals included).
    Sequence& Append(const Tween& tween);
    // At the same time as the item added last, so the two run together.
    Sequence& Join(const Tween& tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);
};

}  // namespace engine
