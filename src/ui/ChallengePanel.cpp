/*
 * Runs one showing of the order card: OnShowPanel picks the order, the customer and the buttons
 * and slides the card in, then Arrived starts the looping effects. The button handlers end in
 * Answer, which records the choice, hides the panel and starts the level; the video accept gets
 * there only after a successful video. OnHidePanel stops the tweens and parks the card for the
 * next showing. The answer and the customer picture live in OrderChallenge, so other code reads
 * them without the panel.
 */
#include "ui/ChallengePanel.h"

#include <string>

#include "ads/AdManager.h"
#include "economy/GameEvents.h"
#include "game/FirebaseController.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// These are references, not copies: a write through the panel's names changes the OrderChallenge
// values themselves.
bool& ChallengePanel::IsChallengeAccepted = OrderChallenge::accepted;
bool& ChallengePanel::sendChallenge = OrderChallenge::sendChallenge;
std::string& ChallengePanel::orderClientImage = OrderChallenge::clientImage;

namespace {
using PellamSDK::Ads::AdManager;

void SetShown(engine::Button* b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
}  // namespace

void ChallengePanel::Start() {
    // Handlers hold a weak reference, so a button press or ad event that arrives after the panel
    // is gone does nothing.
    engine::WeakRef<ChallengePanel> self(this);
    auto call = [self](void (ChallengePanel::*fn)()) {
        return [self, fn] {
            if (auto* me = self.get()) (me->*fn)();
        };
    };
    if (acceptChallengeBtn) acceptChallengeBtn->onClick.Subscribe(call(&ChallengePanel::ChallengeAccepted));
    if (freeAcceptChallengeBtn) freeAcceptChallengeBtn->onClick.Subscribe(call(&ChallengePanel::FreeChallengeAccepted));
    if (refuseChallengeBtn) refuseChallengeBtn->onClick.Subscribe(call(&ChallengePanel::ChallengeRefused));
    // The event belongs to AdManager rather than to this panel, so the handle is kept for
    // OnDestroy to unsubscribe with.
    readyHandle_ = AdManager::OnRewardedReady.Subscribe(call(&ChallengePanel::OnRewardedReady));
    readySubscribed_ = true;
    PlaceCard(backgroundX);
}

void ChallengePanel::OnDestroy() {
    if (readySubscribed_) AdManager::OnRewardedReady.Unsubscribe(readyHandle_);
    readySubscribed_ = false;
    slide_.Kill();
    shinePulse_.Kill();
    loadingTurn_.Kill();
}

// Moves the card sideways only; its y stays as laid out.
void ChallengePanel::PlaceCard(float x) {
    if (!challengePanelChild) return;
    challengePanelChild->SetAnchoredPosition({x, challengePanelChild->anchoredPosition().y});
}

void ChallengePanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    // The waiting look stays off during the slide; Arrived decides whether it is needed.
    if (acceptLoadingBG) acceptLoadingBG->SetActive(false);
    LevelManager* levels = gameManager ? gameManager->levelManager : nullptr;
    if (levels) {
        const int count = static_cast<int>(levels->orderLevelIDList.size());
        levels->randomLevelOrderId = count > 0 ? engine::Random::Range(0, count) : 0;
    }
    // Exactly one of the two accept buttons is offered. All three are set again here because
    // HideButtons switched them off at the last answer.
    const bool withVideo = FirebaseController::OrderAcceptWithRewarded;
    SetShown(acceptChallengeBtn, withVideo);
    SetShown(freeAcceptChallengeBtn, !withVideo);
    SetShown(refuseChallengeBtn, true);

    const std::vector<std::string>& pictures = FirebaseController::UseNewClientImages == 1 ? newClients : clients;
    // With an empty list the customer from the previous showing stays in orderClientImage.
    if (!pictures.empty()) {
        orderClientImage = pictures[engine::Random::Range(0, static_cast<int>(pictures.size()))];
        if (clientImg) clientImg->SetSprite(orderClientImage);
    }
    if (levels && orderImg)
        if (engine::Texture2D* picture = levels->orderLevelImageTexture()) {
            orderImgSprite = picture->name();
            orderImg->SetSprite(orderImgSprite);
        }

    // Without a card there is no slide, and so no Arrived: neither the shine nor the loading
    // circle starts.
    if (!challengePanelChild) return;
    slide_.Kill();
    engine::WeakRef<engine::RectTransform> card(challengePanelChild);
    engine::WeakRef<ChallengePanel> self(this);
    // Slides from wherever the card stands to x = 0 at the same height. With backgroundX at 1080,
    // it covers 1080 units in one second.
    slide_ = engine::TweenManager::To(
                 [card] { return card ? card->anchoredPosition() : engine::Vec2(0.0f); },
                 [card](engine::Vec2 p) {
                     if (card) card->SetAnchoredPosition(p);
                 },
                 engine::Vec2(0.0f, challengePanelChild->anchoredPosition().y), kSlideDuration)
                 .WithGuard(challengePanelChild->LifeToken())
                 .OnComplete([self] {
                     if (auto* me = self.get()) me->Arrived();
                 });
}

