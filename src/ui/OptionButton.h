#pragma once
// An on/off switch of the settings popup: a button whose picture takes the
// on colour, or the off colour with an outline round it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class OptionButton : public engine::Component {
public:
    engine::Event<> OnClick;  // the button was pressed

    engine::Button* button = nullptr;
    engine::Image* render = nullptr;
    engine::GameObject* strokeView = nullptr;  // the outline shown while off
    engine::Color onColor{0.36f, 0.72f, 0.33f, 1.0f};
    engine::Color offColor{0.62f, 0.58f, 0.54f, 1.0f};

    void SetOn();
    void SetOff();
    bool IsOn() const { return on_; }

    void Awake() override;

private:
    bool on_ = true;
};
