#pragma once
// The closed chest's animation: it rests in "Idle" and, on the "Open" trigger,
// jumps and wobbles as the lid gives way. Only the state names matter to the
// chest room; the motion is the chest's own look.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

class ChestAnimator : public engine::Component {
public:
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kOpen = "Open";

    const std::string& CurrentState() const { return state_; }

    // Jumps straight to a state: "Idle" puts the chest back at rest.
    void Play(const std::string& state);
    // "Open" starts the opening motion; other triggers are not known to a chest.
    void SetTrigger(const std::string& trigger);

    void Awake() override;
    void OnDestroy() override;

private:
    void StopMotion();

    std::string state_ = kIdle;
    engine::Vec3 restScale_{1.0f};
    engine::Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Tween scaleTween_, rotationTween_;
};
