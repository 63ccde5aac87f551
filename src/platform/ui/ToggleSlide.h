#pragma once
// Eases a switch between off and on. The switch itself jumps: its knob's box
// moves to the other end and its track takes the other colour at once (that
// is what the game reads back). The pictures shown for them follow over a
// short tween: the knob's picture, a child of the knob's box, slides after
// it, and a picture laid over the track blends from the old colour to the new.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

namespace engine {

class Image;
class RectTransform;

class ToggleSlide : public Component {
public:
    static constexpr float kSeconds = 0.15f;

    RectTransform* knob = nullptr;      // the box the switch moves
    RectTransform* knobFace = nullptr;  // the knob's picture, a child of `knob` at its middle
    Image* track = nullptr;             // the image the switch colours
    Image* trackFace = nullptr;         // the picture over it that shows the colour

    // Between the two ends (the tween is running).
    bool sliding() const { return progress_ < 1.0f; }

    void LateUpdate() override;

private:
    bool started_ = false;
    Vec2 knobAt_{0.0f, 0.0f};     // where the knob's box was
    Vec2 slideFrom_{0.0f, 0.0f};  // the picture's offset from the box when the slide began
    Color colourFrom_, colourTo_, shown_;
    float progress_ = 1.0f;
};

}  // namespace engine
