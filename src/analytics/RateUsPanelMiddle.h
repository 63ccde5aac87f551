#pragma once
// The SDK's small rate-us panel: a title, "Please rate us" and yes / no, laid
// out on its own 1080 x 1920 canvas above the game's screens. The review text
// stays hidden (scale 0) until the player says yes; then the buttons shrink
// away, the text rises into place, and the panel closes by itself.
//
// R opens it and T closes it from a keyboard (a developer's shortcut).
#include <functional>

#include "platform/math/MathTypes.h"
#include "sdk/AutoSingletonMono.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Kelm::UI::RateUS {

class RateUsPanelMiddle : public Components::AutoSingletonMono<RateUsPanelMiddle> {
public:
    static constexpr const char* kSingletonName = "RateUsPanelMiddle";

    void Awake() override;
    void Update() override;

    void Open(std::function<void()> onComplete);
    void Close(std::function<void()> onComplete);
    void OnYes(std::function<void()> onComplete);

    bool IsOpen() const;
    engine::Text* _reviewText = nullptr;
    engine::Text* titleText = nullptr;
    engine::Button* _yesButton = nullptr;
    engine::Button* _noButton = nullptr;
    engine::GameObject* panelRoot = nullptr;  // what Open shows and Close hides

private:
    void Build();
    bool animating_ = false;
};

}  // namespace Kelm::UI::RateUS
