/*
 * Builds the widgets of the offer screen in code and stores the ones the screen works with in
 * fields of OfferPanel. BuildOfferSceneParts is the way in: it finds or makes the panel, gives it
 * its customer pictures and price boxes, runs the builders and last hides the buttons and the
 * spray progress. Positions and font sizes come from one table, OfferLayout, which small helpers
 * turn into widgets. Creation order matters, because later siblings lie over earlier ones. What a
 * button does when pressed is not set here.
 */
#include "app/OfferSceneParts.h"

#include <string>

#include "ads/AdManager.h"
#include "app/UiWidgets.h"
#include "economy/OfferManager.h"
#include "economy/OfferPanel.h"
#include "game/GameManager.h"
#include "game/GamePictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageShape.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Text;
using engine::Vec2;
using uiwidgets::Caption;
using uiwidgets::Centred;
using uiwidgets::Filled;
using uiwidgets::kAccent;
using uiwidgets::kBarBack;
using uiwidgets::kInk;
using uiwidgets::kOfferCard;
using uiwidgets::Picture;
using uiwidgets::RectOf;

namespace {

// Where everything of the offer screen sits: centred boxes, offsets from the panel's or the card's middle.
struct OfferLayout {
    // A box given by its middle and its size, with y growing upwards from the parent's middle. On
    // a 1920-high canvas the offer card's top is at 20 + 600 = 620, which is 960 - 620 = 340 from
    // the canvas top and so clears the counter's 310. The order card comes closest, with its top
    // at 630, or 330 from the canvas top.
    struct Spot {
        Vec2 at, size;
    };
    struct Words {
        Vec2 at, size;
        int fontSize;
    };
    struct Press {
        Vec2 at, size;
        int fontSize;
    };
    // The cards keep their tops below the coin counter (310 from the top of a 1920-high canvas).
    // The offer card.
    static constexpr Spot offerCard{{0.0f, 20.0f}, {900.0f, 1200.0f}};
    // Centred at 540 and 90 high, it reaches up to 585, just inside the card's top edge at 600.
    static constexpr Words pagination{{0.0f, 540.0f}, {600.0f, 90.0f}, 60};
    static constexpr Spot offerClient{{-220.0f, 300.0f}, {300.0f, 300.0f}};
    static constexpr Spot offerPreview{{220.0f, 300.0f}, {300.0f, 300.0f}};
    static constexpr Words comment{{0.0f, 80.0f}, {820.0f, 110.0f}, 52};
    // The same box as priceWithVerdict below, so the price starts where the panel puts it beside a
    // verdict. Change both together.
    static constexpr Words offerPrice{{0.0f, -120.0f}, {420.0f, 130.0f}, 96};
    static constexpr Spot verdict{{0.0f, -260.0f}, {420.0f, 100.0f}};
    // The verdict's light colours read on a dark pill, not on the pale card.
    static constexpr Color verdictBack = kInk;
    static constexpr int verdictFontSize = 64;
    // Covers the verdict's place (-210 to -350 against the verdict's -210 to -310), so only one of
    // the two can be shown at a time. BuildOfferCard switches the estimate off to begin with.
    static constexpr Spot estimate{{0.0f, -280.0f}, {600.0f, 140.0f}};
    static constexpr int estimateFontSize = 48;
    static constexpr Press accept{{-210.0f, -480.0f}, {380.0f, 150.0f}, 56};
    static constexpr Press next{{210.0f, -480.0f}, {380.0f, 150.0f}, 56};
    // The same box as next: the best offer button stands in for the next button and must not be
    // active along with it.
    static constexpr Press bestOffer{{210.0f, -480.0f}, {380.0f, 150.0f}, 48};
    // With and without the verdict line, where the price sits (x, y, width, height).
    static constexpr engine::Vec4 priceWithVerdict{0.0f, -120.0f, 420.0f, 130.0f};
    // Lower and larger, using the room the verdict leaves. It spans -105 to -255 and would run
    // into the verdict's pill, whose top is at -210, if that were still shown.
    static constexpr engine::Vec4 priceWithoutVerdict{0.0f, -180.0f, 520.0f, 150.0f};
    // The sold card.
    static constexpr Spot soldCard{{0.0f, 220.0f}, {900.0f, 800.0f}};
    static constexpr Words soldTitle{{0.0f, 320.0f}, {600.0f, 100.0f}, 80};
    static constexpr Spot soldClient{{0.0f, 60.0f}, {340.0f, 340.0f}};
    static constexpr Words soldPrice{{0.0f, -250.0f}, {500.0f, 130.0f}, 96};
    // The order card.
    static constexpr Spot orderCard{{0.0f, 80.0f}, {900.0f, 1100.0f}};
    static constexpr Words orderTitle{{0.0f, 470.0f}, {700.0f, 100.0f}, 72};
    static constexpr Spot orderPreview{{0.0f, 190.0f}, {380.0f, 380.0f}};
    static constexpr Words orderPrice{{0.0f, -60.0f}, {420.0f, 110.0f}, 80};
    static constexpr Spot similarityBar{{0.0f, -190.0f}, {700.0f, 70.0f}};
    static constexpr int similarityFontSize = 48;
    // BuildOrderCard indexes two arrays of three panel fields with this count, so a larger value
    // would read past their ends. The centring of the row also assumes three.
    static constexpr int starCount = 3;
    static constexpr float starY = -380.0f, starSpacing = 220.0f;
    static constexpr Vec2 starSize{GamePictures::kStarSize.x, GamePictures::kStarSize.y};
    // The buttons of a sale.
    static constexpr Press twoX{{0.0f, -380.0f}, {560.0f, 170.0f}, 64};
    // Measured from the middle of the 2X button, not of the panel. The icon's right edge is at 220
    // + 45 = 265, inside the button's half width of 280.
    static constexpr Spot videoIcon{{220.0f, 0.0f}, {90.0f, 90.0f}};
    // Shares its middle with the video icon and is 10 larger each way, so it covers the icon's box
    // while it is shown.
    static constexpr Spot loading{{220.0f, 0.0f}, {100.0f, 100.0f}};
    static constexpr Spot loadingCircle{{0.0f, 0.0f}, {80.0f, 80.0f}};
    static constexpr float loadingCircleFill = 0.75f;
    static constexpr Press noThanks{{0.0f, -580.0f}, {420.0f, 120.0f}, 48};
    // The same box as twoX, so the two buttons have to take turns. Both start hidden.
    static constexpr Press chestRoom{{0.0f, -380.0f}, {560.0f, 170.0f}, 64};
    // The spray can being earned, below the sold card (it shows beside it), and the
    // choice what to do with it once the sold card has gone.
    static constexpr Spot sprayImage{{0.0f, -420.0f}, {320.0f, 420.0f}};
    // Measured from the middle of sprayImage, leaving a border of 30 on each side: (320 - 260) / 2
    // and (420 - 360) / 2.
    static constexpr Spot sprayInside{{0.0f, 0.0f}, {260.0f, 360.0f}};
    static constexpr float sprayShadeAlpha = 0.35f;
    // Stacked under the can with small gaps: the can's box ends at -630, the bar runs from -660 to
    // -740, and the percentage starts at -755.
    static constexpr Spot progressBar{{0.0f, -700.0f}, {760.0f, 80.0f}};
    static constexpr Words progressPercentage{{0.0f, -800.0f}, {400.0f, 90.0f}, 60};
    static constexpr Spot sprayToGive{{0.0f, 420.0f}, {400.0f, 520.0f}};
    static constexpr Words unlocked{{0.0f, 40.0f}, {700.0f, 110.0f}, 72};
    static constexpr Press claim{{0.0f, -300.0f}, {520.0f, 170.0f}, 64};
    static constexpr Press loseIt{{0.0f, -520.0f}, {420.0f, 120.0f}, 48};
    // Use it and Not now take the boxes of Claim and Lose it, so the second pair of buttons
    // replaces the first rather than joining it.
    static constexpr Press useIt{{0.0f, -300.0f}, {520.0f, 170.0f}, 64};
    static constexpr Press notNow{{0.0f, -520.0f}, {420.0f, 120.0f}, 48};
    // The shine over a card.
    static constexpr float cardShineAlpha = 75.0f / 255.0f;
};
using L = OfferLayout;

// The function shares its name with the table's struct, hence the L:: on the type. Callers may
// pass a braced box, as for the verdict's text, where the words fill a parent that already has its
// place.
Text* Words(Scene& scene, RectTransform* parent, const std::string& name, const L::Words& w, const std::string& text,
            Color c = kInk) {
    return Caption(scene, parent, name, w.at, w.size, text, w.fontSize, c);
}

// A light-wood button in a centred box of the table.
Button* ButtonAt(Scene& scene, const std::string& name, RectTransform* parent, const L::Press& p,
                 const std::string& text) {
    return uiwidgets::MakeButton(scene, name, parent, uiwidgets::Middle(p.at, p.size), text, p.fontSize);
}

// An empty box without a picture, used as a parent for other widgets or as the base that a card or
// picture is then put on.
RectTransform* Spot(Scene& scene, const std::string& name, RectTransform* parent, const L::Spot& s) {
    return Centred(scene, name, parent, s.at, s.size);
}

Image* SpotPicture(Scene& scene, const std::string& name, RectTransform* parent, const L::Spot& s,
                   const std::string& sprite = {}) {
    return Picture(Spot(scene, name, parent, s)->gameObject(), Color::White(), sprite);
}

// The offer screen's cards and the shine over them share their corners.
constexpr float kCardRadius = 48.0f;

// Call it straight after making the card: the shine is then the card's first child and lies under
// the words and pictures added later. It covers the whole card in white at about 0.29 alpha.
Image* CardShine(Scene& scene, RectTransform* card) {
    auto* shine = uiwidgets::Stretched(scene, "Shine", card);
    auto* image = Picture(shine->gameObject(), Color::White());
    image->SetAlpha(L::cardShineAlpha);
    uiwidgets::Shaped(shine->gameObject(), engine::UiShape::CardFace, kCardRadius);
    return image;
}

// A shine on a button's face, under its words (so they stay readable at its
// brightest), seen only while it plays.
Image* ButtonShine(Scene& scene, Button* button, Vec2 size) {
    auto* shine = Centred(scene, "Shine", RectOf(button), {0.0f, 0.0f}, size);
    // The button already has its label as a child by now, so the shine would land on top of it.
    // Index 0 moves it beneath.
    shine->transform().SetSiblingIndex(0);
    // Fully transparent, so nothing shows until something raises the alpha, although the object
    // itself is active.
    auto* image = Picture(shine->gameObject(), Color::White().WithAlpha(0.0f));
    // The radius is worked out from the button's height, so size must be the button's own size for
    // the corners to match.
    uiwidgets::Rounded(shine->gameObject(), uiwidgets::ButtonRadius(size.y));
    return image;
}

// The canvas's offer panel, made to fill the canvas when it has none, tied to the game's collaborators.
OfferPanel* FindOrMakeOfferPanel(Scene& scene) {
    // The UIManager and the GameManager below are both optional: without them the panel is still
    // returned, and the fields they would have filled are left as they were.
    auto* ui = scene.FindObjectOfType<UIManager>(true);
    OfferPanel* panel = scene.FindObjectOfType<OfferPanel>(true);
    if (!panel) {
        auto* canvas = scene.FindObjectOfType<engine::Canvas>(true);
        // Without a canvas there is nothing to hang the panel on. The caller takes null as a sign
        // to build nothing at all.
        if (!canvas) return nullptr;
        auto* rt = uiwidgets::Stretched(scene, "OfferPanel", RectOf(canvas));
        auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
        panel = rt->gameObject()->AddComponent<OfferPanel>();
        // Set only for a panel made here; one found in the scene keeps the canvas group it came
        // with.
        panel->canvasGroup = group;
    }
    if (ui) ui->offerPanel = panel;
    // The panel takes what the GameManager holds at this moment. Collaborators given to the
    // GameManager afterwards do not reach the panel, so they have to be set before this runs.
    if (auto* game = scene.FindObjectOfType<GameManager>(true)) {
        panel->offerManager = game->offerManager;
        panel->finishManager = game->finishManager;
        panel->levelManager = game->levelManager;
        panel->gameData = game->gameData;
    }
    return panel;
}

// The offer card: one customer with a price, a verdict and a comment.
void BuildOfferCard(Scene& scene, OfferPanel* panel, RectTransform* root) {
    auto* card = Spot(scene, "OfferCard", root, L::offerCard);
    panel->offerbackground = uiwidgets::Card(card->gameObject(), kOfferCard, kCardRadius);
    panel->offerShine = CardShine(scene, card);
    panel->pagination = Words(scene, card, "Pagination", L::pagination, "CLIENT 1/3");
    // front() needs at least one customer picture, so panel->clients must be filled before this
    // builder and BuildSoldCard run.
    panel->offerClient = SpotPicture(scene, "Client", card, L::offerClient, panel->clients.front());
    panel->previewImage = SpotPicture(scene, "Preview", card, L::offerPreview);
    panel->clientComment = Words(scene, card, "Comment", L::comment, "");
    panel->offerPriceTxt = Words(scene, card, "Price", L::offerPrice, "");
    auto* verdict = Spot(scene, "Verdict", card, L::verdict);
    Picture(verdict->gameObject(), L::verdictBack);
    uiwidgets::Shaped(verdict->gameObject(), engine::UiShape::Pill);
    // The words are a child of this pill, so switching this one object off hides the verdict's
    // back and text together.
    panel->categorizedFeedbackObject = verdict->gameObject();
    panel->offerPriceFeedbackTxt =
        Words(scene, verdict, "VerdictText", {{0.0f, 0.0f}, L::verdict.size, L::verdictFontSize}, "");
    auto* estimate = Spot(scene, "Estimate", card, L::estimate);
    panel->estimatedValuesObject = estimate->gameObject();
    panel->estimatedOfferValueTxt =
        Words(scene, estimate, "EstimateText", {{0.0f, 0.0f}, L::estimate.size, L::estimateFontSize}, "");
    estimate->gameObject()->SetActive(false);
    panel->acceptBtn = ButtonAt(scene, "AcceptButton", card, L::accept, "Accept");
    panel->nextOfferBtn = ButtonAt(scene, "NextButton", card, L::next, "Next");
    uiwidgets::ButtonIcon(scene, panel->nextOfferBtn, GamePictures::kIconNext);
    panel->bestOfferBtn = ButtonAt(scene, "BestOfferButton", card, L::bestOffer, "Best offer");
    // The price text is the button's own label, so writing a price there replaces the words "Best
    // offer".
    panel->bestOfferPriceTxt = panel->bestOfferBtn->gameObject()->GetComponentInChildren<Text>(true);
    panel->bestOfferBtn->gameObject()->SetActive(false);
}

// The sold card: who bought it and for how much.
void BuildSoldCard(Scene& scene, OfferPanel* panel, RectTransform* root) {
    auto* card = Spot(scene, "SoldCard", root, L::soldCard);
    panel->soldbackground = uiwidgets::Card(card->gameObject(), kOfferCard, kCardRadius);
    panel->soldShine = CardShine(scene, card);
    Words(scene, card, "SoldTitle", L::soldTitle, "SOLD!", kAccent);
    panel->soldClient = SpotPicture(scene, "Client", card, L::soldClient, panel->clients.front());
    panel->soldPriceTxt = Words(scene, card, "Price", L::soldPrice, "");
}

// The order card: how closely the piece matched the customer's order.
void BuildOrderCard(Scene& scene, OfferPanel* panel, RectTransform* root) {
    auto* card = Spot(scene, "OrderCard", root, L::orderCard);
    panel->orderbackground = uiwidgets::Card(card->gameObject(), kOfferCard, kCardRadius);
    panel->orderShine = CardShine(scene, card);
    Words(scene, card, "OrderTitle", L::orderTitle, "Order");
    panel->orderPreviewImage = SpotPicture(scene, "Preview", card, L::orderPreview);
    panel->orderPriceTxt = Words(scene, card, "Price", L::orderPrice, "");
    auto* bar = Spot(scene, "SimilarityBar", card, L::similarityBar);
    Picture(bar->gameObject(), kBarBack);
    const Vec2 barSize = L::similarityBar.size;
    // The fill is made before the percentage, which keeps the words readable on top of it however
    // full the bar is.
    panel->orderSimilarityBarFillImage =
        Filled(scene, "Fill", bar, {0.0f, 0.0f}, barSize, kAccent, engine::FillMethod::Horizontal);
    panel->orderSimilarityBarPercentageTxt =
        Words(scene, bar, "Percentage", {{0.0f, 0.0f}, barSize, L::similarityFontSize}, "0%", Color::White());
    // Addresses of the panel's numbered fields, so that one loop can fill in all three stars. Both
    // arrays must keep the same order.
    GameObject** parents[] = {&panel->star1Parent, &panel->star2Parent, &panel->star3Parent};
    Image** fills[] = {&panel->star1FillImage, &panel->star2FillImage, &panel->star3FillImage};
    for (int i = 0; i < L::starCount; ++i) {
        // The offset (i - 1) * 220 centres the row on the card: star 1 at -220, star 2 at 0 and
        // star 3 at 220.
        auto* star = Centred(scene, "Star" + std::to_string(i + 1), card, {(i - 1) * L::starSpacing, L::starY},
                             L::starSize);
        // The empty slot lies behind a gold star of the same size, so a partly filled star shows
        // gold over the slot.
        Picture(star->gameObject(), Color::White(), GamePictures::kStarSlot);
        *fills[i] = Filled(scene, "Fill", star, {0.0f, 0.0f}, L::starSize, Color::White(), engine::FillMethod::Horizontal);
        (*fills[i])->SetSprite(GamePictures::kStarGold);
        *parents[i] = star->gameObject();
    }
}

// The buttons of a sale, below the sold card.
void BuildSaleButtons(Scene& scene, OfferPanel* panel, RectTransform* root) {
    panel->twoXbutton = ButtonAt(scene, "TwoXButton", root, L::twoX, "2X coins");
    auto* twoXRect = RectOf(panel->twoXbutton);
    // The shine goes to the bottom of the button's children, so the icon and the loading mark made
    // next stay above it.
    panel->twoXButtonShine = ButtonShine(scene, panel->twoXbutton, L::twoX.size);
    auto* icon = Spot(scene, "VideoIcon", twoXRect, L::videoIcon);
    Picture(icon->gameObject(), Color::White(), GamePictures::kIconVideo);
    panel->twoXVideoIcon = icon->gameObject();
    // Made after the video icon so that it lies over it. The circle is its child and is hidden
    // along with it.
    auto* loading = Spot(scene, "Loading", twoXRect, L::loading);
    Picture(loading->gameObject(), kBarBack);
    panel->twoXLoadingBG = loading->gameObject();
    panel->twoXLoadingCircle = Filled(scene, "Circle", loading, L::loadingCircle.at, L::loadingCircle.size,
                                      Color::White(), engine::FillMethod::Radial360);
    // Three quarters of the circle are drawn, which leaves a gap of 90 degrees.
    panel->twoXLoadingCircle->SetFillAmount(L::loadingCircleFill);
    panel->noThxbutton = ButtonAt(scene, "NoThanksButton", root, L::noThanks, "Take the coins");
    panel->chestRoomButton = ButtonAt(scene, "ChestRoomButton", root, L::chestRoom, "Chest room");
    panel->chestRoomButtonShine = ButtonShine(scene, panel->chestRoomButton, L::chestRoom.size);
}

// The spray can being earned: its picture fills with the bar.
void BuildSprayProgress(Scene& scene, OfferPanel* panel, RectTransform* root) {
    auto* sprayBack = Spot(scene, "SprayImage", root, L::sprayImage);
    panel->sprayImageBackground = Picture(sprayBack->gameObject(), kOfferCard);
    // A dark, see-through shade in the same box as the fill made next: it marks the part of the
    // can not yet earned, and the fill covers it as the amount grows.
    panel->sprayImageItselfBG =
        Picture(Spot(scene, "SprayBG", sprayBack, L::sprayInside)->gameObject(), kInk.WithAlpha(L::sprayShadeAlpha));
    panel->sprayImageItself = Filled(scene, "Spray", sprayBack, L::sprayInside.at, L::sprayInside.size, Color::White(),
                                     engine::FillMethod::Vertical);
    auto* progressBack = Spot(scene, "ProgressBar", root, L::progressBar);
    panel->progressBarBackground = Picture(progressBack->gameObject(), kBarBack);
    panel->progressBarFillImage = Filled(scene, "Fill", progressBack, {0.0f, 0.0f}, L::progressBar.size, kAccent,
                                         engine::FillMethod::Horizontal);
    // A child of the root and not of the bar, so hiding the bar does not hide it. HideUntilShown
    // has to switch it off separately.
    panel->sprayProgressPercentageTxt =
        Words(scene, root, "ProgressPercentage", L::progressPercentage, "0%");
}

// The earned can and the choice what to do with it.
void BuildEarnedCan(Scene& scene, OfferPanel* panel, RectTransform* root) {
    auto* give = Spot(scene, "SprayToGive", root, L::sprayToGive);
    // Shows the earned can's own picture once there is one.
    panel->sprayImageToGive = Picture(give->gameObject(), Color::White(), GamePictures::kSprayPrize);
    // In a box of 400 by 520 a square picture is therefore drawn at 400 by 400.
    panel->sprayImageToGive->SetPreserveAspect(true);  // the can's square picture, not stretched to the spot
    // Only the image component is switched off here, and likewise the text below; their objects
    // stay active. To show them, enable the component, as activating the object changes nothing.
    panel->sprayImageToGive->SetEnabled(false);
    panel->sprayUnlockedTxt = Words(scene, root, "UnlockedText", L::unlocked, "Spray can unlocked!");
    panel->sprayUnlockedTxt->SetEnabled(false);
    {
        // A decoration must not shift the game's seeded random draws.
        const auto randomState = engine::Random::Generator();
        // randomState is a copy of the generator, not a reference to it, so the assignment after
        // this undoes any draws made while the burst is created. Keep the creation between the
        // two.
        auto* burst = scene.CreateObject("SprayUnlockedBurst", &root->transform());
        panel->sprayUnlockedParticleSystem = burst->AddComponent<engine::ParticleSystem>();
        engine::Random::Generator() = randomState;
    }
    panel->sprayProgressClaimBtn = ButtonAt(scene, "ClaimButton", root, L::claim, "Claim");
    panel->sprayProgressLoseItBtn = ButtonAt(scene, "LoseItButton", root, L::loseIt, "Lose it");
    panel->sprayProgressUseItBtn = ButtonAt(scene, "UseItButton", root, L::useIt, "Use it");
    panel->sprayProgressNoThxUseItBtn = ButtonAt(scene, "NotNowButton", root, L::notNow, "Not now");
}

// The buttons pop in from nothing when their moment comes; the progress waits for its sale.
void HideUntilShown(OfferPanel* panel) {
    // Runs after the builders because it follows the pointers they store in the panel. A new
    // button that should pop in belongs in this list.
    for (auto* button : {panel->twoXbutton, panel->noThxbutton, panel->chestRoomButton, panel->sprayProgressClaimBtn,
                         panel->sprayProgressLoseItBtn, panel->sprayProgressUseItBtn,
                         panel->sprayProgressNoThxUseItBtn}) {
        // Showing a button takes two steps: activate it and raise its scale from zero. Activating
        // alone leaves it invisible.
        button->transform().SetLocalScale(engine::Vec3(0.0f));
        button->gameObject()->SetActive(false);
    }
    // These two are parents, so the bar's fill and both layers of the can disappear with them.
    for (auto* widget : {panel->progressBarBackground, panel->sprayImageBackground})
        widget->gameObject()->SetActive(false);
    panel->sprayProgressPercentageTxt->gameObject()->SetActive(false);
}

}  // namespace

