#pragma once
// A slow pulse of a button: x (and y with it) grows to scaleFactor times its
// first scale at `speed` per second, shrinks back, and again, while enabled.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class ButtonAnim : public engine::Component {
public:
    float speed = 0.2f;
    float scaleFactor = 1.1f;

    bool isActive = false;
    bool isRising = true;
    engine::Vec3 currentScale{1.0f};
    engine::Vec3 initialScale{1.0f};
    engine::Vec3 endScale{1.1f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
