/*
 * Builds two layers over the canvas, the stage display and then the tutorial hand, and hands each
 * layer's component the objects it controls. Both components also receive the game manager and a
 * test that tells them when another screen covers the stage. The visible pieces start inactive
 * while the layers holding the components stay active, so the components can switch them on later.
 * The paint panel has to be built first, because its confirm button is copied once.
 */
#include "app/HudSceneParts.h"

#include <functional>

#include "app/SettingsSceneParts.h"
#include "app/UiWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ChallengePanel.h"
#include "ui/ChestRoomPanel.h"
#include "ui/ColorShopPanel.h"
#include "ui/OfferPanel.h"
#include "ui/PaintPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/StageHud.h"
#include "ui/StorePanel.h"
#include "ui/TutorialHand.h"
#include "ui/UIManager.h"

using engine::Color;
using engine::RectTransform;
using engine::Scene;
using engine::Vec2;
using uiwidgets::Place;

using namespace uiwidgets::anchors;

namespace {

// Where the stage display and the hand sit.
struct HudLayout {
    // Top left, below the paint panel's layer strip and beside the piece's picture.
    static constexpr Place card{kLeftTop, {30.0f, -240.0f}, {700.0f, 150.0f}};
    static constexpr float cardAlpha = 0.6f;
    static constexpr Place level{kLeftTop, {28.0f, -10.0f}, {650.0f, 66.0f}};
    static constexpr int levelFontSize = 52;
    static constexpr Place progress{kLeftTop, {28.0f, -78.0f}, {650.0f, 60.0f}};
    static constexpr int progressFontSize = 44;
    static constexpr Vec2 hand{260.0f, 260.0f};
    // Used as the hand's pivot, so placing the hand at a point puts the fingertip there. In the
    // 260-unit box that is 98.8 from the left and 252.2 from the bottom. A new hand picture needs
    // a new value.
    static constexpr Vec2 fingertip{0.38f, 0.97f};  // the hand picture's pointing tip, as a share of its box
    static constexpr Vec2 caption{780.0f, 96.0f};
    static constexpr int captionFontSize = 44;
};
using L = HudLayout;

// Whether a screen is open on top of the stage: then nothing of these shows.
std::function<bool()> ScreenOverStage(UIManager* ui) {
    // The panels are looked up through the manager at each call, so one assigned after this
    // function ran still counts. Once the manager is gone the answer is false.
    return [screens = engine::WeakRef<UIManager>(ui)] {
        UIManager* flow = screens.get();
        if (!flow) return false;
        // The casts give the list one element type. A new screen that opens over the stage must be
        // added here, or the display and the hand stay visible on top of it; the paint panel is
        // left out because it belongs to a stage.
        for (const BaseUIPanel* panel : {static_cast<const BaseUIPanel*>(flow->colorShopPanel),
                                         static_cast<const BaseUIPanel*>(flow->storePanel),
                                         static_cast<const BaseUIPanel*>(flow->settingsPanel),
                                         static_cast<const BaseUIPanel*>(flow->challengePanel),
                                         static_cast<const BaseUIPanel*>(flow->chestRoomPanel),
                                         static_cast<const BaseUIPanel*>(flow->offerPanel)})
            if (panel && panel->IsShown()) return true;
        return false;
    };
}

void BuildStageHud(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    auto* holder = uiwidgets::Stretched(scene, "StageHud", canvas);
    auto* hud = holder->gameObject()->AddComponent<StageHud>();
    auto* card = uiwidgets::Box(scene, "Card", holder, L::card);
    uiwidgets::Card(card->gameObject(), uiwidgets::kInk.WithAlpha(L::cardAlpha));
    auto* level = uiwidgets::Box(scene, "Level", card, L::level);
    hud->levelText = uiwidgets::Label(scene, level, "", L::levelFontSize, Color::White());
    hud->levelText->SetAlignment(engine::TextAnchor::MiddleLeft);
    hud->levelText->SetResizeTextMaxSize(L::levelFontSize);  // long lines shrink to fit the card
    auto* progress = uiwidgets::Box(scene, "Progress", card, L::progress);
    hud->progressText = uiwidgets::Label(scene, progress, "", L::progressFontSize, uiwidgets::kButton);
    hud->progressText->SetAlignment(engine::TextAnchor::MiddleLeft);
    hud->progressText->SetResizeTextMaxSize(L::progressFontSize);
    BuildStageSettingsButton(scene, card, ui);  // shows with the display
    card->gameObject()->SetActive(false);
    // The card is the switchable part; the component itself lives on the holder, which is not
    // deactivated here.
    hud->root = card->gameObject();
    hud->gameManager = game;
    hud->covered = ScreenOverStage(ui);
}

void BuildTutorialHand(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    // Comes before the hand is built, since that step asks for TutorialHand::kPicture.
    TutorialHand::RegisterPicture();
    auto* area = uiwidgets::Stretched(scene, "TutorialHand", canvas);
    auto* tutorial = area->gameObject()->AddComponent<TutorialHand>();
    tutorial->area = area;
    tutorial->gameManager = game;

    auto* caption = uiwidgets::Box(scene, "Caption", area, kLeftBottom, {0.0f, 0.0f}, L::caption);
    // Anchored at the area's bottom-left corner but pivoted in the middle, so a position set later
    // is the caption's centre measured from that corner.
    caption->SetPivot(kMiddle);
    uiwidgets::Card(caption->gameObject(), uiwidgets::kPaper);
    tutorial->captionText = uiwidgets::Label(scene, caption, "", L::captionFontSize);
    tutorial->captionText->SetResizeTextMaxSize(L::captionFontSize);
    tutorial->caption = caption;
    caption->gameObject()->SetActive(false);

    // Made after the caption, so the hand is drawn over it where the two overlap.
    auto* hand = uiwidgets::Box(scene, "Hand", area, kLeftBottom, {0.0f, 0.0f}, L::hand);
    hand->SetPivot(L::fingertip);
    uiwidgets::Picture(hand->gameObject(), Color::White(), TutorialHand::kPicture);
    tutorial->hand = hand;
    hand->gameObject()->SetActive(false);

    // Read once, unlike the covered test: it stays null when the manager or its paint panel is
    // missing at this moment.
    tutorial->confirmButton = ui && ui->paintPanel ? ui->paintPanel->confirmButton : nullptr;
    tutorial->covered = ScreenOverStage(ui);
}

}  // namespace

void BuildHudSceneParts(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    // Without a canvas nothing is built, and neither component exists in the scene.
    if (!canvas) return;
    BuildStageHud(scene, canvas, ui, game);
    BuildTutorialHand(scene, canvas, ui, game);
}
