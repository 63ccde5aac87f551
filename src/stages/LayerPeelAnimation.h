#pragma once
// The peel-away of a painted stencil: the paper copy curls up from its corner
// while it is pulled off the piece. Stop puts it back flat.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

class LayerPeelAnimation : public engine::Component {
public:
    float curlDegrees = 25.0f;  // how far the paper turns up
    float duration = 2.4f;      // seconds of the whole peel

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
    engine::Quat restRotation_{1, 0, 0, 0};
    engine::Tween curl_;
};
