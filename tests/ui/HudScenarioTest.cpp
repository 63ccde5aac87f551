#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "economy/ColorPickButton.h"
#include "game/GameData.h"
#include "game/LevelData.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "support/StageDriver.h"
#include "ui/ColorShopPanel.h"
#include "ui/PaintPanel.h"
#include "ui/StageHud.h"
#include "ui/TutorialHand.h"
#include "UiGame.h"

namespace {
using burltest::GameHarness;
using burltest::StageDriver;
using Gesture = TutorialHand::Gesture;

// A player on the device, in the menu; a fresh one unless earlier preferences are given.
class HudScenario : public ::testing::Test {
protected:
    void Launch(std::vector<engine::PrefEntry> prefs = {}) {
        auto options = burltest::ConsentedLaunch();
        for (auto& entry : prefs) options.prefsAtStart.push_back(entry);
        g = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);  // the loading overlay fades
        d = std::make_unique<StageDriver>(*g);
        hand = g->h().scene().FindObjectOfType<TutorialHand>(true);
        ASSERT_NE(hand, nullptr);
        panel = uitest::Ui(*g)->paintPanel;
    }
    // What the player sees: the hand's picture and its words on screen, and which gesture.
    Gesture Seen() const {
        const bool picture = g->h().Find("Canvas/TutorialHand/Hand")->activeInHierarchy();
        const bool words = g->h().Find("Canvas/TutorialHand/Caption")->activeInHierarchy();
        EXPECT_EQ(words, picture && !TutorialHand::CaptionFor(hand->ShownGesture()).empty());
        EXPECT_EQ(picture, hand->IsShown());
        return picture ? hand->ShownGesture() : Gesture::None;
    }
    std::string Caption() const {
        return g->h().Find("Canvas/TutorialHand/Caption/Text")->GetComponent<engine::Text>()->text();
    }
    std::string HudLine(const char* line) const {
        engine::GameObject* o = g->h().Find(std::string("Canvas/StageHud/Card/") + line + "/Text");
        return o && o->activeInHierarchy() ? o->GetComponent<engine::Text>()->text() : "";
    }
    // The hand's fingertip as a viewport point.
    engine::Vec2 Fingertip() const {
        const engine::Rect area = hand->area->rect();
        const engine::Vec2 at = hand->hand->anchoredPosition();
        return {at.x / area.width, at.y / area.height};
    }
    const LevelData& Level() const { return *g->levels()->CurrentLevelInstance.levelData; }

    std::unique_ptr<GameHarness> g;
    std::unique_ptr<StageDriver> d;
    TutorialHand* hand = nullptr;
    PaintPanel* panel = nullptr;
};

