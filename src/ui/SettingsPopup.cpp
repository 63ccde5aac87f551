/*
 * Opens and closes a settings card and turns two stored switches. Init runs its setup once, from
 * Start or from the first ShowPopup, and leaves the popup closed with its buttons wired. ShowPopup
 * fades the background in and scales the card up, while HidePopup drops a running animation and
 * closes at once. Both switches turn through Flip.
 */
#include "ui/SettingsPopup.h"

#include <string>

#include "game/Values.h"
#include "platform/core/GameObject.h"
#include "platform/services/PlatformInfo.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/InternetConnectionUtils.h"
#include "sdk/startup/Kelm.h"
#include "sdk/SdkServices.h"
#include "ui/OptionButton.h"

namespace {
constexpr const char* kSoundKey = "Sound";

// Any stored value other than 1 reads as off.
bool SoundOn() { return engine::Prefs::GetInt(kSoundKey, 1) == 1; }
void SetSound(bool on) { engine::Prefs::SetInt(kSoundKey, on ? 1 : 0); }

void Show(OptionButton* button, bool on) {
    if (!button) return;
    if (on)
        button->SetOn();
    else
        button->SetOff();
}

// Turns a stored switch the other way: its listeners hear the new state, its
// button (looked up after them) shows it, and it is saved at once.
void Flip(bool (*stored)(), void (*store)(bool), engine::Event<bool>& changed, OptionButton*& button) {
    const bool on = !stored();
    // The new state is not stored yet while listeners run, so they must use the argument: with
    // "Sound" at 1 they are passed false while the key still reads 1.
    changed.Invoke(on);
    Show(button, on);
    store(on);
    engine::Prefs::Save();
}

Kelm::Core::Kelm* Sdk() { return Kelm::Core::Kelm::Instance(); }

// The closed look, at once: no dimming, the card shrunk to nothing, both hidden.
void PutAway(engine::CanvasGroup* bg, engine::RectTransform* container) {
    if (bg) {
        bg->SetAlpha(0.0f);
        bg->gameObject()->SetActive(false);
    }
    if (container) {
        // Scale 0 is also where the next opening starts, because ShowPopup sets only the target of
        // 1.
        container->transform().SetLocalScale(engine::Vec3(0.0f));
        container->gameObject()->SetActive(false);
    }
}
}  // namespace

bool SettingsPopup::IsSoundOpen() const { return SoundOn(); }
// The vibration switch is shared with the in-level settings panel.
bool SettingsPopup::IsHapticOpen() const { return Values::VibrationOn(); }

bool SettingsPopup::Online() { return Kelm::Internal::Utils::InternetConnectionUtils::IsConnected(); }

void SettingsPopup::Start() { Init(); }

void SettingsPopup::OnDestroy() {
    fade_.Kill();
    pop_.Kill();
}

void SettingsPopup::Init() {
    // A second pass would subscribe the handlers again, so one click would flip a switch twice and
    // leave it as it was.
    if (initDone_) return;
    initDone_ = true;
    PutAway(bg, container);
    if (versionText) versionText->SetText("v" + Kelm::Core::SdkServices::Platform().AppVersion());

    engine::WeakRef<SettingsPopup> self(this);
    // Turns a member function into a click handler that holds only a weak reference, so a click
    // after the popup is destroyed does nothing.
    auto call = [self](void (SettingsPopup::*fn)()) {
        return [self, fn] {
            if (auto* me = self.get()) (me->*fn)();
        };
    };
    if (bgButton) bgButton->onClick.Subscribe(call(&SettingsPopup::HidePopup));
    if (exitButton) exitButton->onClick.Subscribe(call(&SettingsPopup::HidePopup));
    if (consentButton)
        consentButton->onClick.Subscribe([] {
            if (auto* sdk = Sdk()) sdk->ShowGDPR("");
        });
    if (privacyButton) privacyButton->onClick.Subscribe(call(&SettingsPopup::OnPrivacyClick));

    struct Switch {
        OptionButton* button;
        bool offered;
        bool (*stored)();
        void (SettingsPopup::*toggle)();
    };
    for (const Switch& s : {Switch{soundButton, showSound, &SoundOn, &SettingsPopup::ToggleSound},
                            Switch{hapticButton, showHaptic, &Values::VibrationOn, &SettingsPopup::ToggleHaptic}}) {
        if (!s.button) continue;
        if (!s.offered) {
            s.button->gameObject()->SetActive(false);
            continue;
        }
        // Only the off look is set here; a button whose switch is on keeps the look it came with.
        if (!s.stored()) s.button->SetOff();
        s.button->gameObject()->SetActive(true);
        s.button->OnClick.Subscribe(call(s.toggle));
    }
}

void SettingsPopup::ToggleSound() { Flip(&SoundOn, &SetSound, OnSoundChanged, soundButton); }

void SettingsPopup::ToggleHaptic() { Flip(&Values::VibrationOn, &Values::SetVibrationOn, OnHapticChanged, hapticButton); }

void SettingsPopup::ShowPopup() {
    // A repeated call while open must not restart the animations.
    if (isShow) return;
    Init();  // opened before its first frame: set up first
    isShow = true;
    // The vibration switch may have been turned in a level since the popup was last open.
    if (showHaptic) Show(hapticButton, Values::VibrationOn());
    fade_.Kill();
    pop_.Kill();
    if (bg) {
        bg->gameObject()->SetActive(true);
        engine::WeakRef<engine::CanvasGroup> group(bg);
        // Runs from the current alpha, which PutAway left at 0, up to 1 in 0.2 seconds.
        fade_ = engine::TweenManager::To([group] { return group ? group->alpha() : 0.0f; },
                                         [group](float a) {
                                             if (group) group->SetAlpha(a);
                                         },
                                         1.0f, kOpenDuration)
                    .WithGuard(bg->LifeToken());
    }
    if (container) {
        container->gameObject()->SetActive(true);
        pop_ = engine::ScaleTo(container->transform(), 1.0f, kOpenDuration).WithEase(engine::Ease::OutBack);
    }
    if (privacyButton) {
        Kelm::Core::Kelm* sdk = Sdk();
        // Offline the button shows without asking the SDK; online it shows only if an SDK instance
        // calls for it.
        const bool show = !Online() || (sdk && sdk->NeedShowCMPButton());
        privacyButton->gameObject()->SetActive(show);
    }
}

void SettingsPopup::HidePopup() {
    isShow = false;
    // Killed before PutAway, or a running tween could write over the closed alpha and scale.
    fade_.Kill();
    pop_.Kill();
    PutAway(bg, container);
}

void SettingsPopup::OnPrivacyClick() {
    Kelm::Core::Kelm* sdk = Sdk();
    // Offline clicks give the notice and leave the flag false, so the next one gives it again.
    // Once an online click has set the flag, later offline clicks go on to ShowCMP.
    if (!Online() && !_isPrivacyClicked) {
        if (sdk) sdk->ShowInfoDialogPanel("No internet connection");
        return;
    }
    _isPrivacyClicked = true;
    if (sdk) sdk->ShowCMP();
}
