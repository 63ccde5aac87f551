#include <gtest/gtest.h>

#include <string>

#include "economy/ColorPickButton.h"
#include "economy/ColorPickPalette.h"
#include "economy/PaletteRefill.h"
#include "game/GameData.h"
#include "game/GamePictures.h"
#include "game/LevelData.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "stages/PaintManager.h"
#include "support/StageDriver.h"
#include "ui/ColorShopPanel.h"
#include "ui/PaintPanel.h"
#include "ui/ShapeLayerItem.h"
#include "UiGame.h"

namespace {
using burltest::GameHarness;
using burltest::StageDriver;
using uitest::LooksHidden;
using uitest::LooksShown;
using uitest::Ui;

const char* kCans = "Canvas/PaintPanel/ColorPalettePanel/ScrollView/Content";

std::string CanPath(int palette, int colour) {
    return std::string(kCans) + "/Palette" + std::to_string(palette) + "/Cans/Can" + std::to_string(colour);
}

// A launch in the paint stage, its panel shown.
class PaintPanelScenario : public ::testing::Test {
protected:
    // An ASSERT here only leaves this helper, not the calling test, so after a failed launch the
    // test goes on with the panel pointers still null. The remote values have to come in as an
    // argument because the harness takes them when it is built.
    void Launch(std::map<std::string, std::string> remote = {}) {
        g = std::make_unique<GameHarness>(burltest::ConsentedLaunch(std::move(remote)));
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);  // the loading overlay fades
        d = std::make_unique<StageDriver>(*g);
        ASSERT_TRUE(d->SkipTo(GameState::Paint));
        panel = Ui(*g)->paintPanel;
        shop = Ui(*g)->colorShopPanel;
        paint = g->paint();
        // The open shop holds the first stencil back, so subscribing after the stage was entered
        // still catches layer 0.
        paint->OnSendLayerImage.Subscribe([this](int i) { sent = i; });
    }
    // The shop that opens before painting on the first level: closed by its button.
    void CloseShop() {
        ASSERT_TRUE(LooksShown(shop));
        ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/CloseButton"));
        g->StepSeconds(1.0);  // the palette strip slides in
    }
    // Painting starts, the first stencil is flown in.
    void WaitForStencil(int layer) {
        // Two waits, because a layer is announced when its flight begins, while CanPaint turns
        // true only when it has landed; spraying in between is barred.
        ASSERT_TRUE(g->h().RunUntil([&] { return sent == layer; }, 6.0));
        ASSERT_TRUE(g->h().RunUntil([&] { return paint->CanPaint; }, 1.5));
    }
    ColorPickButton* Can(int p, int c) const { return panel->ColorButton(p, c); }
    // Gives a reference into the game data, so a test can drain a can by assignment. That does not
    // redraw the can; where its look must follow, the tests also call SetFullness on the button.
    float& Fullness(int p, int c) const { return g->data().colorPaletteData[p].colorData[c].fullness; }

    // The driver is built on the harness, and members are destroyed in reverse order, so d has to
    // stay below g to go first.
    std::unique_ptr<GameHarness> g;
    std::unique_ptr<StageDriver> d;
    PaintPanel* panel = nullptr;
    ColorShopPanel* shop = nullptr;
    PaintManager* paint = nullptr;
    int sent = -1;
};

