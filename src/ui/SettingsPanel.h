#pragma once
// The settings panel of a level, opened from the stages' settings button: the
// vibration switch with its "On"/"Off" label (the same switch as the menu's
// settings popup shows), a privacy button that opens the consent form, and a
// close button.
#include "game/BaseUIPanel.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

class OptionButton;

class SettingsPanel : public BaseUIPanel {
public:
    engine::Toggle* vibrationToggle = nullptr;  // takes the press
    engine::Text* vibrationToggleLabel = nullptr;
    OptionButton* vibrationFace = nullptr;      // the switch's look (no press of its own); may be null
    engine::Button* privacyPolicyButton = nullptr;
    engine::Button* closeButton = nullptr;

    void Awake() override;
    void OnShowPanel() override;

private:
    void ShowVibration(bool on);
};
