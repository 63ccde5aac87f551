#pragma once
// The settings panel: the vibration switch with its "On"/"Off" label, a
// privacy button that opens the consent form, and a close button.
#include "game/BaseUIPanel.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

class SettingsPanel : public BaseUIPanel {
public:
    engine::Toggle* vibrationToggle = nullptr;
    engine::Text* vibrationToggleLabel = nullptr;
    engine::Button* privacyPolicyButton = nullptr;
    engine::Button* closeButton = nullptr;

    void Awake() override;

private:
    void ShowVibration(bool on);
};
