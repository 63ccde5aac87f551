/*
 * Keeps a level's vibration switch, its label and its look in step with the stored setting. Awake
 * takes the stored value and wires the buttons, OnShowPanel reads the value again, and both draw
 * it through ShowVibration. A press is stored and saved first, then passed to the haptics and last
 * shown.
 */
#include "ui/SettingsPanel.h"

#include "game/HapticHelper.h"
#include "game/Values.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "sdk/startup/Kelm.h"
#include "ui/OptionButton.h"

void SettingsPanel::Awake() {
    engine::WeakRef<SettingsPanel> self(this);
    if (vibrationToggle) {
        vibrationToggle->SetIsOnWithoutNotify(Values::VibrationOn());
        vibrationToggle->onValueChanged.Subscribe([self](bool on) {
            Values::SetVibrationOn(on);
            engine::Prefs::Save();
            // The haptics library follows as it does for the menu's switch.
            HapticHelper::SwitchTurned(on);
            // The weak reference is null once the panel is destroyed; the setting is still stored
            // then and only the redraw is skipped.
            if (auto* me = self.get()) me->ShowVibration(on);
        });
    }
    ShowVibration(Values::VibrationOn());
    if (privacyPolicyButton)
        privacyPolicyButton->onClick.Subscribe([] {
            if (auto* sdk = Kelm::Core::Kelm::Instance()) sdk->ShowGDPR("");
        });
    if (closeButton)
        closeButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->HidePanel();
        });
}

void SettingsPanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    // The switch may have been turned on the menu's popup since.
    const bool on = Values::VibrationOn();
    // Set without notifying, since a notified change would run Awake's handler and save the value
    // again.
    if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(on);
    ShowVibration(on);
}

void SettingsPanel::ShowVibration(bool on) {
    if (vibrationToggleLabel) vibrationToggleLabel->SetText(on ? "On" : "Off");
    if (vibrationFace) {
        if (on)
            vibrationFace->SetOn();
        else
            vibrationFace->SetOff();
    }
}
