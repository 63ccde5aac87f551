#pragma once
// The finish stage's panel: a congratulation banner sweeps in from the left,
// rests for 1.5 s and leaves to the right. The next button ends the level.
#include "platform/tween/Tween.h"
#include "game/BaseUIPanel.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

class GameManager;

class FinishPanel : public BaseUIPanel {
public:
    static constexpr float kMoveDuration = 1.0f;
    static constexpr float kRestDuration = 1.5f;

    engine::Image* congrats = nullptr;
    engine::Button* NextButton = nullptr;
    float backgroundX = 0.0f;  // width of the UI canvas (written by UIManager)
    float congratsY = 0.0f;    // the banner's resting anchored y, read on the first frame
    engine::RectTransform* nextButtonRect = nullptr;
    GameManager* gameManager = nullptr;  // set by the scene builder

    void Start() override;

protected:
    void OnShowPanel() override;

private:
    void ReadCongratsY();

    bool congratsYRead_ = false;
    engine::Tween sweep_;
};
