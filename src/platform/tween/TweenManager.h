#pragma once
// Creates, runs and kills tweens. Every live tween advances once per frame, after
// the routines and before LateUpdate, by the scaled frame time (or the real one
// for unscaled tweens). A tween made during Update already moves in that frame.
// Scene loads drop every tween without callbacks.
//
// Values are read and written through a getter and a setter, so anything can be
// tweened; the shortcuts for transforms are in TransformTweens.h.
#include <functional>

#include "platform/math/MathTypes.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {

class TweenManager {
public:
    // From the value the getter returns when the tween starts to `end`.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, const Vec2& end, float duration);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& end, float duration);
    // Along the shorter arc.
    static Tween To(std::function<Quat()> get, std::function<void(Quat)> set, const Quat& end, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration);

    // Calls fn once after `seconds` (of real time when unscaled). Kill it to cancel;
    // killing it with complete calls fn at once.
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);

    // An empty sequence; its timeline is eased linearly unless told otherwise.
    static Sequence NewSequence();

    static void Kill(const Tween& tween, bool complete = false) { tween.Kill(complete); }
    // Every tween with this target, those inside sequences too. Returns how many were killed.
    static int KillTarget(const void* target, bool complete = false);
    // Every tween that is not inside a sequence (those inside go with their sequence).
    static int KillAll(bool complete = false);

    // Tweens and sequences not inside a sequence.
    static int ActiveCount();
    static bool IsTweening(const void* target);

    // Engine side (see FrameSystems.h).
    static void Tick();
    static void Reset();
};

}  // namespace engine
