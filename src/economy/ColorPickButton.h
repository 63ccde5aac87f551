#pragma once
// One spray can of the paint panel's colour strip: a toggle in the strip's
// group, the dye level drawn as the can's fill, and, once the can is dry, a
// pulsing "empty" icon and a button on the can that asks for a refill.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

class ColorPickButton : public engine::Component {
public:
    static constexpr float kDyeAlpha = 0.8f;
    static constexpr float kPulseUp = 1.25f, kPulseDown = 0.9f, kPulseStep = 0.6f;  // scale, scale, seconds
    static constexpr float kLift = 14.0f;  // canvas units the selected can rises above its row

    // Scene references (set by the template before the object wakes; any may be null).
    engine::Toggle* toggle = nullptr;
    engine::Button* colorShopButton = nullptr;     // shown only while the can is empty
    engine::Image* sprayCanColoredBody = nullptr;  // the dye: fill = fullness
    engine::Image* sprayCanEmptyBody = nullptr;
    engine::GameObject* selectionIndicator = nullptr;  // shown while the toggle is on
    engine::RectTransform* liftedPart = nullptr;       // the can's pictures, raised while the toggle is on
    engine::GameObject* emptyCanIcon = nullptr;
    engine::Tween emptyCanTween;                   // the icon's pulse

    engine::Event<bool, ColorPickButton*, int, int> OnValueChanged;  // (isOn, button, paletteIndex, colorIndex)
    engine::Event<ColorPickButton*> OnEmptySprayCanClicked;

    engine::Toggle* Toggle() const { return toggle; }
    int PaletteIndex() const { return paletteIndex_; }
    int ColorIndex() const { return colorIndex_; }
    float Fullness() const { return fullness_; }

    void Initialize(const engine::Color& color, int paletteIndex, int colorIndex);
    void SetFullness(float fullness);
    // Whether the empty icon is showing.
    bool IsEmpty() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnToggle(bool isOn);
    void ShowSelected(bool on);
    void StartPulse();

    int paletteIndex_ = 0;
    int colorIndex_ = 0;
    float fullness_ = 1.0f;
    engine::EventHandle toggleHandle_, shopHandle_;
};
