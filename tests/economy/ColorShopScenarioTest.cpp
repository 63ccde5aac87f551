/*
 * Covers the refilling of paint palettes, first the price on hand-built data and then the shop in
 * a running game. Each shop row shows a tick, a refill button with its price or a video button,
 * chosen from the palette's fullness and the player's coins. The scenarios write fullness and
 * coins straight into the game data and let the shop pick them up when it opens or when the coins
 * change. A refill fills the colors and unlocks the palette, and it costs the price or, after a
 * video, nothing; its effects are followed into the paint panel and the saved data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>
#include <string>

#include "ads/AdManager.h"
#include "economy/ColorPickButton.h"
#include "economy/ColorPickPalette.h"
#include "platform/ui/Button.h"
#include "stages/PaintManager.h"
#include "economy/PaletteRefill.h"
#include "economy/UIColorItem.h"
#include "economy/UIPaletteItem.h"
#include "game/ColorPaletteData.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#include "ui/ColorShopPanel.h"
#include "ui/PaintPanel.h"
#include "ui/UIManager.h"

namespace {
using PellamSDK::Ads::AdManager;

// Only the cost and the fullness of each color are set, which is all the price depends on in these
// cases. An empty list makes a palette without colors.
ColorPaletteData Palette(int refillCost, std::vector<float> fullness) {
    ColorPaletteData p;
    p.refillCost = refillCost;
    for (float f : fullness) {
        ColorData c;
        c.fullness = f;
        p.colorData.push_back(c);
    }
    return p;
}

// The price is the cost times one minus the mean fullness, truncated. Two colors at 0.45 leave 55
// percent of 200, which is 110; cost 199 at half gives 99.5 and so 99. Five colors of which one is
// at 0.9999 lack 0.00002 of the whole, 0.004 coins, which is 0. Without colors there is no mean
// and the price is 0.
TEST(PaletteRefillPrice, IsTheEmptyShareOfTheRefillCostRoundedDown) {
    struct Case {
        ColorPaletteData palette;
        int price;
    } cases[] = {
        {Palette(200, {0, 0, 0, 0}), 200},
        {Palette(200, {1, 1, 1, 1}), 0},
        {Palette(200, {0.45f, 0.45f}), 110},       // 55 % of it
        {Palette(199, {0.5f, 0.5f, 0.5f}), 99},    // 99.5 rounds down
        {Palette(200, {1, 1, 1, 0.9999f, 1}), 0},  // used so little that it costs nothing
        {Palette(200, {}), 0},
        {Palette(0, {0, 0}), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PaletteRefill::RefillPrice(c.palette), c.price) << c.palette.colorData.size();
    // Only exactly 0 counts as empty; there is no tolerance.
    EXPECT_TRUE(PaletteRefill::IsEmptyFullness(0.0f));
    EXPECT_FALSE(PaletteRefill::IsEmptyFullness(1e-6f));
}

class ColorShopScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static and outlives a single game, so it is set before each harness is
        // built.
        AdManager::rewardedAvailable = false;
        g = std::make_unique<burltest::GameHarness>(burltest::ConsentedLaunch());
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);  // the loading overlay fades
        ui = g->h().scene().FindObjectOfType<UIManager>(true);
        shop = ui->colorShopPanel;
        // Rows and palettes share their index, which Row(i) and the button paths rely on.
        ASSERT_EQ(shop->PaletteItems().size(), data().colorPaletteData.size());
    }
    GameData& data() { return g->data(); }
    UIPaletteItem* Row(int i) { return shop->PaletteItems()[static_cast<std::size_t>(i)]; }
    bool Active(engine::Component* c) { return c->gameObject()->activeSelf(); }
    // Changes the data only. An open shop shows it once something refreshes the rows, such as a
    // change of coins.
    void SetFullness(int palette, float f) {
        for (auto& c : data().colorPaletteData[palette].colorData) c.fullness = f;
    }
    void Open() { ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/ColorShopButton")); }

    std::unique_ptr<burltest::GameHarness> g;
    UIManager* ui = nullptr;
    ColorShopPanel* shop = nullptr;
};

TEST_F(ColorShopScenario, RowsShowTheTickTheRefillPriceOrTheVideoByCoins) {
    SetFullness(0, 1.0f);
    // Not quite full, yet the row must show the tick, because a price of 0 leaves nothing to sell.
    data().colorPaletteData[1].colorData[0].fullness = 0.9999f;  // the price truncates to 0
    SetFullness(2, 0.0f);
    // An empty palette costs the whole refillCost, so the price can be read from the data.
    const int price = data().colorPaletteData[2].refillCost;
    ASSERT_GT(price, 0);
    // The limit case: coins equal to the price are enough.
    data().SetCurrency(price, false);
    Open();
    EXPECT_EQ(Row(0)->paletteName->text(), data().colorPaletteData[0].name);
    ASSERT_EQ(Row(0)->ColorItems().size(), data().colorPaletteData[0].colorData.size());
    for (int r : {0, 1}) {
        EXPECT_TRUE(Row(r)->tick->activeSelf()) << r;
        EXPECT_FALSE(Active(Row(r)->refillButton)) << r;
        EXPECT_FALSE(Active(Row(r)->fillWithVideoButton)) << r;
    }
    // Exactly the price: the refill button with its price.
    EXPECT_FALSE(Row(2)->tick->activeSelf());
    EXPECT_TRUE(Active(Row(2)->refillButton));
    EXPECT_FALSE(Active(Row(2)->fillWithVideoButton));
    EXPECT_EQ(Row(2)->refillCostText->text(), std::to_string(price));
    EXPECT_EQ(Row(2)->ColorItems()[0]->bodyColorImage->fillAmount(), 0.0f);
    // One coin less: the video instead, as soon as the coins change.
    data().SetCurrency(price - 1, false);
    EXPECT_FALSE(Active(Row(2)->refillButton));
    EXPECT_TRUE(Active(Row(2)->fillWithVideoButton));
    // A full palette never offers anything, whatever the coins.
    data().SetCurrency(0, false);
    EXPECT_FALSE(Active(Row(0)->fillWithVideoButton));
    // A refill without the coins does nothing.
    Row(2)->RefillPalette(true);
    EXPECT_EQ(data().colorPaletteData[2].colorData[0].fullness, 0.0f);
}

TEST_F(ColorShopScenario, RefillingALockedPaletteInThePaintStagePaysUnlocksAndShowsItsCans) {
    burltest::StageDriver d(*g);
    ASSERT_TRUE(d.SkipTo(GameState::Paint));
    ASSERT_TRUE(shop->IsShown());  // before painting on the first level
    PaintPanel* paint = ui->paintPanel;
    ASSERT_FALSE(data().colorPaletteData[3].isUnlocked);
    // The holder of a locked palette is hidden in the paint panel; the refill has to bring it out.
    ASSERT_FALSE(paint->PaletteHolders()[3]->gameObject()->activeSelf());
    const int unlocked = shop->UnlockedPaletteCount();
    const int total = static_cast<int>(data().colorPaletteData.size());
    EXPECT_EQ(shop->progressText->text(), std::to_string(unlocked) + " / " + std::to_string(total));
    // Fullness comes before the coins: the price is worked out from it, and the change of coins
    // then lets the open row choose its button again.
    SetFullness(3, 0.0f);
    const int price = PaletteRefill::RefillPrice(data().colorPaletteData[3]);
    // Five coins more than the price, so exactly 5 left over proves that the full price was taken
    // once.
    data().SetCurrency(price + 5, false);
    ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/List/Content/Palette3/RefillButton"));

    EXPECT_EQ(data().Currency, 5);
    EXPECT_TRUE(data().colorPaletteData[3].isUnlocked);
    EXPECT_TRUE(data().colorPaletteData[3].IsPaletteFull());
    EXPECT_EQ(shop->progressText->text(), std::to_string(unlocked + 1) + " / " + std::to_string(total));
    EXPECT_TRUE(Row(3)->tick->activeSelf());
    EXPECT_FALSE(Active(Row(3)->refillButton));
    EXPECT_TRUE(paint->PaletteHolders()[3]->gameObject()->activeSelf());  // without reopening the panel
    // The can in the paint panel has paint again, so the refill reached the panel's buttons and
    // not just the shop row.
    EXPECT_FALSE(paint->ColorButton(3, 0)->IsEmpty());

    // Closing saves the unlock and lets painting begin.
    ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/CloseButton"));
    // The fallbacks "{}" and an empty list turn a missing save into a failed check below instead
    // of a parse error. Unlocks are stored by palette id, not by list index.
    const auto saved = nlohmann::json::parse(engine::Prefs::GetString("SaveData", "{}"));
    const auto ids = saved.value("unlockedPaletteIds", std::vector<int>{});
    EXPECT_NE(std::find(ids.begin(), ids.end(), data().colorPaletteData[3].id), ids.end());
    // Starts at -1 so that layer 0 can be told from no event. Painting begins some frames after
    // the press, so subscribing here is early enough.
    int sent = -1;
    g->paint()->OnSendLayerImage.Subscribe([&sent](int i) { sent = i; });
    EXPECT_TRUE(g->h().RunUntil([&] { return sent == 0; }, 2.0));
}

TEST_F(ColorShopScenario, AVideoRefillsForFreeAndARefusedOneChangesNothing) {
    auto* ads = g->h().scene().FindObjectOfType<AdManager>(true);
    ASSERT_NE(ads, nullptr);
    SetFullness(2, 0.0f);
    // Three coins do not cover an emptied palette, so the row shows the video button that is
    // pressed below.
    data().SetCurrency(3, false);
    Open();
    std::string askedFor;
    bool answer = false;
    // The answer is captured by reference and given within the press, so changing the variable
    // changes the reply to the next video.
    ads->playVideo = [&](const std::string& placement, std::function<void(bool)> done) {
        askedFor = placement;
        done(answer);
    };
    std::vector<int> charged;
    shop->OnRefilledPalette.Subscribe([&charged](int, int cost) { charged.push_back(cost); });

    ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/List/Content/Palette2/VideoButton"));
    EXPECT_EQ(askedFor, "StoreColorFill");
    EXPECT_EQ(data().colorPaletteData[2].colorData[0].fullness, 0.0f);
    EXPECT_TRUE(charged.empty());

    answer = true;
    ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/List/Content/Palette2/VideoButton"));
    EXPECT_TRUE(data().colorPaletteData[2].IsPaletteFull());
    // One event with cost 0: the refill is announced even though it was free, and the refused
    // video announced nothing.
    EXPECT_EQ(charged, std::vector<int>{0});
    EXPECT_EQ(data().Currency, 3);
    EXPECT_TRUE(data().colorPaletteData[2].isUnlocked);
}

TEST_F(ColorShopScenario, AHighlightedRowPulsesUntilItIsRefilledOrTheShopCloses) {
    SetFullness(4, 0.5f);
    // Plenty of coins, so that the half-full row has a refill button to press later on.
    data().SetCurrency(100000, false);
    Open();
    shop->AnimatePalette(4);
    EXPECT_EQ(shop->animatedPaletteIndex, 4);
    EXPECT_TRUE(shop->paletteSequence.IsActive());
    g->StepSeconds(0.5);
    // Checked in mid-pulse, to prove that there is a scale to reset afterwards.
    EXPECT_GT(Row(4)->transform().localScale().x, 1.0f);
    // Another highlight replaces it.
    shop->AnimatePalette(5);
    // No frame has been stepped, so the old row goes back to scale 1 at once and not by fading
    // out.
    EXPECT_FLOAT_EQ(Row(4)->transform().localScale().x, 1.0f);
    shop->AnimatePalette(4);
    g->StepSeconds(0.3);
    // The refill has to stop the pulse completely: no index, no running sequence and the row at
    // its normal size, even though it was stopped halfway.
    ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/List/Content/Palette4/RefillButton"));
    EXPECT_EQ(shop->animatedPaletteIndex, -1);
    EXPECT_FALSE(shop->paletteSequence.IsActive());
    EXPECT_FLOAT_EQ(Row(4)->transform().localScale().x, 1.0f);

    // A full palette can be highlighted too; here the closing shop is what ends the pulse.
    shop->AnimatePalette(1);
    ASSERT_TRUE(g->h().Press("Canvas/ColorShopPanel/Card/CloseButton"));
    EXPECT_EQ(shop->animatedPaletteIndex, -1);
    EXPECT_FALSE(shop->IsShown());
}

}  // namespace