void ChallengePanel::Arrived() {
    if (shine) {
        shinePulse_.Kill();
        engine::WeakRef<engine::Image> target(shine);
        // Swings between the shine's current alpha and 1, taking 0.8 seconds each way, until
        // killed. After a hide the lower end is kShineRestAlpha, about 0.29, so OnHidePanel has to
        // restore that value or the pulse would begin from a random point.
        shinePulse_ = engine::TweenManager::To([target] { return target ? target->alpha() : 0.0f; },
                                               [target](float a) {
                                                   if (target) target->SetAlpha(a);
                                               },
                                               1.0f, kShinePulseDuration)
                          .WithEase(engine::Ease::Linear)
                          .WithLoops(-1, engine::LoopType::Yoyo)
                          .WithGuard(shine->LifeToken());
    }
    // The free accept waits for no video, so it needs no loading look.
    if (!FirebaseController::OrderAcceptWithRewarded) return;
    UpdateWaitingLook();
    if (acceptLoadingCircle && !AdManager::rewardedAvailable) {
        loadingTurn_.Kill();
        // Starting upright makes the loop seamless: each pass turns from 0 to -360 degrees in two
        // seconds, and both ends look the same.
        acceptLoadingCircle->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        loadingTurn_ = engine::LocalRotateTo(acceptLoadingCircle->transform(), {0.0f, 0.0f, -360.0f},
                                             kLoadingTurnDuration, engine::RotateMode::FullAngle)
                           .WithEase(engine::Ease::Linear)
                           .WithLoops(-1, engine::LoopType::Restart);
    }
}

void ChallengePanel::UpdateWaitingLook() {
    if (acceptLoadingBG) acceptLoadingBG->SetActive(!AdManager::rewardedAvailable);
}

void ChallengePanel::StopLoadingTurn() { loadingTurn_.Kill(); }

// Can fire at any time after Start, also while the card is hidden or still sliding; Arrived checks
// availability again for itself.
void ChallengePanel::OnRewardedReady() {
    StopLoadingTurn();
    UpdateWaitingLook();
}

void ChallengePanel::ChallengeAccepted() {
    AdManager* ads = AdManager::Instance();
    // Without an ad manager the press has no effect and the card stays open for another answer.
    if (!ads) return;
    engine::WeakRef<ChallengePanel> self(this);
    ads->ShowRewarded("OrderRewarded", [self](bool success) {
        ChallengePanel* me = self.get();
        if (!me || !success) return;  // a refused or failed video leaves the card open
        engine::Log::Info("REKLAMLI ACCEPT");
        me->Answer(true, OrderStatus::AcceptWithRewarded);
    });
}

void ChallengePanel::FreeChallengeAccepted() {
    engine::Log::Info("REKLAMSIZ ACCEPT");
    Answer(true, OrderStatus::Accept);
}

void ChallengePanel::ChallengeRefused() { Answer(false, OrderStatus::Reject); }

void ChallengePanel::HideButtons() {
    SetShown(acceptChallengeBtn, false);
    SetShown(freeAcceptChallengeBtn, false);
    SetShown(refuseChallengeBtn, false);
}

// The common end of all three buttons. The order event goes out first, then the shared flag is
// set, so listeners of OnChallengeAnswered and the level start both find the new answer in place.
void ChallengePanel::Answer(bool accepted, OrderStatus status) {
    // One answer per showing: a second press on the way out is not a second start.
    if (!IsShown()) return;
    HideButtons();
    LevelManager* levels = gameManager ? gameManager->levelManager : nullptr;
    if (auto* events = gameevents::Game()) events->SendOrderEvent(status, gameevents::LevelIndex(levels));
    // -1 in the log means there was no level manager to ask.
    const int id = levels ? levels->orderlevelID() : -1;
    engine::Log::Info(std::string(accepted ? " OrderStatus.Accept , id = " : " OrderStatus.Reject , id = ") +
                      std::to_string(id));
    IsChallengeAccepted = accepted;
    HidePanel();
    OnChallengeAnswered.Invoke(accepted);
    if (gameManager) gameManager->StartGameplay();
}

void ChallengePanel::OnHidePanel() {
    BaseUIPanel::OnHidePanel();
    // The slide must stop before the card is parked, or its next step would pull the card back
    // towards the centre.
    slide_.Kill();
    PlaceCard(backgroundX);
    shinePulse_.Kill();
    if (shine) shine->SetAlpha(kShineRestAlpha);
    loadingTurn_.Kill();
}
