#pragma once
// A twinkling star: its image fades back and forth between two alphas, its
// scale breathes between two sizes, and it turns (a full turn, or back and
// forth by an angle). Used by the chest room.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
}

class LittleStarTween : public engine::Component {
public:
    engine::Image* img = nullptr;  // taken from the same object
    float initialAlpha = 255.0f;   // 0..255
    float endAlpha = 0.0f;         // 0..255
    float fadeLoopDuration = 1.0f;
    float rotation360Speed = 2.0f;  // seconds per turn
    float rotationAngle = 30.0f;
    bool rotate360 = false;
    float initialScale = 1.0f;
    float endScale = 1.2f;
    float scaleDuration = 1.0f;

    engine::Vec3 initialRotation{0.0f};  // local Euler degrees, read on the first frame
    engine::Tween rotationTween;
    engine::Tween fadeSequence;
    engine::Tween scaleSequence;

    void StartAnim();
    void StopAnim();
    void ResetValues();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
