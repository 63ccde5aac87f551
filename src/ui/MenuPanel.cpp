/*
 * Runs the main menu by turning button presses into events for other screens or into the start of
 * a level. Awake attaches the click handlers and starts the endless shine loop, while Start waits
 * for loading to finish so that the premium label can be set. Each show restarts a waiting routine
 * for the stars, and a hide cancels it. The start button first settles the static flag
 * ChallengePanel::sendChallenge, then either begins gameplay or asks for the challenge screen.
 */
#include "ui/MenuPanel.h"

#include <algorithm>
#include <string>

#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/HapticHelper.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/services/HapticsService.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/ChallengePanel.h"
#include "ui/SettingsPopup.h"

void MenuPanel::Awake() {
    // The handlers hold the panel weakly, so a click that arrives after the panel is destroyed
    // finds null and does nothing.
    engine::WeakRef<MenuPanel> self(this);
    auto call = [self](void (MenuPanel::*fn)()) {
        return [self, fn] {
            if (auto* me = self.get()) (me->*fn)();
        };
    };
    if (startButton) startButton->onClick.Subscribe(call(&MenuPanel::StartButtonClicked));
    if (colorShopButton) colorShopButton->onClick.Subscribe(call(&MenuPanel::ColorShopButtonClicked));
    if (storeButton) storeButton->onClick.Subscribe(call(&MenuPanel::StoreButtonClicked));
    if (settingsButton) settingsButton->onClick.Subscribe(call(&MenuPanel::OnSettingsButtonClicked));
    // A shine already set in the scene wins. Only the colour shop has this fallback; without a
    // storeShine the store button simply gets no sweep.
    if (!colorShopShine && colorShopButton && colorShopButton->transform().childCount() > 0)
        colorShopShine = colorShopButton->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>();
    engine::StartRoutine(*this, ShineLoop());

    if (settingsPopup) {
        // Hands the saved switch state to the haptics service once; later changes arrive through
        // OnHapticChanged.
        if (auto* haptics = HapticHelper::Service()) haptics->SetHapticsEnabled(settingsPopup->IsHapticOpen());
        settingsPopup->OnHapticChanged.Subscribe([](bool isOpen) { HapticHelper::SwitchTurned(isOpen); });
    }
}

void MenuPanel::Start() {
    engine::WeakRef<MenuPanel> self(this);
    // Covers a menu shown before loading is done. When loading is already over, OnShowPanel sets
    // the label itself.
    if (auto* game = gameManager)
        loadingHandle_ = game->OnLoadingFinished.Subscribe([self] {
            if (auto* me = self.get()) me->UpdatePremiumLevelLabel();
        });
}

void MenuPanel::OnDestroy() {
    if (auto* game = gameManager; game && loadingHandle_) game->OnLoadingFinished.Unsubscribe(loadingHandle_);
    loadingHandle_ = {};
}

engine::Routine MenuPanel::ShineLoop() {
    // Sweeps begin at 0.5 s, 2.0 s, 3.5 s and so on. A sweep lasts 1 s, so it is over 0.5 s before
    // the next begins and two never move the same shine.
    co_await engine::WaitForSeconds(kShineFirstDelay);
    while (true) {
        UIShineAnim();
        co_await engine::WaitForSeconds(kShineInterval);
    }
}

void MenuPanel::UIShineAnim() {
    Shine(colorShopShine);
    Shine(storeShine);
}

