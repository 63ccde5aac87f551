/*
 * Settles a sale: it puts up the sold card, brings in the buttons that fit the turn and credits
 * the coins. Accept shows the sold card for currentOffer and calls ShowButtonsMethod, which on a
 * chest-room turn pays once the button has popped in, and otherwise waits for TwoX or NoThanks.
 * Those two share salePaid_, cleared for each sale, so that only the first of them pays; both then
 * move on to the spray-can progress. Update separately times the shine on the double and
 * chest-room buttons.
 */
#include "economy/OfferSale.h"

#include <algorithm>
#include <string>

#include "ads/AdManager.h"
#include "ads/RewardedTypes.h"
#include "economy/OfferMotion.h"
#include "economy/GameEvents.h"
#include "economy/OfferPanel.h"
#include "game/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace offermotion;
using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::TweenManager;
using PellamSDK::Ads::AdManager;

// True on the last turn of each cycle: with a setting of 3, counts 2, 5 and 8 qualify. A setting
// below 1 takes the remainder by 3, which avoids dividing by zero; a setting of 0 then compares
// with -1, so no count from 0 up qualifies.
bool OfferSale::IsChestRoomTurn(int generalLevelCount, int levelCountForChestRoom) {
    const int every = levelCountForChestRoom < 1 ? 3 : levelCountForChestRoom;
    return generalLevelCount % every == levelCountForChestRoom - 1;
}

int OfferSale::BestOffer(const std::vector<int>& offers) {
    int best = 0;
    for (int offer : offers) best = std::max(best, offer);
    return best;
}

void OfferSale::Credit(int coins) {
    if (panel_.gameData) panel_.gameData->Earn(coins);
}

void OfferSale::Accept() {
    OfferPanel& p = panel_;
    engine::Log::Info("SendOfferEvent Accept " + std::to_string(p.currentOfferCount + 1) + "ACCEPT ");
    if (auto* events = gameevents::Game())
        events->SendOfferEvent(gameevents::LevelId(p.levelManager), gameevents::LevelIndex(p.levelManager),
                               p.currentOfferCount, OfferStatus::Accept);
    // Accepted while the offer card was still coming in: the piece it would have sent out of
    // view on arriving leaves now, so it does not stand under the sold card.
    if (auto* card = RectOf(p.offerbackground); card && card->anchoredPosition().x != 0.0f)
        MovePieceAway(p.levelManager);
    // Stopping comes before placing, or the running slide would write its own x over the rest
    // position. The test above has to come earlier still, because it reads the position that SetX
    // changes.
    StopCard(p.offerbackground);
    SetX(p.offerbackground, p.backgroundX);
    SetText(p.soldPriceTxt, std::to_string(p.currentOffer));
    if (p.soldClient && p.pickedClientImageIndex >= 0 && p.pickedClientImageIndex < static_cast<int>(p.clients.size()))
        p.soldClient->SetSprite(p.clients[static_cast<std::size_t>(p.pickedClientImageIndex)]);
    engine::WeakRef<OfferPanel> self(&p);
    SlideX(p.soldbackground, 0.0f, 0.5f).OnComplete([self] {
        if (auto* q = self.get()) Pulse(q->soldShine);
    });
    ShowButtonsMethod();
}

void OfferSale::AcceptBestOffer() {
    panel_.bestOfferButtonClicked = true;
    // The price shown on the button; drawn here only when the button was never shown.
    if (panel_.bestOfferPrice <= 0) panel_.bestOfferPrice = BestOffer(panel_.offers) + engine::Random::Range(100, 150);
    // Accept and the payouts read currentOffer, so the raised price must be stored before Accept
    // runs.
    panel_.currentOffer = panel_.bestOfferPrice;
    if (auto* events = gameevents::Game()) events->OfferPanelGetBestOfferButtonCompleted();
    Accept();
}