// Meant to run once for a scene. An existing panel is reused, but the builders do not look for
// earlier widgets, so a second call would add another set and point the panel at that one. Without
// a canvas it returns early, before an AdManager is made.
void BuildOfferSceneParts(Scene& scene) {
    OfferPanel* panel = FindOrMakeOfferPanel(scene);
    if (!panel) return;

    // The game's way to rewarded videos (until the ad service answers, none is available).
    if (!scene.FindObjectOfType<PellamSDK::Ads::AdManager>(true))
        scene.CreateObject("AdManager")->AddComponent<PellamSDK::Ads::AdManager>();

    auto* root = RectOf(panel);
    // Has to come before the builders, since the offer and sold cards take their first picture
    // from this list.
    panel->clients = GamePictures::Clients();
    // The two boxes for the price, as x, y, width and height: 420 by 130 at -120 with a verdict,
    // 520 by 150 at -180 without one.
    panel->withCategorizedFeedbackPos = L::priceWithVerdict;
    panel->withoutCategorizedFeedbackPos = L::priceWithoutVerdict;

    BuildOfferCard(scene, panel, root);
    BuildSoldCard(scene, panel, root);
    BuildOrderCard(scene, panel, root);
    BuildSaleButtons(scene, panel, root);
    BuildSprayProgress(scene, panel, root);
    BuildEarnedCan(scene, panel, root);
    HideUntilShown(panel);
}
