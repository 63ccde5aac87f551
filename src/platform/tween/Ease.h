#pragma once
// Easing curves: map the linear progress t in [0, 1] of a tween to the eased
// progress. Every curve gives 0 at t = 0 and 1 at t = 1; Back and Elastic swing
// past the ends in between, which is what makes pops and wobbles.
namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when nothing is said: a quick start that settles gently.
constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the Back curves swing past the end (about 10 %).
constexpr float kDefaultOvershoot = 1.70158f;

// t outside [0, 1] is clamped. `overshoot` only matters for the Back curves.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
