/*
 * Opens and closes a tweened popup whose two switches live in Prefs, not in members, so each query
 * reads the stored value. Init closes the popup and wires the buttons once; Start runs it, or
 * ShowPopup if that comes first. Showing fades bg and scales container through fade_ and pop_, and
 * hiding kills both tweens before it snaps to the closed look. Switch clicks go through Flip,
 * which tells listeners, updates the button and saves.
 */
#include "ui/SettingsPopup.h"

#include <string>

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
constexpr const char* kHapticKey = "Haptic";

bool StoredOn(const char* key) { return engine::Prefs::GetInt(key, 1) == 1; }

// Turns a stored switch the other way: its listeners hear the new state, its
// button (looked up after them) shows it, and it is saved at once.
void Flip(const char* key, engine::Event<bool>& changed, OptionButton*& button) {
    const bool on = !StoredOn(key);
    // Runs before the new value is stored: a listener that calls IsSoundOpen or IsHapticOpen here
    // still reads the old state, so it must use the argument.
    changed.Invoke(on);
    if (button) {
        if (on)
            button->SetOn();
        else
            button->SetOff();
    }
    engine::Prefs::SetInt(key, on ? 1 : 0);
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
        container->transform().SetLocalScale(engine::Vec3(0.0f));
        container->gameObject()->SetActive(false);
    }
}
}  // namespace

bool SettingsPopup::IsSoundOpen() const { return StoredOn(kSoundKey); }
bool SettingsPopup::IsHapticOpen() const { return StoredOn(kHapticKey); }

bool SettingsPopup::Online() { return Kelm::Internal::Utils::InternetConnectionUtils::IsConnected(); }

void SettingsPopup::Start() { Init(); }

void SettingsPopup::OnDestroy() {
    fade_.Kill();
    pop_.Kill();
}

void SettingsPopup::Init() {
    // A second run would subscribe each handler again, so one click would flip a switch twice, and
    // a Start after ShowPopup would close the open popup.
    if (initDone_) return;
    initDone_ = true;
    PutAway(bg, container);
    if (versionText) versionText->SetText("v" + Kelm::Core::SdkServices::Platform().AppVersion());

    engine::WeakRef<SettingsPopup> self(this);
    // Wraps a member function as a click handler that does nothing once the popup is destroyed.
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
        const char* key;
        void (SettingsPopup::*toggle)();
    };
    for (const Switch& s : {Switch{soundButton, showSound, kSoundKey, &SettingsPopup::ToggleSound},
                            Switch{hapticButton, showHaptic, kHapticKey, &SettingsPopup::ToggleHaptic}}) {
        if (!s.button) continue;
        if (!s.offered) {
            s.button->gameObject()->SetActive(false);
            continue;
        }
        // Only the off state is applied; a switch that is on keeps the look its button already
        // has.
        if (!StoredOn(s.key)) s.button->SetOff();
        s.button->gameObject()->SetActive(true);
        s.button->OnClick.Subscribe(call(s.toggle));
    }
}

void SettingsPopup::ToggleSound() { Flip(kSoundKey, OnSoundChanged, soundButton); }

void SettingsPopup::ToggleHaptic() { Flip(kHapticKey, OnHapticChanged, hapticButton); }

void SettingsPopup::ShowPopup() {
    if (isShow) return;
    Init();  // opened before its first frame: set up first
    isShow = true;
    fade_.Kill();
    pop_.Kill();
    if (bg) {
        bg->gameObject()->SetActive(true);
        engine::WeakRef<engine::CanvasGroup> group(bg);
        // Fades from the current alpha, which PutAway left at 0, up to 1.
        fade_ = engine::TweenManager::To([group] { return group ? group->alpha() : 0.0f; },
                                         [group](float a) {
                                             if (group) group->SetAlpha(a);
                                         },
                                         1.0f, kOpenDuration)
                    .WithGuard(bg->LifeToken());
    }
    if (container) {
        container->gameObject()->SetActive(true);
        // OutBack overshoots full size a little before settling, which gives the card its pop.
        pop_ = engine::ScaleTo(container->transform(), 1.0f, kOpenDuration).WithEase(engine::Ease::OutBack);
    }
    if (privacyButton) {
        Kelm::Core::Kelm* sdk = Sdk();
        // Offline the button shows whatever the SDK says, and a click can then explain the missing
        // connection; online it shows only if the SDK asks for it.
        const bool show = !Online() || (sdk && sdk->NeedShowCMPButton());
        privacyButton->gameObject()->SetActive(show);
    }
}

void SettingsPopup::HidePopup() {
    isShow = false;
    // Both tweens must stop first, or a running one would go on changing the alpha or scale that
    // PutAway resets.
    fade_.Kill();
    pop_.Kill();
    PutAway(bg, container);
}

void SettingsPopup::OnPrivacyClick() {
    Kelm::Core::Kelm* sdk = Sdk();
    // Only a first click needs a connection. After one click has got past this check, later clicks
    // reach ShowCMP even offline, for as long as this component lives, as the flag is not saved.
    if (!Online() && !_isPrivacyClicked) {
        if (sdk) sdk->ShowInfoDialogPanel("No internet connection");
        return;
    }
    _isPrivacyClicked = true;
    if (sdk) sdk->ShowCMP();
}