TEST_F(HudScenario, AFreshPlayerIsShownEveryGestureOnTheFirstLevelAndTheHudFollowsTheStages) {
    Launch();
    EXPECT_EQ(Seen(), Gesture::None);
    EXPECT_EQ(HudLine("Level"), "");  // nothing over the menu

    // Scraping: the hand drags over the bark until the first touch, and comes back after 3 s untouched.
    d->StartScraping();
    EXPECT_EQ(Seen(), Gesture::Scrape);
    EXPECT_EQ(Caption(), "Drag to scrape off the bark");
    EXPECT_EQ(HudLine("Level"), "Level 1");
    EXPECT_EQ(HudLine("Progress"), "Bark scraped: 0%");
    g->h().Tap({0.5f, 0.5f});
    g->StepFrames(1);
    EXPECT_EQ(Seen(), Gesture::None);
    g->StepSeconds(TutorialHand::kIdleSeconds - 0.2);
    EXPECT_EQ(Seen(), Gesture::None);
    g->StepSeconds(0.3);
    EXPECT_EQ(Seen(), Gesture::Scrape);
    ASSERT_TRUE(d->ScrapeUntilDone());
    EXPECT_EQ(Seen(), Gesture::None);  // the finger is down, and the stage is ending
    EXPECT_EQ(HudLine("Progress"), "Bark scraped: 100%");
    d->Lift();

    // Cutting: the hand presses the button on the table once the line is printed.
    ASSERT_TRUE(g->h().RunUntil([&] { return g->state() == GameState::Cut; }, 5.0));
    EXPECT_EQ(HudLine("Progress"), "Cut: 0%");
    ASSERT_TRUE(d->WaitUntilCutAllowed());
    g->StepFrames(1);
    EXPECT_EQ(Seen(), Gesture::Cut);
    EXPECT_FALSE(g->h().Find("Canvas/TutorialHand/Caption")->activeInHierarchy());  // the panel says it
    const engine::Vec2 button = d->CutButtonPoint();
    EXPECT_NEAR(Fingertip().x, button.x, 0.03);
    EXPECT_NEAR(Fingertip().y, button.y, 0.03);
    g->h().TouchDown(button);
    g->StepSeconds(1.0);
    EXPECT_EQ(Seen(), Gesture::None);
    const std::string cut = HudLine("Progress");
    ASSERT_EQ(cut.rfind("Cut: ", 0), 0u);
    EXPECT_GT(std::stoi(cut.substr(5)), 0) << cut;
    g->h().TouchUp(button);

    // Painting: nothing over the colour shop that opens first; then a drag over the stencil,
    // and once the layer has paint, a tap on Done.
    ASSERT_TRUE(d->SkipTo(GameState::Paint));
    ColorShopPanel* shop = uitest::Ui(*g)->colorShopPanel;
    ASSERT_TRUE(shop->IsShown());
    g->StepSeconds(TutorialHand::kIdleSeconds + 0.5);
    EXPECT_EQ(Seen(), Gesture::None);
    EXPECT_EQ(HudLine("Level"), "");  // the shop covers the stage, the display waits under it
    ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/CloseButton"));
    PaintManager* paint = g->paint();
    ASSERT_TRUE(g->h().RunUntil([&] { return paint->CanPaint; }, 6.0));
    g->StepFrames(1);
    EXPECT_EQ(Seen(), Gesture::Spray);
    const int layers = static_cast<int>(Level().layerDatas.size());
    const std::string first = "Layer 1 of " + std::to_string(layers) + ": " + Level().layerDatas[0].name;
    EXPECT_EQ(HudLine("Progress").substr(0, first.size()), first);
    d->SprayHold(0.3);
    EXPECT_EQ(Seen(), Gesture::None);
    d->Lift();
    g->StepFrames(1);
    EXPECT_EQ(Seen(), Gesture::Confirm);
    EXPECT_EQ(Caption(), "Tap Done to finish the layer");
    const engine::Rect done = panel->confirmButton->GetComponent<engine::RectTransform>()->CanvasRect();
    const engine::Rect area = hand->area->rect();
    EXPECT_NEAR(Fingertip().x * area.width, done.x + done.width * 0.5f, 1.0f);
    EXPECT_GT(Fingertip().y * area.height, done.y);
    EXPECT_LT(Fingertip().y * area.height, done.y + done.height);
    // Its words sit clear above the button they point at.
    EXPECT_GE(hand->caption->CanvasRect().y, done.y + done.height);
    g->h().Tap({(done.x + done.width * 0.5f) / area.width, (done.y + done.height * 0.5f) / area.height});
    EXPECT_EQ(Seen(), Gesture::None);
    EXPECT_EQ(paint->CurrentLayerIndex, 0);
    EXPECT_FALSE(paint->CanPaint);  // the tap confirmed the layer
    ASSERT_TRUE(g->h().RunUntil([&] { return paint->CanPaint; }, 6.0));
    const std::string second = "Layer 2 of " + std::to_string(layers) + ": " + Level().layerDatas[1].name;
    EXPECT_EQ(HudLine("Progress").substr(0, second.size()), second);
    // Every gesture has been shown and answered: the next stage waits for the player to idle.
    g->StepFrames(1);
    EXPECT_EQ(Seen(), Gesture::None);
    EXPECT_EQ(engine::Prefs::GetInt(TutorialHand::kSeenKey), 0b1111);
}

