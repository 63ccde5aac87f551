#pragma once
// An on/off switch of the settings popup: a track that takes the on colour,
// or the off colour with an outline round it, and a knob that sits at the
// right end while on and at the left end while off.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

class OptionButton : public engine::Component {
public:
    engine::Event<> OnClick;  // the button was pressed

    engine::Button* button = nullptr;
    engine::Image* render = nullptr;
    engine::GameObject* strokeView = nullptr;  // the outline shown while off
    engine::RectTransform* knob = nullptr;     // anchored at the track's middle
    engine::Vec2 knobOn{0.0f, 0.0f};           // where the knob sits while on
    engine::Vec2 knobOff{0.0f, 0.0f};          // and while off
    engine::Color onColor{0.36f, 0.72f, 0.33f, 1.0f};
    engine::Color offColor{0.62f, 0.58f, 0.54f, 1.0f};

    void SetOn();
    void SetOff();

    void Awake() override;
};
