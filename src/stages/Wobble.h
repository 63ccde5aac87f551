#pragma once
// The sloshing fluid inside a spray can: moving or turning the can pushes the
// surface, which swings back and settles. Drives the fluid material's
// "_FillAmount", "_WobbleX" and "_WobbleZ".
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Renderer;
}

class Wobble : public engine::Component {
public:
    float MaxWobble = 0.03f;
    float WobbleSpeed = 1.0f;
    float Recovery = 1.0f;
    float FillAmount = 0.5f;  // 0 empty .. 1 full

    // The fluid's renderer; its own object's renderer when not set.
    engine::Renderer* fluidRenderer = nullptr;

    void Awake() override;
    void Update() override;

    float WobbleX() const { return wobbleAmountX_; }
    float WobbleZ() const { return wobbleAmountZ_; }
    float HalfHeight() const { return halfHeight_; }

private:
    engine::Vec3 lastPos_{0.0f};
    engine::Vec3 lastRot_{0.0f};
    engine::Vec3 velocity_{0.0f};
    engine::Vec3 angularVelocity_{0.0f};
    float wobbleAmountX_ = 0.0f, wobbleAmountZ_ = 0.0f;
    float wobbleAmountToAddX_ = 0.0f, wobbleAmountToAddZ_ = 0.0f;
    float time_ = 0.5f;
    float halfHeight_ = 0.0f;  // of the fluid, measured upright at creation
};