TEST_F(HudScenario, AReturningPlayerSeesTheHandOnlyAfterIdling) {
    // One launch on which every gesture was shown and answered.
    Launch({{TutorialHand::kSeenKey, engine::PrefValue::Int(0b1111)}});
    d->StartScraping();
    EXPECT_EQ(Seen(), Gesture::None);
    g->StepSeconds(TutorialHand::kIdleSeconds - 1.05 - 0.1);  // the camera's move counted as idle too
    EXPECT_EQ(Seen(), Gesture::None);
    g->StepSeconds(0.2);
    EXPECT_EQ(Seen(), Gesture::Scrape);
    // A touch held down is not idling, however long.
    g->h().TouchDown({0.5f, 0.5f});
    g->StepSeconds(TutorialHand::kIdleSeconds + 1.0);
    EXPECT_EQ(Seen(), Gesture::None);
    g->h().TouchUp({0.5f, 0.5f});
    g->StepSeconds(1.0);
    EXPECT_EQ(Seen(), Gesture::None);
}

TEST_F(HudScenario, TheLayerBeingPaintedMarksItsOwnColourWithoutChoosingIt) {
    Launch();
    ASSERT_TRUE(d->SkipTo(GameState::Paint));
    ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/CloseButton"));
    const LevelData& level = Level();
    ASSERT_GE(level.layerDatas.size(), 2u);
    auto designCan = [&](int layer) {
        const LevelLayerData& l = level.layerDatas[static_cast<std::size_t>(layer)];
        return panel->ColorButton(l.defaultPaletteIndex, l.defaultColorIndex);
    };
    auto mark = [&]() -> engine::GameObject* {
        ColorPickButton* can = panel->DesignColorButton();
        engine::Transform* t = can ? can->transform().Find("DesignMark") : nullptr;
        return t ? t->gameObject() : nullptr;
    };
    // Before the first stencil arrives, the mark is already on the first layer's colour.
    ASSERT_NE(designCan(0), nullptr);
    EXPECT_EQ(panel->DesignColorButton(), designCan(0));
    ASSERT_NE(mark(), nullptr);
    // The palette of this level's colours is still locked: the mark shows once it is bought.
    const int palette = level.layerDatas[0].defaultPaletteIndex;
    // Meanwhile the display says which palette holds the design's colour.
    ASSERT_FALSE(g->data().colorPaletteData[palette].isUnlocked);
    EXPECT_FALSE(mark()->activeInHierarchy());
    const std::string where = " (design in " + g->data().colorPaletteData[palette].name + ")";
    g->StepFrames(1);
    const std::string locked = HudLine("Progress");
    ASSERT_GE(locked.size(), where.size());
    EXPECT_EQ(locked.substr(locked.size() - where.size()), where);
    g->data().colorPaletteData[palette].isUnlocked = true;
    panel->RefillColorPickButtons(palette);  // what the colour shop does after a purchase
    EXPECT_TRUE(mark()->activeInHierarchy());
    g->StepFrames(1);
    EXPECT_EQ(HudLine("Progress"), locked.substr(0, locked.size() - where.size()));
    // The selection stays the first colour of the first palette.
    EXPECT_TRUE(panel->ColorButton(0, 0)->Toggle()->isOn());
    if (designCan(0) != panel->ColorButton(0, 0)) EXPECT_FALSE(designCan(0)->Toggle()->isOn());

    PaintManager* paint = g->paint();
    ASSERT_TRUE(g->h().RunUntil([&] { return paint->CanPaint; }, 6.0));
    d->SprayHold(0.2);
    d->Lift();
    ASSERT_TRUE(g->h().Press("Canvas/PaintPanel/ConfirmButton"));
    ASSERT_TRUE(g->h().RunUntil([&] { return paint->CurrentLayerIndex == 1; }, 6.0));
    EXPECT_EQ(panel->DesignColorButton(), designCan(1));
    ASSERT_NE(mark(), nullptr);
    EXPECT_TRUE(mark()->activeInHierarchy());
    // Exactly one can carries the mark.
    int marks = 0;
    for (const auto& row : panel->ColorButtons())
        for (ColorPickButton* can : row) marks += can->transform().Find("DesignMark") ? 1 : 0;
    EXPECT_EQ(marks, 1);
}

}  // namespace
