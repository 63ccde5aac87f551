/*
 * Connects the offer screen's buttons and outside events to the parts that do the work, and sets
 * the widgets up for each showing. Start subscribes to the offer generator; its announcement goes
 * through SetDatas to the customer cards, which open the screen by calling OnShowPanel. A tap on a
 * button then reaches the cards, the sale or the progress part, and FinishGameplay hands control
 * back to the finish stage. OnHidePanel puts back what a sale changed, so that the next one starts
 * from the same layout.
 */
#include "economy/OfferPanel.h"

#include <string>

#include "ads/AdManager.h"
#include "economy/OfferManager.h"
#include "economy/OfferMotion.h"
#include "game/LevelManager.h"
#include "game/OrderChallenge.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stages/FinishManager.h"

using namespace offermotion;
using PellamSDK::Ads::AdManager;

void OfferPanel::Start() {
    // Runs before the subscription, so the lists are ready when the first announcement draws a
    // comment from them.
    cards_.FillComments();
    Wire();
    engine::WeakRef<OfferPanel> self(this);
    if (offerManager) {
        // Remembers the manager actually subscribed to, since offerManager is a public field and
        // may point elsewhere by the time OnDestroy unsubscribes.
        subscribedOffers_ = offerManager;
        offersHandle_ = offerManager->OnOfferParametersReady.Subscribe(
            [self](const std::vector<int>& o, const std::vector<int>& est, const std::array<int, 4>& limits,
                   int current, int total, int avg, int option) {
                if (auto* p = self.get()) p->SetDatas(o, est, limits, current, total, avg, option);
            });
    }
    readyHandle_ = AdManager::OnRewardedReady.Subscribe([self] {
        if (auto* p = self.get()) p->sale_.UpdateVideoLook();
    });
    readySubscribed_ = true;
}

void OfferPanel::OnDestroy() {
    if (subscribedOffers_) subscribedOffers_->OnOfferParametersReady.Unsubscribe(offersHandle_);
    subscribedOffers_ = nullptr;
    if (readySubscribed_) AdManager::OnRewardedReady.Unsubscribe(readyHandle_);
    readySubscribed_ = false;
}

void OfferPanel::Update() { sale_.Update(engine::Time::deltaTime()); }

void OfferPanel::Wire() {
    // A second subscription would make one tap run its handler twice, which on the next-offer
    // button would skip a customer.
    if (wired_) return;
    wired_ = true;
    engine::WeakRef<OfferPanel> self(this);
    auto on = [self](engine::Button* button, void (OfferPanel::*fn)()) {
        if (!button) return;
        button->onClick.Subscribe([self, fn] {
            if (auto* p = self.get()) (p->*fn)();
        });
    };
    on(acceptBtn, &OfferPanel::OnAcceptBtnClicked);
    on(nextOfferBtn, &OfferPanel::OnNextOfferBtnClicked);
    on(bestOfferBtn, &OfferPanel::OnBestOfferBtnClicked);
    on(twoXbutton, &OfferPanel::TwoXBtnOnClick);
    on(noThxbutton, &OfferPanel::NoThxBtnOnClick);
    on(chestRoomButton, &OfferPanel::OnChestRoomBtnClicked);
    on(sprayProgressClaimBtn, &OfferPanel::OnClaimBtnClicked);
    on(sprayProgressLoseItBtn, &OfferPanel::OnLoseItBtnClicked);
    on(sprayProgressUseItBtn, &OfferPanel::OnUseItBtnClicked);
    on(sprayProgressNoThxUseItBtn, &OfferPanel::OnNotNowBtnClicked);
}

void OfferPanel::SetDatas(const std::vector<int>& newOffers, const std::vector<int>& newEstValues,
                          const std::array<int, 4>& newOfferLimits, int newCurrentOfferCount, int newTotalOfferCount,
                          int newAverage, int newOfferTextFeedbackOption) {
    cards_.SetDatas(newOffers, newEstValues, newOfferLimits, newCurrentOfferCount, newTotalOfferCount, newAverage,
                    newOfferTextFeedbackOption);
}

void OfferPanel::SetValues() { cards_.SetValues(); }
void OfferPanel::CalculateStarsFillAmounts() { orderStars_.CalculateStarsFillAmounts(); }