TEST_F(PaintPanelScenario, StripShowsUnlockedPalettesAndPickingACanChangesThePaintColour) {
    Launch();
    ASSERT_TRUE(LooksShown(panel));
    CloseShop();
    const auto& palettes = g->data().colorPaletteData;
    ASSERT_EQ(panel->PaletteHolders().size(), palettes.size());
    for (std::size_t p = 0; p < palettes.size(); ++p) {
        EXPECT_EQ(panel->PaletteHolders()[p]->gameObject()->activeSelf(), palettes[p].isUnlocked) << p;
        ASSERT_EQ(panel->ColorButtons()[p].size(), palettes[p].colorData.size());
    }
    ASSERT_TRUE(palettes[0].isUnlocked && palettes[1].isUnlocked);
    ASSERT_FALSE(palettes[2].isUnlocked);  // a locked palette has no cans to pick
    // The first can of the first palette is selected, and it is the paint colour.
    EXPECT_TRUE(Can(0, 0)->Toggle()->isOn());
    EXPECT_EQ(paint->SelectedPaletteIndex(), 0);
    EXPECT_EQ(paint->SelectedColorIndex(), 0);

    ASSERT_TRUE(g->h().Press(CanPath(1, 2)));
    EXPECT_TRUE(Can(1, 2)->Toggle()->isOn());
    EXPECT_FALSE(Can(0, 0)->Toggle()->isOn());
    EXPECT_TRUE(Can(1, 2)->selectionIndicator->activeSelf());
    EXPECT_FALSE(Can(0, 0)->selectionIndicator->activeSelf());
    EXPECT_EQ(paint->SelectedPaletteIndex(), 1);
    EXPECT_EQ(paint->SelectedColorIndex(), 2);
    // The can is drawn in its colour, the dye at 0.8 alpha and filled to its fullness.
    const engine::Color c = palettes[1].colorData[2].color;
    EXPECT_EQ(Can(1, 2)->sprayCanEmptyBody->color(), c);
    EXPECT_EQ(Can(1, 2)->sprayCanColoredBody->color(), c.WithAlpha(0.8f));
    EXPECT_FLOAT_EQ(Can(1, 2)->sprayCanColoredBody->fillAmount(), palettes[1].colorData[2].fullness);
}

TEST_F(PaintPanelScenario, EveryLayerFliesInIsPaintedAndConfirmedUntilTheStageEnds) {
    Launch();
    CloseShop();
    const LevelData* level = g->levels()->CurrentLevelInstance.levelData;
    const int layers = static_cast<int>(level->layerDatas.size());
    ASSERT_GE(layers, 2);
    ASSERT_EQ(panel->uiLayerItemsList.size(), static_cast<std::size_t>(layers));
    EXPECT_NE(g->h().scene().Find("Canvas/PaintPanel/ShapeLayersPanel/ShapeLayerContainer/Layer0"), nullptr);
    auto* confirm = g->h().Find("Canvas/PaintPanel/ConfirmButton")->GetComponent<engine::Button>();

    for (int layer = 0; layer < layers; ++layer) {
        ASSERT_TRUE(g->h().RunUntil([&] { return sent == layer; }, 6.0)) << layer;
        // In flight: drawn over the piece, nothing may be painted yet.
        EXPECT_FALSE(paint->CanPaint);
        EXPECT_EQ(paint->layerRenderer->material()->GetInt("_ZTest"), 6);
        // Half a second into the flight painting is still barred, and it has to open within
        // another 0.6 s, which puts the landing roughly between 0.5 and 1.1 s after the
        // announcement.
        g->StepSeconds(0.5);
        EXPECT_FALSE(paint->CanPaint);
        ASSERT_TRUE(g->h().RunUntil([&] { return paint->CanPaint; }, 0.6));
        const engine::Vec3 at = paint->layerParentTransform->position();
        const engine::Vec3 want = g->levels()->LayerPaintPosition();
        EXPECT_NEAR(glm::length(at - want), 0.0f, 1e-4f);
        // The stencil itself lies on the piece, not beside it.
        EXPECT_NEAR(glm::length(paint->layerRenderer->transform().position() - want), 0.0f, 1e-3f) << layer;
        EXPECT_EQ(paint->layerRenderer->material()->GetInt("_ZTest"), 2);
        // The layer's picture leaves the strip; the list keeps its place.
        EXPECT_EQ(panel->uiLayerItemsList.size(), static_cast<std::size_t>(layers));
        // The slot turns null instead of being erased, so an index into the list keeps meaning the
        // layer number: after layer 0 leaves, layer 1 is still entry 1.
        EXPECT_EQ(panel->uiLayerItemsList[layer].get(), nullptr) << layer;
        if (layer + 1 < layers) {
            EXPECT_NE(panel->uiLayerItemsList[layer + 1].get(), nullptr);
        }

        EXPECT_FALSE(g->h().Press("Canvas/PaintPanel/ConfirmButton"));  // nothing painted yet
        ASSERT_TRUE(g->h().Press(CanPath(0, layer % 3)));
        d->SprayHold(0.3);
        d->Lift();
        EXPECT_TRUE(confirm->interactable());
        ASSERT_TRUE(g->h().Press("Canvas/PaintPanel/ConfirmButton"));
        EXPECT_FALSE(paint->CanPaint);
        EXPECT_FALSE(confirm->interactable());
        EXPECT_TRUE(paint->IsPeeling());
    }
    ASSERT_TRUE(g->h().RunUntil([&] { return g->state() != GameState::Paint; }, 5.0));
    EXPECT_FALSE(paint->IsGameplayActive());
}

