#include "app/OfferSceneParts.h"

#include <string>

#include "ads/AdManager.h"
#include "economy/OfferManager.h"
#include "economy/OfferPanel.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"
#include "app/UiWidgets.h"
#include "game/GamePictures.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Text;
using engine::Vec2;

namespace {

const Color kCard{0.99f, 0.94f, 0.84f, 0.97f};
const Color kAccent{0.93f, 0.36f, 0.22f, 1.0f};
const Color kBarBack{0.35f, 0.24f, 0.14f, 1.0f};
const Color kStar{1.0f, 0.82f, 0.20f, 1.0f};

using uiwidgets::Box;
using uiwidgets::Centred;
using uiwidgets::kButton;
using uiwidgets::kInk;
using uiwidgets::Picture;


Text* Label(Scene& scene, RectTransform* parent, const std::string& name, Vec2 at, Vec2 size,
            const std::string& text, int fontSize, Color c = kInk) {
    return uiwidgets::TextOn(Centred(scene, name, parent, at, size)->gameObject(), text, fontSize, c);
}

Button* MakeButton(Scene& scene, const std::string& name, RectTransform* parent, Vec2 at, Vec2 size,
                   const std::string& text, int fontSize = 56) {
    return uiwidgets::MakeButton(scene, name, parent, {0.5f, 0.5f}, at, size, text, fontSize);
}

Image* Filled(Scene& scene, const std::string& name, RectTransform* parent, Vec2 at, Vec2 size, Color c,
              engine::FillMethod method) {
    auto* image = Picture(Centred(scene, name, parent, at, size)->gameObject(), c);
    image->SetType(engine::ImageType::Filled);
    image->SetFillMethod(method);
    image->SetFillAmount(0.0f);
    return image;
}

Image* Shine(Scene& scene, RectTransform* parent) {
    auto* rt = RectTransform::CreateObject(scene, "Shine", parent);
    rt->StretchToParent();
    auto* image = Picture(rt->gameObject(), Color::White());
    image->SetAlpha(75.0f / 255.0f);
    return image;
}

RectTransform* RectOf(engine::Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }

}  // namespace

