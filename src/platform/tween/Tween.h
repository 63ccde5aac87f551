#pragma once
// A handle to one tween (or sequence, or delayed call). Handles are plain
// values: copy them freely; once the tween has ended or been killed every
// handle to it reads inactive, and calling anything on it does nothing.
//
//   Tween pulse = ScaleTo(icon, 1.25f, 0.6f).WithEase(Ease::Linear).WithLoops(-1, LoopType::Yoyo);
//   ...
//   pulse.Kill();
//
// Settings are read when the tween starts (after its delay); set them right
// after creating it, and always before adding it to a sequence.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // odd loops run backwards, from the end value to the start value
    Incremental,  // every loop starts where the last one ended and adds the same change again
};

class Tween {
public:
    Tween() = default;
    // Wraps an id handed out by the tween manager.
    explicit Tween(std::uint64_t id) : id_(id) {}

    std::uint64_t id() const { return id_; }
    bool operator==(const Tween&) const = default;

    // False once it has completed, been killed, or for a default-made handle.
    bool IsActive() const;
    // complete: jump to the end values first and fire OnComplete; a tween that
    // loops forever ends its current loop. Then OnKill fires either way.
    void Kill(bool complete = false) const;

    // Whole loops done so far (the count when it has completed).
    int CompletedLoops() const;
    // Seconds of one loop (for a sequence, of its whole timeline); 0 when inactive.
    float Duration() const;

    Tween& WithEase(Ease ease, float overshoot = kDefaultOvershoot);
    Tween& WithDelay(float seconds);
    // count: total loops, 1 = play once, -1 = forever.
    Tween& WithLoops(int count, LoopType type = LoopType::Restart);
    // Runs on real frame time, so it keeps going while Time::timeScale is 0.
    Tween& Unscaled(bool on = true);
    // The given value is an offset from the value at the start, not an absolute end.
    Tween& Relative(bool on = true);
    // The given value is where it starts (applied when the tween starts); it ends at the value it found.
    Tween& FromValue(bool on = true);
    // The duration passed at creation reads as units (or degrees) per second.
    // Not for tweens inside a sequence, whose timeline is laid out before they start.
    Tween& DurationIsSpeed(bool on = true);
    // Anything to kill by later with TweenManager::KillTarget (transform tweens already target their transform).
    Tween& WithTarget(const void* target);
    // The tween dies silently (no callbacks) once the token expires, e.g. Object::LifeToken().
    Tween& WithGuard(std::weak_ptr<const int> token);

    // Callbacks may create or kill tweens, this one included.
    Tween& OnStart(std::function<void()> fn);     // when it starts, after its delay
    Tween& OnUpdate(std::function<void()> fn);    // after every change of value
    Tween& OnLoop(std::function<void()> fn);      // after each whole loop, the last one included
    Tween& OnComplete(std::function<void()> fn);  // once, when it reaches its end
    Tween& OnKill(std::function<void()> fn);      // once, when it goes away (completed or killed)

protected:
    std::uint64_t id_ = 0;
};

}  // namespace engine