TEST_F(PaintPanelScenario, TheSelectedCanShowsTheDyeLeftWhileSpraying) {
    Launch({{"ReduceColorAmount", "100"}});
    CloseShop();
    WaitForStencil(0);
    ASSERT_TRUE(g->h().Press(CanPath(0, 1)));
    // The dye shows as the can's dye picture, filled from the bottom up.
    engine::Image* dye = Can(0, 1)->sprayCanColoredBody;
    EXPECT_EQ(dye->sprite(), GamePictures::kPaintCanDye);
    EXPECT_EQ(dye->type(), engine::ImageType::Filled);
    EXPECT_EQ(dye->fillMethod(), engine::FillMethod::Vertical);
    EXPECT_EQ(dye->fillOrigin(), static_cast<int>(engine::OriginVertical::Bottom));
    // Spraying in short bursts: after each the level shown is the dye left.
    float before = Fullness(0, 1);
    for (int burst = 0; burst < 4; ++burst) {
        d->SprayHold(0.15);
        EXPECT_LT(Fullness(0, 1), before) << burst;
        before = Fullness(0, 1);
        EXPECT_FLOAT_EQ(dye->fillAmount(), Fullness(0, 1)) << burst;
        EXPECT_FALSE(Can(0, 1)->IsEmpty()) << burst;
    }
    EXPECT_FLOAT_EQ(Can(0, 0)->sprayCanColoredBody->fillAmount(), 1.0f);  // the others keep theirs
    d->SprayHold(1.0);  // dry: the can shows it
    EXPECT_FLOAT_EQ(dye->fillAmount(), 0.0f);
    EXPECT_TRUE(Can(0, 1)->IsEmpty());
    EXPECT_TRUE(Can(0, 1)->sprayCanEmptyBody->gameObject()->activeInHierarchy()) << "the empty glass stays";
    EXPECT_TRUE(Can(0, 1)->emptyCanTween.IsActive());
}

TEST_F(PaintPanelScenario, AnEmptyFirstCanIsSelectedButTheOldColourStays) {
    Launch();
    CloseShop();
    // Next level: the first can is dry and the stage still paints with the colour picked before.
    ASSERT_TRUE(g->h().Press(CanPath(1, 1)));
    // Only the data is drained here; hiding and showing the panel plays the change of level and
    // makes the can draw itself from the new value.
    Fullness(0, 0) = 0.0f;
    panel->HidePanel();
    g->StepSeconds(1.1);
    panel->ShowPanel();
    g->StepSeconds(1.0);
    EXPECT_TRUE(Can(0, 0)->Toggle()->isOn());
    EXPECT_TRUE(Can(0, 0)->IsEmpty());
    EXPECT_TRUE(Can(0, 0)->colorShopButton->gameObject()->activeSelf());
    EXPECT_TRUE(Can(0, 0)->emptyCanTween.IsActive());
    EXPECT_FALSE(Can(0, 1)->IsEmpty());
    EXPECT_FALSE(Can(0, 1)->colorShopButton->gameObject()->activeSelf());
    // The toggle and the paint colour part here: showing the panel selects can (0, 0), but a dry
    // can does not become the paint colour, so PaintManager keeps palette 1, colour 1 from the
    // earlier press.
    EXPECT_EQ(paint->SelectedPaletteIndex(), 1);
    EXPECT_EQ(paint->SelectedColorIndex(), 1);
}

