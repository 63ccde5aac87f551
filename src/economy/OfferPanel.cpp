#include "economy/OfferPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdManager.h"
#include "ads/RewardedTypes.h"
#include "economy/OfferManager.h"
#include "economy/SprayCanStore.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelAsset.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stages/FinishManager.h"
#include "stages/SprayCan.h"
#include "game/OrderChallenge.h"

using engine::Ease;
using engine::LoopType;
using engine::Random;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::Vec2;
using engine::Vec3;
using PellamSDK::Ads::AdManager;

namespace {

constexpr float kShineRestAlpha = 75.0f / 255.0f;
constexpr int kUiLayer = 5;

const engine::Color kBadColor{1.0f, 0.45f, 0.23f, 0.78f};
const engine::Color kAverageColor{1.0f, 0.84f, 0.23f, 0.78f};
const engine::Color kGoodColor{0.76f, 1.0f, 0.23f, 0.78f};

// Rounds half to even, as the percentage labels do.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

engine::RectTransform* RectOf(engine::Component* c) {
    return c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

void SetX(engine::Component* card, float x) {
    if (auto* rt = RectOf(card)) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

// Slides a card to x; its tweens can be stopped through the card's rect.
Tween SlideX(engine::Component* card, float x, float duration) {
    auto* rt = RectOf(card);
    if (!rt) return TweenManager::DelayedCall(duration, [] {});
    engine::WeakRef<engine::RectTransform> target(rt);
    return TweenManager::To([target] { return target ? target->anchoredPosition().x : 0.0f; },
                            [target](float v) {
                                if (target) target->SetAnchoredPosition({v, target->anchoredPosition().y});
                            },
                            x, duration)
        .WithTarget(rt)
        .WithGuard(rt->LifeToken());
}

void StopCard(engine::Component* card) {
    if (auto* rt = RectOf(card)) TweenManager::KillTarget(rt);
}

Tween FillTo(engine::Image* image, float fill, float duration) {
    engine::WeakRef<engine::Image> target(image);
    return TweenManager::To([target] { return target ? target->fillAmount() : 0.0f; },
                            [target](float v) {
                                if (target) target->SetFillAmount(v);
                            },
                            fill, duration)
        .WithEase(Ease::Linear)
        .WithTarget(image)
        .WithGuard(image->LifeToken());
}

// A shine that pulses for ever: alpha up to 1 and back.
void Pulse(engine::Image* shine) {
    if (!shine) return;
    engine::WeakRef<engine::Image> target(shine);
    TweenManager::To([target] { return target ? target->alpha() : 0.0f; },
                     [target](float a) {
                         if (target) target->SetAlpha(a);
                     },
                     1.0f, 0.8f)
        .WithEase(Ease::Linear)
        .WithLoops(-1, LoopType::Yoyo)
        .WithTarget(shine)
        .WithGuard(shine->LifeToken());
}

void RestShine(engine::Image* shine) {
    if (!shine) return;
    TweenManager::KillTarget(shine);
    shine->SetAlpha(kShineRestAlpha);
}

void SetScale(engine::Component* c, float s) {
    if (c) c->transform().SetLocalScale(Vec3(s));
}

void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

// Grows to `peak` and settles back at 1.
Sequence Pop(engine::Transform& t, float peak, float up, float down) {
    Sequence s = TweenManager::NewSequence();
    s.Append(engine::ScaleTo(t, peak, up)).Append(engine::ScaleTo(t, 1.0f, down));
    return s;
}

void SetLayerRecursively(engine::GameObject* o, int layer) {
    o->SetLayer(layer);
    auto& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(t.GetChild(i)->gameObject(), layer);
}

void MovePieceAway(LevelManager* levels) {
    if (!levels) return;
    if (auto* piece = levels->CurrentLevelInstance.levelAsset.get()) {
        auto& t = piece->transform();
        t.SetPosition(t.position() + Vec3(500.0f));
    }
}

}  // namespace

GameData* OfferPanel::Data() {
    if (gameData) return gameData;
    auto* game = GameManager::Instance();
    return game ? game->gameData : nullptr;
}

FinishManager* OfferPanel::Finish() {
    if (finishManager) return finishManager;
    auto* game = GameManager::Instance();
    return game ? game->finishManager : nullptr;
}

Tween OfferPanel::Delay(float seconds, std::function<void()> fn) {
    return TweenManager::DelayedCall(seconds, std::move(fn)).WithGuard(LifeToken());
}

void OfferPanel::Credit(int coins) {
    if (auto* data = Data()) data->Earn(coins);
}

void OfferPanel::Start() {
    FillComments();
    Wire();
    if (!offerManager) {
        if (auto* game = GameManager::Instance()) offerManager = game->offerManager;
    }
    if (!levelManager) {
        if (auto* game = GameManager::Instance()) levelManager = game->levelManager;
    }
    engine::WeakRef<OfferPanel> self(this);
    if (offerManager) {
        subscribedOffers_ = offerManager;
        offersHandle_ = offerManager->OnOfferParametersReady.Subscribe(
            [self](const std::vector<int>& o, const std::vector<int>& est, const std::array<int, 4>& limits,
                   int current, int total, int avg, int option) {
                if (auto* p = self.get()) p->SetDatas(o, est, limits, current, total, avg, option);
            });
    }
    readyHandle_ = AdManager::OnRewardedReady.Subscribe([self] {
        if (auto* p = self.get()) p->UpdateVideoLook();
    });
    readySubscribed_ = true;
}

void OfferPanel::OnDestroy() {
    if (subscribedOffers_) subscribedOffers_->OnOfferParametersReady.Unsubscribe(offersHandle_);
    subscribedOffers_ = nullptr;
    if (readySubscribed_) AdManager::OnRewardedReady.Unsubscribe(readyHandle_);
    readySubscribed_ = false;
}

void OfferPanel::Update() {
    // The double and chest-room buttons shine now and then while they are up.
    shineClock_ += engine::Time::deltaTime();
    const float first = 0.5f;
    const float period = shineEffectSpeed + 0.01f;
    if (!firstShinePlayed_) {
        if (shineClock_ < first) return;
        shineClock_ -= first;
        firstShinePlayed_ = true;
        PlayButtonShines();
    }
    while (shineClock_ >= period) {
        shineClock_ -= period;
        PlayButtonShines();
    }
}

void OfferPanel::PlayButtonShines() {
    auto shine = [this](engine::Button* button, engine::Image* image) {
        if (!button || !image || !button->gameObject()->activeInHierarchy()) return;
        TweenManager::KillTarget(image);
        image->SetAlpha(0.0f);
        engine::WeakRef<engine::Image> target(image);
        TweenManager::To([target] { return target ? target->alpha() : 0.0f; },
                         [target](float a) {
                             if (target) target->SetAlpha(a);
                         },
                         1.0f, shineEffectSpeed / 2.0f)
            .WithLoops(2, LoopType::Yoyo)
            .WithTarget(image)
            .WithGuard(image->LifeToken());
    };
    shine(twoXbutton, twoXButtonShine);
    shine(chestRoomButton, chestRoomButtonShine);
}

void OfferPanel::FillComments() {
    if (lowComments.empty())
        lowComments = {"It's OK", "Not Bad", "Could be better", "Unexpected but ok", "Is this finished :)",
                       "You're improving", "Seems alright", "It's Fine", "Let me have it", "Will you do more?",
                       "Is it a deal?", "One more time until perfect", "I knew you could do it", "Keep it up",
                       "Nice going"};
    if (midComments.empty())
        midComments = {"Good Job", "Good but not Perfect", "Nice", "Fine Piece", "I want it", "Sweet!",
                       "You're great", "Satisfying Art", "Give it to me, Now!", "Wonderful", "Outstanding Work",
                       "Awesome", "Exactly what I was looking for", "I'm impressed", "Classic"};
    if (highComments.empty())
        highComments = {"Amazing", "Love it", "Perfect", "What a Masterpiece!", "Best Art Piece i've seen!",
                        "Are you Varnello?", "How did you do it?", "Priceless!", "You must be the next Ostrelli!",
                        "It must be mine!", "Flawless Art", "You are the best!", "How did you do it?",
                        "Out of this world", "Nothing is better"};
}

void OfferPanel::Wire() {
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
    offers = newOffers;
    estValues = newEstValues;
    offerLimits = newOfferLimits;
    currentOfferCount = newCurrentOfferCount;
    totalOfferCount = newTotalOfferCount;
    average = newAverage;
    offerTextFeedbackOption = newOfferTextFeedbackOption;
    if (offers.empty()) return;
    if (FirebaseController::ShowWorstOfferFirst) {
        auto worst = std::min_element(offers.begin(), offers.end());  // the first occurrence
        std::iter_swap(offers.begin(), worst);
    }
    if (offerTextFeedbackOption == 2 && estValues.size() >= 2)
        SetText(estimatedOfferValueTxt, "Market Price\n" + std::to_string(estValues[0]) + " - " +
                                            std::to_string(estValues[1]));
    SetValues();
}

void OfferPanel::SetValues() {
    if (currentOfferCount < 0 || currentOfferCount >= static_cast<int>(offers.size())) return;
    currentOffer = offers[currentOfferCount];

    // A customer other than the one before (a single picture can only repeat).
    const int pictures = static_cast<int>(clients.size());
    int picked = 0;
    if (pictures > 1) {
        do {
            picked = Random::Range(0, pictures);
        } while (picked == previouslyPickedClientIndex);
    }
    pickedClientImageIndex = picked;
    previouslyPickedClientIndex = picked;
    if (offerClient) {
        if (OrderChallenge::accepted && orderImageCount == 0) {
            offerClient->SetSprite(orderClientImage);
            ++orderImageCount;
        } else if (pictures > 0) {
            offerClient->SetSprite(clients[picked]);
        }
    }

    const auto& l = offerLimits;
    const std::vector<std::string>* comments = nullptr;
    std::string verdict;
    engine::Color colour = engine::Color::White();
    if (currentOffer >= l[0] && currentOffer < l[1]) {
        verdict = "Bad";
        colour = kBadColor;
        comments = &lowComments;
    } else if (currentOffer >= l[1] && currentOffer < l[2]) {
        verdict = "Average";
        colour = kAverageColor;
        comments = &midComments;
    } else if (currentOffer >= l[2] && currentOffer < l[3]) {
        verdict = "Good";
        colour = kGoodColor;
        comments = &highComments;
    }
    if (offerTextFeedbackOption != 1) {
        verdict.clear();
        colour = engine::Color::White();
    }
    if (offerPriceFeedbackTxt) {
        offerPriceFeedbackTxt->SetText(verdict);
        offerPriceFeedbackTxt->SetColor(colour);
    }
    if (comments && !comments->empty())
        SetText(clientComment, (*comments)[Random::Range(0, static_cast<int>(comments->size()))]);

    SetText(pagination, "CLIENT " + std::to_string(currentOfferCount + 1) + "/" + std::to_string(totalOfferCount));
    SetText(offerPriceTxt, std::to_string(currentOffer));

    if (currentOfferCount + 1 == totalOfferCount) {
        SetActive(nextOfferBtn, false);
        SetActive(bestOfferBtn, true);
    }

    if (!isShown) {
        engine::Log::Info("SHOW OFFER PANEL");
        OnShowPanel();
        isShown = true;
    }
}

void OfferPanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    for (auto* card : {offerbackground, soldbackground, orderbackground}) SetX(card, backgroundX);
    ShowProgressWidgets(false);
    for (auto* button : {twoXbutton, noThxbutton, chestRoomButton}) {
        SetActive(button, false);
        SetScale(button, 0.0f);
    }
    std::string preview;
    if (levelManager && levelManager->CurrentLevelPreview) preview = levelManager->CurrentLevelPreview->name();
    if (previewImage) previewImage->SetSprite(preview);
    if (orderPreviewImage) orderPreviewImage->SetSprite(preview);

    SetActive(categorizedFeedbackObject, offerTextFeedbackOption == 1);
    SetActive(estimatedValuesObject, offerTextFeedbackOption == 2);
    if (auto* rt = RectOf(offerPriceTxt)) {
        const engine::Vec4& place =
            offerTextFeedbackOption == 1 ? withCategorizedFeedbackPos : withoutCategorizedFeedbackPos;
        rt->SetAnchoredPosition({place.x, place.y});
        rt->SetSizeDelta({place.z, place.w});
    }

    if (OrderChallenge::accepted)
        PlayOrderCard();
    else
        ShowOfferCard();
}

void OfferPanel::ShowOfferCard() {
    engine::WeakRef<OfferPanel> self(this);
    SlideX(offerbackground, 0.0f, 1.0f).OnComplete([self] {
        if (auto* p = self.get()) p->AfterOfferCardIn();
    });
}

void OfferPanel::AfterOfferCardIn() {
    if (!isShown) return;  // the screen closed while the card came in
    MovePieceAway(levelManager);
    Pulse(offerShine);
}

void OfferPanel::PlayOrderCard() {
    if (orderSimilarityBarFillImage) orderSimilarityBarFillImage->SetFillAmount(0.0f);
    SetText(orderSimilarityBarPercentageTxt, "0%");
    orderInterval = Random::Range(0.75f, 1.0f);
    const float share = std::clamp(orderInterval, 0.0f, 1.0f);
    orderOffer = static_cast<int>(
        static_cast<float>(FirebaseController::OfferMinValue) +
        static_cast<float>(FirebaseController::OfferMaxValue - FirebaseController::OfferMinValue) * share);
    for (auto [parent, fill] : {std::pair{star1Parent, star1FillImage}, std::pair{star2Parent, star2FillImage},
                                std::pair{star3Parent, star3FillImage}}) {
        if (fill) fill->SetFillAmount(0.0f);
        if (parent) parent->transform().SetLocalScale(Vec3(1.0f));
    }
    CalculateStarsFillAmounts();
    engine::Log::Info("star1TargetFill = " + std::to_string(star1TargetFill));
    engine::Log::Info("star2TargetFill = " + std::to_string(star2TargetFill));
    engine::Log::Info("star3TargetFill = " + std::to_string(star3TargetFill));
    SetText(orderPriceTxt, std::to_string(orderOffer));

    engine::WeakRef<OfferPanel> self(this);
    SlideX(orderbackground, 0.0f, 1.0f).OnComplete([self] {
        auto* p = self.get();
        if (!p) return;
        Pulse(p->orderShine);
        if (p->orderInterval >= 0.95f) p->orderInterval = 1.0f;
        // The similarity bar, its label following it.
        auto shown = [self] {
            auto* q = self.get();
            if (!q || !q->orderSimilarityBarFillImage) return;
            SetText(q->orderSimilarityBarPercentageTxt,
                    std::to_string(RoundEven(q->orderSimilarityBarFillImage->fillAmount() * 100.0)) + "%");
        };
        Sequence s = TweenManager::NewSequence();
        if (p->orderSimilarityBarFillImage)
            s.Append(FillTo(p->orderSimilarityBarFillImage, p->orderInterval, 2.0f).OnUpdate(shown).OnComplete(shown));
        else
            s.AppendInterval(2.0f);
        const std::array<std::pair<engine::GameObject*, engine::Image*>, 3> stars{
            std::pair{p->star1Parent, p->star1FillImage}, std::pair{p->star2Parent, p->star2FillImage},
            std::pair{p->star3Parent, p->star3FillImage}};
        const std::array<float, 3> targets{p->star1TargetFill, p->star2TargetFill, p->star3TargetFill};
        for (int i = 0; i < 3; ++i) {
            auto [parent, fill] = stars[i];
            if (fill)
                s.Append(FillTo(fill, targets[i], 1.0f));
            else
                s.AppendInterval(1.0f);
            if (parent) {
                engine::WeakRef<engine::GameObject> popTarget(parent);
                s.AppendCallback([popTarget] {
                    if (auto* o = popTarget.get()) Pop(o->transform(), 1.3f, 0.2f, 0.2f);
                });
            }
        }
        s.AppendInterval(1.0f);
        s.AppendCallback([self] {
            auto* q = self.get();
            if (!q || !q->isShown) return;
            SlideX(q->orderbackground, -q->backgroundX, 1.0f).OnComplete([self] {
                if (auto* r = self.get()) r->ShowOfferCard();
            });
        });
        s.WithGuard(p->LifeToken());
    });
}

void OfferPanel::CalculateStarsFillAmounts() {
    // orderInterval x 3 to one decimal (half to even), in tenths.
    const int tenths = RoundEven(static_cast<double>(orderInterval) * 30.0);
    const int whole = tenths / 10;
    const float tenth = static_cast<float>(tenths % 10) / 10.0f;
    if (orderInterval >= 0.95f || (whole == 3 && tenths % 10 == 0)) {
        star1TargetFill = star2TargetFill = star3TargetFill = 1.0f;
        return;
    }
    switch (whole % 3) {
        case 2:
            star1TargetFill = 1.0f;
            star2TargetFill = 1.0f;
            star3TargetFill = tenth;
            break;
        case 1:
            star1TargetFill = 1.0f;
            star2TargetFill = tenth;
            star3TargetFill = 0.0f;
            break;
        default:
            star1TargetFill = tenth;
            star2TargetFill = 0.0f;
            star3TargetFill = 0.0f;
            break;
    }
}

void OfferPanel::OnNextOfferBtnClicked() {
    engine::Log::Info("SendOfferEvent Next " + std::to_string(currentOfferCount + 1) + " Reject");
    if (currentOfferCount + 1 >= totalOfferCount) return;  // the last customer has no next one
    ++currentOfferCount;
    SetValues();
}

void OfferPanel::OnAcceptBtnClicked() {
    engine::Log::Info("SendOfferEvent Accept " + std::to_string(currentOfferCount + 1) + "ACCEPT ");
    StopCard(offerbackground);
    SetX(offerbackground, backgroundX);
    SetText(soldPriceTxt, std::to_string(currentOffer));
    if (soldClient && pickedClientImageIndex >= 0 && pickedClientImageIndex < static_cast<int>(clients.size()))
        soldClient->SetSprite(clients[pickedClientImageIndex]);
    engine::WeakRef<OfferPanel> self(this);
    SlideX(soldbackground, 0.0f, 0.5f).OnComplete([self] {
        if (auto* p = self.get()) Pulse(p->soldShine);
    });
    ShowButtonsMethod();
}

void OfferPanel::OnBestOfferBtnClicked() {
    bestOfferButtonClicked = true;
    int best = 0;
    for (int offer : offers) best = std::max(best, offer);
    currentOffer = best + Random::Range(100, 150);
    OnAcceptBtnClicked();
}

void OfferPanel::ShowButtonsMethod() {
    salePaid_ = false;
    GameData* data = Data();
    const int k = data ? data->levelCountForChestRoom : 3;
    const int m = k < 1 ? 3 : k;
    const int played = data ? data->GeneralLevelCount : 0;
    engine::WeakRef<OfferPanel> self(this);
    if (played % m == k - 1) {
        SetActive(chestRoomButton, true);
        SetScale(chestRoomButton, 0.0f);
        chestState = true;
        const int coins = currentOffer;
        Sequence pop = TweenManager::NewSequence();
        if (chestRoomButton)
            pop.Append(Pop(chestRoomButton->transform(), 1.2f, 0.8f, 0.5f));
        else
            pop.AppendInterval(1.3f);
        pop.WithGuard(LifeToken()).OnComplete([self, coins] {
            auto* p = self.get();
            if (!p) return;
            p->Credit(coins);
            p->chestState = false;
            p->bestOfferButtonClicked = false;
        });
        return;
    }

    for (auto* button : {twoXbutton, noThxbutton}) {
        SetActive(button, true);
        SetScale(button, 0.0f);
    }
    SetActive(twoXVideoIcon, false);
    circleSpin_.Kill();
    if (!AdManager::rewardedAvailable) {
        SetActive(twoXLoadingBG, true);
        if (twoXLoadingCircle) {
            twoXLoadingCircle->transform().SetLocalEulerAngles(Vec3(0.0f));
            circleSpin_ = engine::LocalRotateTo(twoXLoadingCircle->transform(), Vec3(0.0f, 0.0f, -360.0f), 2.0f,
                                                engine::RotateMode::FullAngle)
                              .WithEase(Ease::Linear)
                              .WithLoops(-1, LoopType::Restart);
        }
    } else {
        SetActive(twoXLoadingBG, false);
    }
    Sequence s = TweenManager::NewSequence();
    if (twoXbutton) s.Append(Pop(twoXbutton->transform(), 1.5f, 1.0f, 0.5f));
    s.AppendInterval(2.0f);
    if (noThxbutton) s.Append(Pop(noThxbutton->transform(), 1.5f, 1.0f, 0.5f));
    s.WithGuard(LifeToken()).OnComplete([self] {
        if (auto* p = self.get()) p->bestOfferButtonClicked = false;
    });
}

void OfferPanel::UpdateVideoLook() {
    circleSpin_.Kill();
    SetActive(twoXLoadingBG, !AdManager::rewardedAvailable);
}

void OfferPanel::HideSaleButtons() {
    for (auto* button : {twoXbutton, noThxbutton}) {
        SetActive(button, false);
        SetScale(button, 0.0f);
    }
}

void OfferPanel::TwoXBtnOnClick() {
    auto* ads = AdManager::Instance();
    if (!ads) return;  // no video to be had: the plain coins remain
    engine::WeakRef<OfferPanel> self(this);
    ads->ShowRewarded(RewardedTypeName(RewardedTypes::OfferEarnDouble), [self](bool success) {
        auto* p = self.get();
        if (!p || !success || p->salePaid_) return;
        p->salePaid_ = true;
        p->HideSaleButtons();
        p->Credit(2 * p->currentOffer);
        SetText(p->soldPriceTxt, std::to_string(2 * p->currentOffer));
        p->Delay(1.0f, [self] {
            if (auto* q = self.get()) q->ProgressControll();
        });
    });
}

void OfferPanel::NoThxBtnOnClick() {
    if (salePaid_) return;  // one payment per sale
    salePaid_ = true;
    HideSaleButtons();
    Credit(currentOffer);
    engine::WeakRef<OfferPanel> self(this);
    Delay(1.0f, [self] {
        if (auto* p = self.get()) p->ProgressControll();
    });
}

void OfferPanel::OnChestRoomBtnClicked() { OnClickedChestRoomButton.Invoke(); }

void OfferPanel::ShowProgressWidgets(bool on) {
    SetActive(progressBarBackground, on);
    SetActive(sprayProgressPercentageTxt, on);
    SetActive(sprayImageBackground, on);
}

void OfferPanel::ProgressControll() {
    GameData* data = Data();
    engine::WeakRef<OfferPanel> self(this);
    const int increment = FirebaseController::ProgressIncrementationPercentage;
    if (!data || data->sprayIndexInProgress == -1 || increment == 0) {
        ShowProgressWidgets(false);
        Delay(2.0f, [self] {
            if (auto* p = self.get()) p->FinishGameplay();
        });
        return;
    }
    if (resetFillAmount) {
        if (progressBarFillImage) progressBarFillImage->SetFillAmount(0.0f);
        data->progressCurrentPercentage = 0;
        if (sprayImageToGive) sprayImageToGive->SetEnabled(false);
        resetFillAmount = false;
    }
    if (progressBarFillImage) progressBarFillImage->SetFillAmount(data->progressCurrentPercentage / 100.0f);
    data->progressCurrentPercentage += increment;

    Delay(1.0f, [self] {
        auto* p = self.get();
        GameData* d = p ? p->Data() : nullptr;
        if (!d) return;
        const int index = d->sprayIndexInProgress;
        std::string sprite;
        if (p->store) {
            sprite = p->store->GetProgressSpraySprite(index);
        } else if (index >= 0 && index < static_cast<int>(d->sprayCanData.size())) {
            sprite = d->sprayCanData[index].storeSprite;
        }
        if (p->sprayImageItself) p->sprayImageItself->SetSprite(sprite);
        if (p->sprayImageItselfBG) p->sprayImageItselfBG->SetSprite(sprite);
        p->ShowProgressWidgets(true);
        const bool full = d->progressCurrentPercentage >= 100;
        const float target = full ? 1.0f : d->progressCurrentPercentage / 100.0f;
        auto follow = [self] {
            auto* q = self.get();
            if (!q || !q->progressBarFillImage) return;
            const float fill = q->progressBarFillImage->fillAmount();
            SetText(q->sprayProgressPercentageTxt, std::to_string(RoundEven(fill * 100.0)) + "%");
            if (q->sprayImageItself) q->sprayImageItself->SetFillAmount(fill);
        };
        Tween fill = p->progressBarFillImage ? FillTo(p->progressBarFillImage, target, 1.0f)
                                             : TweenManager::DelayedCall(1.0f, [] {});
        fill.OnUpdate(follow).OnComplete([self, full, follow] {
            auto* q = self.get();
            if (!q) return;
            follow();
            if (full) {
                if (q->sprayImageItself) q->sprayImageItself->SetFillAmount(1.0f);
                q->Delay(0.3f, [self] {
                    if (auto* r = self.get()) r->ShowEarnedSprayCan();
                });
            } else {
                q->Delay(1.5f, [self] {
                    if (auto* r = self.get()) r->FinishGameplay();
                });
            }
        });
    });
}

void OfferPanel::ShowEarnedSprayCan() {
    resetFillAmount = true;
    ShowProgressWidgets(false);
    if (sprayUnlockedParticleSystem) {
        sprayUnlockedParticleSystem->transform().SetPosition({0.0f, 1.0f, -0.7f});
        sprayUnlockedParticleSystem->Play();
    }
    MovePieceAway(levelManager);

    GameData* data = Data();
    const int index = data ? data->sprayIndexInProgress : -1;
    if (FirebaseController::IsUnlockedSpray3D == 1 && data && sprayImageToGive && index >= 0 &&
        index < static_cast<int>(data->sprayCanData.size()) && data->sprayCanData[index].model) {
        engine::Scene* scene = gameObject()->scene();
        engine::GameObject* model = scene ? engine::Instantiate(data->sprayCanData[index].model, *scene) : nullptr;
        if (model) {
            // Only the picture of the can: it does not spray.
            for (auto* can : model->GetComponentsInChildren<SprayCan>(true)) can->SetEnabled(false);
            model->SetActive(false);
            auto& t = model->transform();
            t.SetParent(&sprayImageToGive->transform(), false);
            t.SetLocalEulerAngles(Vec3(0.0f));
            t.SetLocalScale(Vec3(400.0f));
            t.SetLocalPosition({0.0f, -250.0f, -500.0f});
            if (t.childCount() > 0) t.GetChild(0)->SetLocalPosition(Vec3(0.0f));
            SetLayerRecursively(model, kUiLayer);
            engine::LocalMoveYTo(t, -250.0f + 50.0f, 1.0f).WithEase(Ease::InSine).WithLoops(-1, LoopType::Yoyo);
            engine::LocalRotateTo(t, Vec3(0.0f, 360.0f, 0.0f), 4.0f, engine::RotateMode::FullAngle)
                .WithEase(Ease::Linear)
                .WithLoops(-1, LoopType::Restart);
            unlocked3Dspray = model;
        }
    }
    engine::WeakRef<OfferPanel> self(this);
    SlideX(soldbackground, backgroundX, 0.5f).OnComplete([self] {
        if (auto* p = self.get()) p->PresentEarnedSprayCan();
    });
}

void OfferPanel::PresentEarnedSprayCan() {
    std::string sprite = sprayImageItself ? sprayImageItself->sprite() : std::string();
    if (sprayImageToGive) {
        SetScale(sprayImageToGive, 0.0f);
        sprayImageToGive->SetSprite(sprite);
        sprayImageToGive->SetEnabled(true);
    }
    if (sprayUnlockedTxt) sprayUnlockedTxt->SetEnabled(true);
    if (FirebaseController::IsUnlockedSpray3D == 1 && unlocked3Dspray) {
        unlocked3Dspray->SetActive(true);
        if (sprayImageToGive) sprayImageToGive->SetEnabled(false);  // the model stands in for the picture
    }
    if (sprayImageToGive) engine::ScaleTo(sprayImageToGive->transform(), 1.0f, 0.5f);
    for (auto* button : {sprayProgressClaimBtn, sprayProgressLoseItBtn}) {
        SetActive(button, true);
        SetScale(button, 0.0f);
    }
    Sequence s = TweenManager::NewSequence();
    if (sprayProgressClaimBtn) s.Append(Pop(sprayProgressClaimBtn->transform(), 1.5f, 1.0f, 0.5f));
    s.AppendInterval(2.0f);
    if (sprayProgressLoseItBtn) s.Append(Pop(sprayProgressLoseItBtn->transform(), 1.5f, 1.0f, 0.5f));
    s.WithGuard(LifeToken());
}

void OfferPanel::OnClaimBtnClicked() {
    if (sprayUnlockedParticleSystem) sprayUnlockedParticleSystem->Stop();
    SetActive(sprayProgressClaimBtn, false);
    SetActive(sprayProgressLoseItBtn, false);
    GameData* data = Data();
    const int index = data ? data->sprayIndexInProgress : -1;
    if (store) {
        store->OnTakeSprayCanWithoutForcingUsing(index, false);
    } else if (data && index >= 0 && index < static_cast<int>(data->sprayCanData.size())) {
        data->sprayCanData[index].isUnlocked = true;
    }
    for (auto* button : {sprayProgressUseItBtn, sprayProgressNoThxUseItBtn}) {
        SetActive(button, true);
        SetScale(button, 1.0f);
    }
    setProgress = true;
}

void OfferPanel::OnUseItBtnClicked() {
    GameData* data = Data();
    const int index = data ? data->sprayIndexInProgress : -1;
    if (store) {
        store->OnTakeSprayCanWithoutForcingUsing(index, true);
    } else if (data && index >= 0 && index < static_cast<int>(data->sprayCanData.size())) {
        data->sprayCanData[index].isUnlocked = true;
        data->SetSelectedSprayCanIndex(index, true);
    }
    SetActive(sprayProgressUseItBtn, false);
    SetActive(sprayProgressNoThxUseItBtn, false);
    FinishGameplay();
}

void OfferPanel::OnNotNowBtnClicked() {
    SetActive(sprayProgressUseItBtn, false);
    SetActive(sprayProgressNoThxUseItBtn, false);
    FinishGameplay();
}

void OfferPanel::OnLoseItBtnClicked() {
    if (sprayUnlockedParticleSystem) sprayUnlockedParticleSystem->Stop();
    SetActive(sprayProgressClaimBtn, false);
    SetActive(sprayProgressLoseItBtn, false);
    FinishGameplay();
}

void OfferPanel::FinishGameplay() {
    orderImageCount = 0;
    if (setProgress) {
        if (GameData* data = Data()) {
            data->progressCurrentPercentage = 0;
            data->sprayIndexInProgress = -999;
        }
        setProgress = false;
    }
    if (unlocked3Dspray) {
        engine::Destroy(unlocked3Dspray);
        unlocked3Dspray = nullptr;
    }
    if (auto* finish = Finish()) finish->PostFinishGameplay();
}

void OfferPanel::OnHidePanel() {
    BaseUIPanel::OnHidePanel();
    isShown = false;
    // A sale that ended in the chest room never reached FinishGameplay.
    orderImageCount = 0;
    SetActive(bestOfferBtn, false);
    SetActive(nextOfferBtn, true);
    if (sprayUnlockedTxt) sprayUnlockedTxt->SetEnabled(false);
    for (auto* card : {offerbackground, soldbackground, orderbackground}) {
        StopCard(card);  // a slide still under way would bring the card back
        SetX(card, backgroundX);
    }
    ShowProgressWidgets(false);
    for (auto* button : {twoXbutton, noThxbutton, chestRoomButton}) {
        SetActive(button, false);
        SetScale(button, 0.0f);
    }
    offers.clear();
    estValues.clear();
    for (auto* shine : {offerShine, soldShine, orderShine}) RestShine(shine);
}
