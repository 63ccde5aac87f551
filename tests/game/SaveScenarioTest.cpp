/*
 * Boots the game through GameHarness up to the menu and checks how the stored save, the catalogue
 * and the remote tuning values are combined into the player's state. Loading happens on the first
 * frame, so stored Prefs and remote values go into the options, and a listener has to subscribe
 * between building the harness and RunUntilMenu. The outcome is then read from GameData and from
 * the texts kept in Prefs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/SaveData.h"
#include "platform/storage/Prefs.h"
#include "support/GameHarness.h"

namespace {
using burltest::GameHarness;
using burltest::GameHarnessOptions;

TEST(SaveScenario, FreshInstallStoresTheDefaultPlayer) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    std::string text = engine::Prefs::GetString("SaveData", "");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // ordered_json keeps the keys in the order of the text. The plain json type sorts them, and
    // the checks on the first and last key would then say nothing about the stored order.
    auto j = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(j.begin().key(), "colorSaveData");
    EXPECT_EQ((--j.end()).key(), "isFirstFill");
    EXPECT_EQ(j["currency"], 200);
    EXPECT_EQ(j["sprayIndexInProgress"], -999);
    EXPECT_EQ(j["isFirstFill"], true);
    EXPECT_EQ(j["selectedBrushId"], 1);
    EXPECT_EQ(j["selectedWoodId"], 1);
    EXPECT_EQ(j["selectedSprayCanId"], 1);
    EXPECT_EQ(j["selectedSignatureId"], 1);

    const auto& palettes = g.data().colorPaletteData;
    // The list needs one dye entry for each colour of each palette, locked palettes included.
    std::size_t colours = 0;
    for (const auto& p : palettes) colours += p.colorData.size();
    ASSERT_EQ(j["colorSaveData"].size(), colours);
    for (const auto& entry : j["colorSaveData"]) {
        int palette = entry["paletteId"];
        // Only the first two palettes start with full dye, and having dye goes together with being
        // unlocked, as the checks after the loop show.
        float expected = (palette == palettes[0].id || palette == palettes[1].id) ? 1.0f : 0.0f;
        EXPECT_FLOAT_EQ(entry["fullness"].get<float>(), expected);
    }
    EXPECT_TRUE(palettes[1].isUnlocked);
    EXPECT_FALSE(palettes[2].isUnlocked);
    EXPECT_EQ(palettes[0].refillCost, 200);
    EXPECT_TRUE(g.data().woodData[0].isUnlocked);
    EXPECT_FALSE(g.data().woodData[1].isUnlocked);
    EXPECT_FALSE(g.game()->SaveManager().IsNotLoadedEver);
}

TEST(SaveScenario, SavingTwiceWritesIdenticalText) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    ASSERT_TRUE(g.PlayLevel());
    g.data().SetCurrency(640, false);
    // The record is rebuilt from GameData on each save, so a repeated save must not append dye
    // entries or unlocked ids a second time.
    g.game()->SaveManager().SaveData(g.data());
    std::string first = engine::Prefs::GetString("SaveData", "");
    g.game()->SaveManager().SaveData(g.data());
    EXPECT_EQ(engine::Prefs::GetString("SaveData", ""), first);
    EXPECT_NE(first.find("\"currency\":640"), std::string::npos);
}

TEST(SaveScenario, TheLoadAnnouncesTheBalanceAndSalesCountUpFromIt) {
    GameHarness g;  // the scene is built; loading happens on the first frame
    std::vector<std::pair<int, int>> seen;
    g.data().OnCurrencyChanged.Subscribe([&](int from, int to) { seen.emplace_back(from, to); });
    ASSERT_TRUE(g.RunUntilMenu());
    g.data().SetCurrency(500, false);  // a sale
    g.data().SetCurrency(300, false);  // a purchase; _oldCurrency 200 is not above 300
    g.data().SetCurrency(100, false);  // _oldCurrency 500 is above 100
    // _oldCurrency lags one change behind the balance. If it is above the new amount, the new
    // amount is announced twice and nothing counts: 500 is above 100, giving {100, 100}. Otherwise
    // the first number is the balance being left, as in {500, 300}.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{200, 200}, {200, 500}, {500, 300}, {100, 100}}));
}

TEST(SaveScenario, TuningValuesReachTheCatalogueBeforeTheLoad) {
    GameHarnessOptions o;
    o.remoteValues = std::map<std::string, std::string>{{"DefaultWoodId", "4"},
                                                        {"DefaultUnlockedColorPaletteCount", "3"},
                                                        {"ColorPalettePricesList", "150,x,-5"},
                                                        {"PaletteRefillCost", "250"},
                                                        {"ReduceColorAmount", "25"},
                                                        {"LevelCountForChestRoom", "5"}};
    GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu());
    auto& d = g.data();
    EXPECT_EQ(d.SelectedWoodData()->id, 4);
    // The default moves to the wood with id 4, at index 3, and the first wood loses it, so there
    // are not two defaults to choose from.
    EXPECT_TRUE(d.woodData[3].isDefault);
    EXPECT_FALSE(d.woodData[0].isDefault);
    EXPECT_TRUE(d.woodData[3].isUnlocked);
    // A count of 3 reaches index 2, which is locked in a fresh install without this setting.
    EXPECT_TRUE(d.colorPaletteData[2].isUnlocked);
    EXPECT_FLOAT_EQ(d.colorPaletteData[2].defaultColorFullness, 1.0f);
    std::vector<int> costs;
    for (const auto& p : d.colorPaletteData) costs.push_back(p.refillCost);
    // Only 150 is a usable price. The entries x and -5, and the three palettes beyond the end of
    // the list, take PaletteRefillCost, 250.
    EXPECT_EQ(costs, (std::vector<int>{150, 250, 250, 250, 250, 250}));
    // The setting is a percentage: 25 becomes 0.25.
    EXPECT_FLOAT_EQ(d.brushData[0].reduceColorAmount, 0.25f);
    EXPECT_EQ(d.levelCountForChestRoom, 5);
}

TEST(SaveScenario, ASavedGameIsRestoredAndItsStaleSelectionsRepaired) {
    SaveData old;
    old.currentLevel = 6;
    old.GeneralLevelCount = 9;
    old.currency = 1234;
    old.selectedWoodId = 77;   // removed from the catalogue
    old.selectedBrushId = 3;
    old.unlockedBrushIds = {3};
    old.colorSaveData = {{3, 1, 0.5f}};  // a palette never bought, with dye left
    GameHarnessOptions o;
    o.prefsAtStart = {{"SaveData", engine::PrefValue::String(old.ToJson())}};
    GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu());
    auto& d = g.data();
    EXPECT_EQ(d.CurrentLevel, 6);
    EXPECT_EQ(d.GeneralLevelCount, 9);
    EXPECT_EQ(d.Currency, 1234);
    // Id 77 matches no wood, so the default wood takes its place, while brush 3 still exists and
    // stays selected.
    EXPECT_EQ(d.SelectedWoodData()->id, 1);
    EXPECT_EQ(d.SelectedBrushData()->id, 3);
    // The palette with id 3 is not among the unlocked ids of the record; its dye of 0.5 alone
    // unlocks it.
    EXPECT_TRUE(d.colorPaletteData[2].isUnlocked);
    // No save is requested here, so the repaired ids can only have been written by the load
    // itself.
    auto stored = SaveData::FromJson(engine::Prefs::GetString("SaveData", ""));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->selectedWoodId, 1);
    EXPECT_EQ(stored->selectedBrushId, 3);
}

TEST(SaveScenario, AnUnreadableSaveIsKeptAsideAndTheGameStillStarts) {
    GameHarnessOptions o;
    o.prefsAtStart = {{"SaveData", engine::PrefValue::String("{\"currency\":[")}};
    GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu());
    EXPECT_EQ(g.data().Currency, 200);
    // The original text is kept under a key of its own, because the fresh default record takes
    // over SaveData.
    EXPECT_EQ(engine::Prefs::GetString("SaveData.Unreadable", ""), "{\"currency\":[");
    // The rfind call with position 0 tests for a prefix, so the logged line may go on with details
    // of the error.
    bool logged = false;
    for (const auto& line : g.log().Lines())
        logged = logged || (line.type == engine::LogType::Error && line.text.rfind("Stored save data is unreadable", 0) == 0);
    EXPECT_TRUE(logged);
}

}  // namespace
