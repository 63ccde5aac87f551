#pragma once
// The main menu: start, colour shop, store and settings buttons, the premium
// label for the next level, the splash background and logo (first show only),
// a star effect once loading has finished, and a shine over the two shop
// buttons every 1.5 s. The start button decides whether this start is a
// customer-order turn.
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "game/BaseUIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine

class GameManager;
class SettingsPopup;

class MenuPanel : public BaseUIPanel {
public:
    static constexpr float kShineFirstDelay = 0.5f;
    static constexpr float kShineInterval = 1.5f;
    static constexpr float kShineDuration = 1.0f;

    GameManager* gameManager = nullptr;  // set by the scene builder
    SettingsPopup* settingsPopup = nullptr;
    engine::GameObject* backgroundImage = nullptr;  // splash background
    engine::GameObject* logoImage = nullptr;
    engine::Button* startButton = nullptr;
    engine::Button* colorShopButton = nullptr;
    engine::Button* storeButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::GameObject* premiumLevelLabel = nullptr;
    engine::ParticleSystem* starsParticleSystem = nullptr;
    bool firstShowPassed = false;
    // Shines swept over the shop buttons: the colour shop's is its button's first child.
    engine::Image* colorShopShine = nullptr;
    engine::Image* storeShine = nullptr;

    engine::Event<> OnColorShopRequested;
    engine::Event<> OnStoreRequested;
    engine::Event<> OnChallengeRequested;

    void StartButtonClicked();
    void ColorShopButtonClicked();
    void StoreButtonClicked();
    void OnSettingsButtonClicked();
    void CheckOrderLevelCondition();
    void UIShineAnim();
    void UpdatePremiumLevelLabel();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    engine::Routine ShineLoop();
    engine::Routine PlayStarsWhenLoaded();
    void Shine(engine::Image* shine);

    engine::RoutineHandle starsWait_;
    engine::EventHandle loadingHandle_;
};