void OfferPanel::OnNextOfferBtnClicked() { cards_.Next(); }
void OfferPanel::OnAcceptBtnClicked() { sale_.Accept(); }
void OfferPanel::OnBestOfferBtnClicked() { sale_.AcceptBestOffer(); }
void OfferPanel::TwoXBtnOnClick() { sale_.TwoX(); }
void OfferPanel::NoThxBtnOnClick() { sale_.NoThanks(); }
// Pays nothing itself: on a chest-room turn the coins are credited when the button's pop ends, in
// OfferSale::ShowButtonsMethod.
void OfferPanel::OnChestRoomBtnClicked() { OnClickedChestRoomButton.Invoke(); }
void OfferPanel::OnClaimBtnClicked() { sprayProgress_.Claim(); }
void OfferPanel::OnLoseItBtnClicked() { sprayProgress_.LoseIt(); }
void OfferPanel::OnUseItBtnClicked() { sprayProgress_.UseIt(); }
void OfferPanel::OnNotNowBtnClicked() { sprayProgress_.NotNow(); }

void OfferPanel::ShowButtonsMethod() { sale_.ShowButtonsMethod(); }
void OfferPanel::ProgressControll() { sprayProgress_.ProgressControll(); }

void OfferPanel::FinishGameplay() {
    // Both resets run before the finish stage takes over, so whatever it starts next finds this
    // state already put back.
    orderImageCount = 0;
    sprayProgress_.ResetAfterSale();
    if (finishManager) finishManager->PostFinishGameplay();
}

void OfferPanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    // The cards must wait at x = backgroundX, because the slides bring them to 0 from wherever
    // they stand.
    for (auto* card : {offerbackground, soldbackground, orderbackground}) SetX(card, backgroundX);
    sprayProgress_.ShowProgressWidgets(false);
    for (auto* button : {twoXbutton, noThxbutton, chestRoomButton}) {
        SetActive(button, false);
        SetScale(button, 0.0f);
    }
    std::string preview;
    if (levelManager && levelManager->CurrentLevelPreview) preview = levelManager->CurrentLevelPreview->name();
    if (previewImage) previewImage->SetSprite(preview);
    if (orderPreviewImage) orderPreviewImage->SetSprite(preview);

    // The two displays exclude each other: option 1 shows the verdict words, 2 the market
    // estimate, and another value neither.
    SetActive(categorizedFeedbackObject, offerTextFeedbackOption == 1);
    SetActive(estimatedValuesObject, offerTextFeedbackOption == 2);
    if (auto* rt = RectOf(offerPriceTxt)) {
        const engine::Vec4& place =
            offerTextFeedbackOption == 1 ? withCategorizedFeedbackPos : withoutCategorizedFeedbackPos;
        rt->SetAnchoredPosition({place.x, place.y});
        rt->SetSizeDelta({place.z, place.w});
    }

    // Just one card starts here; on an order, the order card brings in the offer card itself once
    // it has played.
    if (OrderChallenge::accepted) orderStars_.PlayOrderCard();
    else cards_.ShowOfferCard();
}

void OfferPanel::OnHidePanel() {
    BaseUIPanel::OnHidePanel();
    isShown = false;
    // A sale that ended in the chest room never reached FinishGameplay.
    orderImageCount = 0;
    // Undoes the button swap that SetValues makes at the last customer.
    SetActive(bestOfferBtn, false);
    // Zero marks the price as not drawn yet, so AcceptBestOffer cannot sell at the last sale's
    // price.
    bestOfferPrice = 0;
    SetActive(nextOfferBtn, true);
    if (sprayUnlockedTxt) sprayUnlockedTxt->SetEnabled(false);
    // The earned can goes with its label: left on, it stood over the next sale's sold card.
    if (sprayImageToGive) sprayImageToGive->SetEnabled(false);
    for (auto* card : {offerbackground, soldbackground, orderbackground}) {
        StopCard(card);  // a slide still under way would bring the card back
        SetX(card, backgroundX);
    }
    sprayProgress_.ShowProgressWidgets(false);
    for (auto* button : {twoXbutton, noThxbutton, chestRoomButton}) {
        SetActive(button, false);
        SetScale(button, 0.0f);
    }
    // With the list empty, a late SetValues fails its index check and returns before it can open
    // the screen again.
    offers.clear();
    estValues.clear();
    for (auto* shine : {offerShine, soldShine, orderShine}) RestShine(shine);
}