TEST_F(PaintPanelScenario, ADryCanAsksForARefillOnceAndThePopupPaysTheExactPrice) {
    Launch();
    CloseShop();
    WaitForStencil(0);
    // The list holds reference wrappers because plain floats would be copied into it; f then binds
    // to the data itself and the loop drains both cans.
    for (float& f : {std::ref(Fullness(0, 0)), std::ref(Fullness(0, 1))}) f = 0.0f;
    Fullness(0, 2) = 0.5f;
    Can(0, 0)->SetFullness(0.0f);
    // The price is worked out from the palette, so it is taken after the cans were set to 0, 0 and
    // 0.5. Owning exactly that sum tests the edge: the coins suffice and nothing is left.
    const int price = PaletteRefill::RefillPrice(g->data().colorPaletteData[0]);
    ASSERT_GT(price, 0);
    g->data().SetCurrency(price, false);

    d->SprayHold(0.2);  // the selected can is dry: the marker pulses over the spray can
    auto* marker = panel->overlayRefillIndicator;
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(panel->IsFillPopupShown());
    d->Lift();  // lifted: the popup opens beside the palette, the marker goes
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    ASSERT_TRUE(panel->IsFillPopupShown());
    EXPECT_EQ(panel->emptyColorPaletteIndex, 0);
    EXPECT_EQ(panel->refillCost, price);
    EXPECT_TRUE(panel->PaletteHolders()[0]->fillIndicator->enabled());
    EXPECT_TRUE(panel->fillPopupRefillButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->fillPopupRewardedButton->gameObject()->activeSelf());
    EXPECT_EQ(panel->fillPopupCostText->text(), std::to_string(price));

    ASSERT_TRUE(g->h().Press("Canvas/PaintPanel/FillPopup/RefillButton"));
    EXPECT_EQ(g->data().Currency, 0);
    EXPECT_FALSE(g->data().IsFirstFill);
    for (const auto& c : g->data().colorPaletteData[0].colorData) EXPECT_EQ(c.fullness, 1.0f);
    EXPECT_FALSE(Can(0, 0)->IsEmpty());
    EXPECT_FALSE(Can(0, 0)->emptyCanTween.IsActive());
    EXPECT_FALSE(panel->IsFillPopupShown());
    EXPECT_FALSE(panel->PaletteHolders()[0]->fillIndicator->enabled());

    // After the first refill the popup no longer opens by itself.
    Fullness(0, 0) = 0.0f;
    // What changed since the first spray is IsFirstFill, cleared by the refill. The can's own
    // refill button still opens the popup, as the press further down shows.
    d->SprayHold(0.2);
    d->Lift();
    EXPECT_FALSE(panel->IsFillPopupShown());
    // One coin short: only the video is offered.
    g->data().SetCurrency(PaletteRefill::RefillPrice(g->data().colorPaletteData[0]) - 1, false);
    Can(0, 0)->SetFullness(0.0f);
    ASSERT_TRUE(g->h().Press(CanPath(0, 0) + "/RefillButton"));
    ASSERT_TRUE(panel->IsFillPopupShown());
    EXPECT_FALSE(panel->fillPopupRefillButton->gameObject()->activeSelf());
    EXPECT_TRUE(panel->fillPopupRewardedButton->gameObject()->activeSelf());
    // No video to be had: the palette stays empty and the popup open.
    ASSERT_TRUE(g->h().Press("Canvas/PaintPanel/FillPopup/RewardedButton"));
    EXPECT_EQ(Fullness(0, 0), 0.0f);
    EXPECT_TRUE(panel->IsFillPopupShown());
    // A refill that cannot be paid does nothing.
    const int coins = g->data().Currency;
    panel->Refill(true);
    EXPECT_EQ(g->data().Currency, coins);
    EXPECT_EQ(Fullness(0, 0), 0.0f);
}

