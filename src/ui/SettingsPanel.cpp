/*
 * Wires the panel once, in Awake: the switch starts from the value kept in Values, and each change
 * goes back there and to the label.
 */
#include "ui/SettingsPanel.h"

#include "game/Values.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "sdk/startup/Kelm.h"

void SettingsPanel::Awake() {
    engine::WeakRef<SettingsPanel> self(this);
    if (vibrationToggle) {
        // Set silently, since the stored value is only being shown and has not changed.
        vibrationToggle->SetIsOnWithoutNotify(Values::VibrationOn());
        vibrationToggle->onValueChanged.Subscribe([self](bool on) {
            // Saved even if the panel is gone; only the label needs it.
            Values::SetVibrationOn(on);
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

void SettingsPanel::ShowVibration(bool on) {
    if (vibrationToggleLabel) vibrationToggleLabel->SetText(on ? "On" : "Off");
}