void BuildOfferSceneParts(Scene& scene, const GameServices& /*services*/) {
    auto* ui = scene.FindObjectOfType<UIManager>(true);
    OfferPanel* panel = scene.FindObjectOfType<OfferPanel>(true);
    if (!panel) {
        // A canvas without an offer panel gets one that fills it.
        auto* canvas = scene.FindObjectOfType<engine::Canvas>(true);
        if (!canvas) return;
        auto* rt = RectTransform::CreateObject(scene, "OfferPanel", RectOf(canvas));
        rt->StretchToParent();
        auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
        panel = rt->gameObject()->AddComponent<OfferPanel>();
        panel->canvasGroup = group;
    }
    if (ui) ui->offerPanel = panel;
    auto* game = scene.FindObjectOfType<GameManager>(true);
    if (game) {
        panel->offerManager = game->offerManager;
        panel->finishManager = game->finishManager;
        panel->levelManager = game->levelManager;
        panel->gameData = game->gameData;
    }

    // The game's way to rewarded videos (until the ad service answers, none is available).
    if (!scene.FindObjectOfType<PellamSDK::Ads::AdManager>(true))
        scene.CreateObject("AdManager")->AddComponent<PellamSDK::Ads::AdManager>();

    auto* root = RectOf(panel);
    panel->clients = GamePictures::Clients();
    panel->withCategorizedFeedbackPos = {0.0f, -120.0f, 420.0f, 130.0f};
    panel->withoutCategorizedFeedbackPos = {0.0f, -180.0f, 520.0f, 150.0f};

    // The offer card: one customer with a price, a verdict and a comment.
    auto* offerCard = Centred(scene, "OfferCard", root, {0.0f, 160.0f}, {900.0f, 1200.0f});
    panel->offerbackground = Picture(offerCard->gameObject(), kCard);
    panel->offerShine = Shine(scene, offerCard);
    panel->pagination = Label(scene, offerCard, "Pagination", {0.0f, 540.0f}, {600.0f, 90.0f}, "CLIENT 1/3", 60);
    panel->offerClient =
        Picture(Centred(scene, "Client", offerCard, {-220.0f, 300.0f}, {300.0f, 300.0f})->gameObject(), Color::White(),
                panel->clients.front());
    panel->previewImage =
        Picture(Centred(scene, "Preview", offerCard, {220.0f, 300.0f}, {300.0f, 300.0f})->gameObject(), Color::White());
    panel->clientComment = Label(scene, offerCard, "Comment", {0.0f, 80.0f}, {820.0f, 110.0f}, "", 52);
    panel->offerPriceTxt = Label(scene, offerCard, "Price", {0.0f, -120.0f}, {420.0f, 130.0f}, "", 96);
    auto* verdict = Centred(scene, "Verdict", offerCard, {0.0f, -260.0f}, {420.0f, 100.0f});
    panel->categorizedFeedbackObject = verdict->gameObject();
    panel->offerPriceFeedbackTxt = Label(scene, verdict, "VerdictText", {0.0f, 0.0f}, {420.0f, 100.0f}, "", 64);
    auto* estimate = Centred(scene, "Estimate", offerCard, {0.0f, -280.0f}, {600.0f, 140.0f});
    panel->estimatedValuesObject = estimate->gameObject();
    panel->estimatedOfferValueTxt = Label(scene, estimate, "EstimateText", {0.0f, 0.0f}, {600.0f, 140.0f}, "", 48);
    estimate->gameObject()->SetActive(false);
    panel->acceptBtn = MakeButton(scene, "AcceptButton", offerCard, {-210.0f, -480.0f}, {380.0f, 150.0f}, "Accept");
    panel->nextOfferBtn = MakeButton(scene, "NextButton", offerCard, {210.0f, -480.0f}, {380.0f, 150.0f}, "Next");
    uiwidgets::ButtonIcon(scene, panel->nextOfferBtn, GamePictures::kIconNext);
    panel->bestOfferBtn =
        MakeButton(scene, "BestOfferButton", offerCard, {210.0f, -480.0f}, {380.0f, 150.0f}, "Best offer", 48);
    panel->bestOfferBtn->gameObject()->SetActive(false);

    // The sold card: who bought it and for how much.
    auto* soldCard = Centred(scene, "SoldCard", root, {0.0f, 260.0f}, {900.0f, 800.0f});
    panel->soldbackground = Picture(soldCard->gameObject(), kCard);
    panel->soldShine = Shine(scene, soldCard);
    Label(scene, soldCard, "SoldTitle", {0.0f, 320.0f}, {600.0f, 100.0f}, "SOLD!", 80, kAccent);
    panel->soldClient =
        Picture(Centred(scene, "Client", soldCard, {0.0f, 60.0f}, {340.0f, 340.0f})->gameObject(), Color::White(),
                panel->clients.front());
    panel->soldPriceTxt = Label(scene, soldCard, "Price", {0.0f, -250.0f}, {500.0f, 130.0f}, "", 96);

    // The order card: how closely the piece matched the customer's order.
    auto* orderCard = Centred(scene, "OrderCard", root, {0.0f, 160.0f}, {900.0f, 1100.0f});
    panel->orderbackground = Picture(orderCard->gameObject(), kCard);
    panel->orderShine = Shine(scene, orderCard);
    Label(scene, orderCard, "OrderTitle", {0.0f, 470.0f}, {700.0f, 100.0f}, "Order", 72);
    panel->orderPreviewImage =
        Picture(Centred(scene, "Preview", orderCard, {0.0f, 190.0f}, {380.0f, 380.0f})->gameObject(), Color::White());
    panel->orderPriceTxt = Label(scene, orderCard, "Price", {0.0f, -60.0f}, {420.0f, 110.0f}, "", 80);
    auto* bar = Centred(scene, "SimilarityBar", orderCard, {0.0f, -190.0f}, {700.0f, 70.0f});
    Picture(bar->gameObject(), kBarBack);
    panel->orderSimilarityBarFillImage =
        Filled(scene, "Fill", bar, {0.0f, 0.0f}, {700.0f, 70.0f}, kAccent, engine::FillMethod::Horizontal);
    panel->orderSimilarityBarPercentageTxt =
        Label(scene, bar, "Percentage", {0.0f, 0.0f}, {700.0f, 70.0f}, "0%", 48, Color::White());
    engine::GameObject** parents[] = {&panel->star1Parent, &panel->star2Parent, &panel->star3Parent};
    Image** fills[] = {&panel->star1FillImage, &panel->star2FillImage, &panel->star3FillImage};
    for (int i = 0; i < 3; ++i) {
        auto* star = Centred(scene, "Star" + std::to_string(i + 1), orderCard, {(i - 1) * 220.0f, -380.0f},
                             {180.0f, 180.0f});
        Picture(star->gameObject(), kBarBack);
        *fills[i] = Filled(scene, "Fill", star, {0.0f, 0.0f}, {180.0f, 180.0f}, kStar, engine::FillMethod::Horizontal);
        *parents[i] = star->gameObject();
    }

    // The buttons of a sale, below the sold card.
    panel->twoXbutton = MakeButton(scene, "TwoXButton", root, {0.0f, -380.0f}, {560.0f, 170.0f}, "2X coins", 64);
    auto* twoXRect = RectOf(panel->twoXbutton);
    auto* twoXShine = Centred(scene, "Shine", twoXRect, {0.0f, 0.0f}, {560.0f, 170.0f});
    panel->twoXButtonShine = Picture(twoXShine->gameObject(), Color::White().WithAlpha(0.0f));
    auto* icon = Centred(scene, "VideoIcon", twoXRect, {220.0f, 0.0f}, {90.0f, 90.0f});
    Picture(icon->gameObject(), Color::White(), GamePictures::kIconVideo);
    panel->twoXVideoIcon = icon->gameObject();
    auto* loading = Centred(scene, "Loading", twoXRect, {220.0f, 0.0f}, {100.0f, 100.0f});
    Picture(loading->gameObject(), kBarBack);
    panel->twoXLoadingBG = loading->gameObject();
    panel->twoXLoadingCircle =
        Filled(scene, "Circle", loading, {0.0f, 0.0f}, {80.0f, 80.0f}, Color::White(), engine::FillMethod::Radial360);
    panel->twoXLoadingCircle->SetFillAmount(0.75f);
    panel->noThxbutton = MakeButton(scene, "NoThanksButton", root, {0.0f, -580.0f}, {420.0f, 120.0f}, "No, thanks", 48);
    panel->chestRoomButton =
        MakeButton(scene, "ChestRoomButton", root, {0.0f, -380.0f}, {560.0f, 170.0f}, "Chest room", 64);
    auto* chestShine = Centred(scene, "Shine", RectOf(panel->chestRoomButton), {0.0f, 0.0f}, {560.0f, 170.0f});
    panel->chestRoomButtonShine = Picture(chestShine->gameObject(), Color::White().WithAlpha(0.0f));

    // The spray can being earned: its picture fills with the bar.
    auto* sprayBack = Centred(scene, "SprayImage", root, {0.0f, 520.0f}, {320.0f, 420.0f});
    panel->sprayImageBackground = Picture(sprayBack->gameObject(), kCard);
    panel->sprayImageItselfBG =
        Picture(Centred(scene, "SprayBG", sprayBack, {0.0f, 0.0f}, {260.0f, 360.0f})->gameObject(),
                kInk.WithAlpha(0.35f));
    panel->sprayImageItself =
        Filled(scene, "Spray", sprayBack, {0.0f, 0.0f}, {260.0f, 360.0f}, Color::White(), engine::FillMethod::Vertical);
    auto* progressBack = Centred(scene, "ProgressBar", root, {0.0f, 200.0f}, {760.0f, 80.0f});
    panel->progressBarBackground = Picture(progressBack->gameObject(), kBarBack);
    panel->progressBarFillImage = Filled(scene, "Fill", progressBack, {0.0f, 0.0f}, {760.0f, 80.0f}, kAccent,
                                         engine::FillMethod::Horizontal);
    panel->sprayProgressPercentageTxt =
        Label(scene, root, "ProgressPercentage", {0.0f, 110.0f}, {400.0f, 90.0f}, "0%", 60, Color::White());

    // The earned can and the choice what to do with it.
    auto* give = Centred(scene, "SprayToGive", root, {0.0f, 420.0f}, {400.0f, 520.0f});
    // Shows the earned can's own picture once there is one.
    panel->sprayImageToGive = Picture(give->gameObject(), Color::White(), GamePictures::kSprayPrize);
    panel->sprayImageToGive->SetEnabled(false);
    panel->sprayUnlockedTxt =
        Label(scene, root, "UnlockedText", {0.0f, 40.0f}, {700.0f, 110.0f}, "Spray can unlocked!", 72, Color::White());
    panel->sprayUnlockedTxt->SetEnabled(false);
    {
        // A decoration must not shift the game's seeded random draws.
        const auto randomState = engine::Random::Generator();
        auto* burst = scene.CreateObject("SprayUnlockedBurst", &root->transform());
        panel->sprayUnlockedParticleSystem = burst->AddComponent<engine::ParticleSystem>();
        engine::Random::Generator() = randomState;
    }
    panel->sprayProgressClaimBtn = MakeButton(scene, "ClaimButton", root, {0.0f, -300.0f}, {520.0f, 170.0f}, "Claim", 64);
    panel->sprayProgressLoseItBtn =
        MakeButton(scene, "LoseItButton", root, {0.0f, -520.0f}, {420.0f, 120.0f}, "Lose it", 48);
    panel->sprayProgressUseItBtn = MakeButton(scene, "UseItButton", root, {0.0f, -300.0f}, {520.0f, 170.0f}, "Use it", 64);
    panel->sprayProgressNoThxUseItBtn =
        MakeButton(scene, "NotNowButton", root, {0.0f, -520.0f}, {420.0f, 120.0f}, "Not now", 48);

    for (auto* button : {panel->twoXbutton, panel->noThxbutton, panel->chestRoomButton, panel->sprayProgressClaimBtn,
                         panel->sprayProgressLoseItBtn, panel->sprayProgressUseItBtn,
                         panel->sprayProgressNoThxUseItBtn}) {
        button->transform().SetLocalScale(engine::Vec3(0.0f));
        button->gameObject()->SetActive(false);
    }
    for (auto* widget : {panel->progressBarBackground, panel->sprayImageBackground})
        widget->gameObject()->SetActive(false);
    panel->sprayProgressPercentageTxt->gameObject()->SetActive(false);
}