TEST_F(PaintPanelScenario, WithFillOpensMarketAnEmptyCanOpensTheShopOnItsPalette) {
    Launch({{"InGameFillOpensMarket", "1"}});
    CloseShop();
    // Data and can are emptied separately, since assigning the fullness does not redraw the can.
    // The setting sends the press straight to the shop, which marks palette 1, in place of the
    // fill popup.
    Fullness(1, 0) = 0.0f;
    Can(1, 0)->SetFullness(0.0f);
    ASSERT_TRUE(g->h().Press(CanPath(1, 0) + "/RefillButton"));
    EXPECT_FALSE(panel->IsFillPopupShown());
    EXPECT_TRUE(LooksShown(shop));
    EXPECT_EQ(shop->animatedPaletteIndex, 1);
}

TEST_F(PaintPanelScenario, TheShopOpensBeforePaintingOnlyOnItsLevelsAndPaintingWaitsForIt) {
    Launch();
    // Level 0 with palettes to fill: the shop first, painting once it closes.
    ASSERT_EQ(g->levels()->CurrentLevelIndex, 0);
    EXPECT_TRUE(panel->forceOpenColorMarket);
    EXPECT_TRUE(LooksShown(shop));
    // Three seconds is longer than the first stencil may take once the shop is closed (2 s below),
    // so sent staying at -1 means the stage is held back, not merely slow.
    g->StepSeconds(3.0);
    EXPECT_EQ(sent, -1);
    CloseShop();
    EXPECT_TRUE(LooksHidden(shop));
    ASSERT_TRUE(g->h().RunUntil([&] { return sent == 0; }, 2.0));

    // All palettes full: never before painting.
    for (auto& p : g->data().colorPaletteData)
        for (auto& c : p.colorData) c.fullness = 1.0f;
    panel->HidePanel();
    panel->ShowPanel();
    EXPECT_FALSE(panel->forceOpenColorMarket);
}

TEST(PaintPanelRules, ColourShopLevelsFollowTheFrequencyAndLimit) {
    GameHarness g(burltest::ConsentedLaunch({{"ColorMarketShowFrequency", "3,2"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    PaintPanel* panel = Ui(g)->paintPanel;
    panel->Initialize();
    EXPECT_EQ(panel->colorMarketPopupFrequency, 3);
    EXPECT_EQ(panel->colorMarketPopupLimit, 2);
    // Every third level counts, and only the first two of them: 0 and 3 open the shop, while 6 and
    // 9 are multiples of 3 but come after the limit of 2 is used up. Level 5 fails on the
    // frequency alone.
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {3, true}, {5, false}, {6, false}, {9, false}};
    for (auto [level, opens] : cases) EXPECT_EQ(panel->ShouldOpenColorMarketBefore(level), opens) << level;
}

TEST(PaintPanelRules, BadColourShopFrequenciesKeepFourAndThree) {
    // Anything but two numbers is dropped as a whole: "5" does not set the frequency to 5 and
    // leave the limit alone, both stay at 4 and 3. Each text needs its own launch, since remote
    // values are handed over when the harness is built.
    for (const char* text : {"5", "1,2,3", "a,b", ""}) {
        GameHarness g(burltest::ConsentedLaunch({{"ColorMarketShowFrequency", text}}));
        ASSERT_TRUE(g.RunUntilMenu());
        PaintPanel* panel = Ui(g)->paintPanel;
        panel->Initialize();
        EXPECT_EQ(panel->colorMarketPopupFrequency, 4) << text;
        EXPECT_EQ(panel->colorMarketPopupLimit, 3) << text;
    }
}

}  // namespace