// One sweep of the shine over the button, from its left edge to its right
// edge; the shine shows only while it moves.
void MenuPanel::Shine(engine::Image* shine) {
    if (!shine) return;
    auto* rt = shine->rectTransform();
    auto* parent = rt ? rt->parentRect() : nullptr;
    if (!rt || !parent) return;
    // Half the free travel: a button 300 wide with a shine 60 wide gives 120, so x runs from -120
    // to 120. A shine wider than its button gives 0 and stays in place.
    const float half = std::max(0.0f, (parent->rect().width - rt->rect().width) * 0.5f);
    engine::WeakRef<engine::RectTransform> target(rt);
    engine::WeakRef<engine::Image> image(shine);
    rt->SetAnchoredPosition({-half, rt->anchoredPosition().y});
    shine->SetAlpha(0.6f);
    engine::TweenManager::To([target] { return target ? target->anchoredPosition().x : 0.0f; },
                             [target](float x) {
                                 if (target) target->SetAnchoredPosition({x, target->anchoredPosition().y});
                             },
                             half, kShineDuration)
        .WithEase(engine::Ease::Linear)
        .WithGuard(rt->LifeToken())
        .OnKill([image] {
            if (auto* i = image.get()) i->SetAlpha(0.0f);
        });
}

void MenuPanel::UpdatePremiumLevelLabel() {
    auto* game = gameManager;
    if (!premiumLevelLabel || !game || !game->levelManager) return;
    premiumLevelLabel->SetActive(game->levelManager->IsCurrentLevelPremium());
}

void MenuPanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    // StartButtonClicked hides the button when it asks for the challenge screen, so each show has
    // to bring it back.
    if (startButton) startButton->gameObject()->SetActive(true);
    // Stops the wait of an earlier show first, so that two routines never wait to play the same
    // stars.
    engine::StopRoutine(starsWait_);
    starsWait_ = engine::StartRoutine(*this, PlayStarsWhenLoaded());
    auto* game = gameManager;
    if (game && game->IsLoadingFinished()) UpdatePremiumLevelLabel();
    if (!firstShowPassed) {
        firstShowPassed = true;
    } else {
        if (backgroundImage) backgroundImage->SetActive(false);
        if (logoImage) logoImage->SetActive(false);
    }
}

engine::Routine MenuPanel::PlayStarsWhenLoaded() {
    // Without a game manager the condition stays false, and the routine waits until it is stopped.
    co_await engine::WaitUntil([game = gameManager] {
        return game && game->IsLoadingFinished();
    });
    if (starsParticleSystem) {
        starsParticleSystem->gameObject()->SetActive(true);
        starsParticleSystem->Play();
    }
}

void MenuPanel::OnHidePanel() {
    BaseUIPanel::OnHidePanel();
    // A show whose stars still wait for loading must not start them behind a hidden menu.
    engine::StopRoutine(starsWait_);
    starsWait_ = {};
    if (starsParticleSystem) {
        starsParticleSystem->Stop();
        starsParticleSystem->gameObject()->SetActive(false);
    }
}

void MenuPanel::ColorShopButtonClicked() { OnColorShopRequested.Invoke(); }

void MenuPanel::StoreButtonClicked() { OnStoreRequested.Invoke(); }

void MenuPanel::OnSettingsButtonClicked() {
    if (settingsPopup) settingsPopup->ShowPopup();
}

void MenuPanel::CheckOrderLevelCondition() {
    auto* game = gameManager;
    const int count = game && game->gameData ? game->gameData->GeneralLevelCount : 0;
    engine::Log::Info("GameManager.Instance.gameData.GeneralLevelCount = " + std::to_string(count));
    const int frequency = FirebaseController::OrderLevelFrequency;
    // Handles zero before the modulo below, which would otherwise divide by it. With a frequency
    // of 3, counts 3, 6 and 9 give a challenge while 1, 2 and 4 do not. Count 0 is excluded by
    // hand because 0 % 3 is also 0, but a frequency of 1 gives a challenge even then.
    if (frequency <= 0)
        ChallengePanel::sendChallenge = false;
    else if (frequency == 1)
        ChallengePanel::sendChallenge = true;
    else
        ChallengePanel::sendChallenge = count != 0 && count % frequency == 0;
}

void MenuPanel::StartButtonClicked() {
    // Must run before the test below, since it rewrites the flag that the test reads.
    CheckOrderLevelCondition();
    if (!ChallengePanel::sendChallenge) {
        if (gameManager) gameManager->StartGameplay();
        return;
    }
    if (startButton) startButton->gameObject()->SetActive(false);
    OnChallengeRequested.Invoke();
}