void OfferSale::ShowButtonsMethod() {
    OfferPanel& p = panel_;
    salePaid_ = false;
    GameData* data = p.gameData;
    const int played = data ? data->GeneralLevelCount : 0;
    engine::WeakRef<OfferPanel> self(&p);
    if (IsChestRoomTurn(played, data ? data->levelCountForChestRoom : 3)) {
        SetActive(p.chestRoomButton, true);
        SetScale(p.chestRoomButton, 0.0f);
        p.chestState = true;
        // Copied by value, because the credit comes later, when the pop has ended, and must be the
        // sum of this sale.
        const int coins = p.currentOffer;
        Sequence pop = TweenManager::NewSequence();
        // With no button, a wait of 1.3 seconds stands in for the pop's 0.8 + 0.5, so the payment
        // comes at the same moment.
        if (p.chestRoomButton) pop.Append(Pop(p.chestRoomButton->transform(), 1.2f, 0.8f, 0.5f));
        else pop.AppendInterval(1.3f);
        pop.WithGuard(p.LifeToken()).OnComplete([self, this, coins] {
            auto* q = self.get();
            if (!q) return;
            Credit(coins);
            q->chestState = false;
            q->bestOfferButtonClicked = false;
        });
        return;
    }

    for (auto* button : {p.twoXbutton, p.noThxbutton}) {
        SetActive(button, true);
        SetScale(button, 0.0f);
    }
    SetActive(p.twoXVideoIcon, false);
    circleSpin_.Kill();
    if (!AdManager::rewardedAvailable) {
        // Waiting for a video: a spinning circle over the double button.
        SetActive(p.twoXLoadingBG, true);
        if (p.twoXLoadingCircle) {
            p.twoXLoadingCircle->transform().SetLocalEulerAngles(engine::Vec3(0.0f));
            // A turn of -360 degrees ends where it starts, so FullAngle is needed to carry the
            // circle all the way round.
            circleSpin_ = engine::LocalRotateTo(p.twoXLoadingCircle->transform(), engine::Vec3(0.0f, 0.0f, -360.0f),
                                                2.0f, engine::RotateMode::FullAngle)
                              .WithEase(Ease::Linear)
                              .WithLoops(-1, LoopType::Restart);
        }
    } else {
        SetActive(p.twoXLoadingBG, false);
    }
    // The no-thanks button comes late: the first pop takes 1.0 + 0.5 seconds and the pause 2.0, so
    // it starts at 3.5 seconds and has settled at 5.0.
    Sequence s = TweenManager::NewSequence();
    if (p.twoXbutton) s.Append(Pop(p.twoXbutton->transform(), 1.5f, 1.0f, 0.5f));
    s.AppendInterval(2.0f);
    if (p.noThxbutton) s.Append(Pop(p.noThxbutton->transform(), 1.5f, 1.0f, 0.5f));
    s.WithGuard(p.LifeToken()).OnComplete([self] {
        if (auto* q = self.get()) q->bestOfferButtonClicked = false;
    });
}

void OfferSale::UpdateVideoLook() {
    circleSpin_.Kill();
    SetActive(panel_.twoXLoadingBG, !AdManager::rewardedAvailable);
}

void OfferSale::HideSaleButtons() {
    for (auto* button : {panel_.twoXbutton, panel_.noThxbutton}) {
        SetActive(button, false);
        SetScale(button, 0.0f);
    }
}

void OfferSale::TwoX() {
    auto* ads = AdManager::Instance();
    if (!ads) return;  // no video to be had: the plain coins remain
    engine::WeakRef<OfferPanel> self(&panel_);
    ads->ShowRewarded(RewardedTypeName(RewardedTypes::OfferEarnDouble), [self, this](bool success) {
        auto* p = self.get();
        // The flag is tested inside the callback because NoThanks may have paid before the video
        // reported back. A failed video pays nothing and leaves the buttons as they are.
        if (!p || !success || salePaid_) return;
        salePaid_ = true;
        if (auto* events = gameevents::Game()) events->OfferPanelEarnDoubleButtonCompleted();
        HideSaleButtons();
        Credit(2 * p->currentOffer);
        SetText(p->soldPriceTxt, std::to_string(2 * p->currentOffer));
        Delay(*p, 1.0f, [self] {
            if (auto* q = self.get()) q->ProgressControll();
        });
    });
}

void OfferSale::NoThanks() {
    if (salePaid_) return;  // one payment per sale
    salePaid_ = true;
    if (auto* events = gameevents::Game())
        events->SendNoThanksEvent(gameevents::LevelId(panel_.levelManager), NoThanksType::Earn2X);
    HideSaleButtons();
    Credit(panel_.currentOffer);
    engine::WeakRef<OfferPanel> self(&panel_);
    Delay(panel_, 1.0f, [self] {
        if (auto* p = self.get()) p->ProgressControll();
    });
}

void OfferSale::Update(float deltaTime) {
    shineClock_ += deltaTime;
    const float first = 0.5f;
    // The 0.01 leaves a short gap between pulses and keeps the period above zero at speed 0, where
    // the loop below would otherwise never end.
    const float period = panel_.shineEffectSpeed + 0.01f;
    if (!firstShinePlayed_) {
        if (shineClock_ < first) return;
        // The surplus is carried over, so the rhythm does not drift with the frame length: after
        // 0.6 seconds, 0.1 already counts towards the next pulse.
        shineClock_ -= first;
        firstShinePlayed_ = true;
        PlayButtonShines();
    }
    while (shineClock_ >= period) {
        shineClock_ -= period;
        PlayButtonShines();
    }
}

void OfferSale::PlayButtonShines() {
    const float speed = panel_.shineEffectSpeed;
    auto shine = [speed](engine::Button* button, engine::Image* image) {
        if (!button || !image || !button->gameObject()->activeInHierarchy()) return;
        // Stops a pulse still running on this image, which WithTarget below lets it find;
        // otherwise two tweens would write the same alpha.
        TweenManager::KillTarget(image);
        image->SetAlpha(0.0f);
        engine::WeakRef<engine::Image> target(image);
        // One loop rises and one falls, each lasting speed / 2: at 1.5 that is 0.75 seconds up and
        // 0.75 down, done 0.01 before the next pulse is due.
        TweenManager::To([target] { return target ? target->alpha() : 0.0f; },
                         [target](float a) {
                             if (target) target->SetAlpha(a);
                         },
                         1.0f, speed / 2.0f)
            .WithLoops(2, LoopType::Yoyo)
            .WithTarget(image)
            .WithGuard(image->LifeToken());
    };
    shine(panel_.twoXbutton, panel_.twoXButtonShine);
    shine(panel_.chestRoomButton, panel_.chestRoomButtonShine);
}
