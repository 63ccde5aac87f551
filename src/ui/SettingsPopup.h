#pragma once
// The settings popup of the menu: a dimmed background and a card that pops
// open, with the sound switch (stored under "Sound", 1 = on, absent = on) and
// the vibration switch (Values: the same switch as the in-level settings
// panel's), the consent and privacy buttons and the version label. The menu
// opens it and follows its haptics switch; the sound director follows the
// sound switch.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class OptionButton;

class SettingsPopup : public engine::Component {
public:
    static constexpr float kOpenDuration = 0.2f;

    engine::Event<bool> OnSoundChanged;   // (isOpen)
    engine::Event<bool> OnHapticChanged;  // (isOpen)

    engine::CanvasGroup* bg = nullptr;  // dims the screen
    engine::Button* bgButton = nullptr; // on the background: closes the popup
    engine::RectTransform* container = nullptr;  // the card
    engine::Button* exitButton = nullptr;
    engine::Text* settingsText = nullptr;
    engine::Text* consentText = nullptr;
    engine::Text* privacyText = nullptr;
    engine::Text* versionText = nullptr;
    engine::Button* consentButton = nullptr;
    engine::Button* privacyButton = nullptr;
    OptionButton* soundButton = nullptr;
    OptionButton* hapticButton = nullptr;
    bool showSound = true;
    bool showHaptic = true;

    bool IsSoundOpen() const;
    bool IsHapticOpen() const;
    bool IsShow() const { return isShow; }
    bool IsPrivacyClicked() const { return _isPrivacyClicked; }

    void Init();
    virtual void ShowPopup();
    void HidePopup();
    void OnPrivacyClick();

    void Start() override;
    void OnDestroy() override;

private:
    void ToggleSound();
    void ToggleHaptic();
    static bool Online();

    bool isShow = false;
    bool _isPrivacyClicked = false;
    bool initDone_ = false;
    engine::Tween fade_, pop_;
};
