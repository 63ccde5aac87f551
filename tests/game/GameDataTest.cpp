/*
 * Tests GameData on its own, without a scene or a running game. Most tests seed a fresh object,
 * subscribe to its events where these matter, call the setters and compare what was announced with
 * what was stored. The unlock counts also depend on a static tuning value in FirebaseController,
 * which has to be reset after use so that other tests see the defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/FirebaseController.h"
#include "game/GameData.h"

namespace {

// The event carries a start and an end amount. With true both are the new balance. With false the
// start is the current balance, unless _oldCurrency as the previous call left it is above the new
// amount; then the start is the new amount as well.
TEST(GameDataTest, SetCurrencyAnnouncesGainsFromTheOldBalance) {
    GameData d;
    std::vector<std::pair<int, int>> seen;
    d.OnCurrencyChanged.Subscribe([&](int from, int to) { seen.emplace_back(from, to); });

    d.SetCurrency(100, true);   // load: from itself
    d.SetCurrency(200, false);  // gain: from the old balance, _oldCurrency 100
    EXPECT_EQ(d._oldCurrency, 100);
    d.SetCurrency(150, false);  // 100 is not above 150: from the balance 200
    EXPECT_EQ(d._oldCurrency, 200);
    d.SetCurrency(300, true);
    // The balance really falls from 300 to 150, but 300 > 150 makes the event say 150 to 150.
    d.SetCurrency(150, false);  // _oldCurrency 300 > 150: from the new balance
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{100, 100}, {100, 200}, {200, 150}, {300, 300}, {150, 150}}));
    EXPECT_EQ(d.Currency, 150);
}

TEST(GameDataTest, SpendOnlyWhatTheBalanceCoversAndEarnOnlyGains) {
    GameData d;
    // The balance is seeded before subscribing, so this call is missing from the recorded events.
    d.SetCurrency(100, true);
    std::vector<std::pair<int, int>> seen;
    d.OnCurrencyChanged.Subscribe([&](int from, int to) { seen.emplace_back(from, to); });

    EXPECT_TRUE(d.CanAfford(100));
    EXPECT_FALSE(d.CanAfford(101));
    EXPECT_FALSE(d.CanAfford(-5));   // a broken price is no gift
    EXPECT_FALSE(d.TrySpend(101));   // refused: nothing moves, nobody hears
    EXPECT_FALSE(d.TrySpend(-5));
    EXPECT_TRUE(d.TrySpend(60));     // a spend is announced from the new balance
    d.Earn(-10);                     // not a reward
    d.Earn(25);                      // a gain from the old balance
    EXPECT_TRUE(d.TrySpend(65));     // exactly what is left
    EXPECT_EQ(d.Currency, 0);
    // Three events for three accepted changes: 100 - 60 = 40, 40 + 25 = 65, 65 - 65 = 0. The
    // refused spends and the negative reward leave no entry.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{40, 40}, {40, 65}, {0, 0}}));
}

TEST(GameDataTest, SettersRaiseTheirEventOnlyWhenAsked) {
    GameData d;
    // One row for each setter that takes a flag: the label for failure messages, the event it
    // should raise, and calls that write and read the field.
    struct Case {
        const char* name;
        engine::Event<>* event;
        std::function<void(bool)> set;
        std::function<int()> get;
    };
    const std::vector<Case> cases = {
        {"level", &d.OnChangedCurrentLevel, [&](bool e) { d.SetCurrentLevel(5, e); }, [&] { return d.CurrentLevel; }},
        {"order", &d.OnChangedCurrentOrderLevel, [&](bool e) { d.SetCurrentOrderLevel(6, e); },
         [&] { return d.CurrentOrderLevel; }},
        {"count", &d.OnChangedGeneralLevelCount, [&](bool e) { d.SetGeneralLevelCount(7, e); },
         [&] { return d.GeneralLevelCount; }},
        {"wood", &d.OnChangedSelectedWood, [&](bool e) { d.SetSelectedWoodIndex(1, e); },
         [&] { return d.SelectedWoodIndex; }},
        {"brush", &d.OnChangedSelectedBrush, [&](bool e) { d.SetSelectedBrushIndex(2, e); },
         [&] { return d.SelectedBrushIndex; }},
        {"spray", &d.OnChangedSelectedSprayCan, [&](bool e) { d.SetSelectedSprayCanIndex(3, e); },
         [&] { return d.SelectedSprayCanIndex; }},
        {"signature", &d.OnChangedSelectedSignature, [&](bool e) { d.SetSelectedSignatureIndex(4, e); },
         [&] { return d.SelectedSignatureIndex; }},
    };
    // Must stay in the same order as the rows above, since each value is looked up by row index.
    std::vector<int> seeded = {5, 6, 7, 1, 2, 3, 4};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        int raised = 0;
        cases[i].event->Subscribe([&] { ++raised; });
        cases[i].set(false);
        EXPECT_EQ(raised, 0) << cases[i].name;
        EXPECT_EQ(cases[i].get(), seeded[i]) << cases[i].name;
        // The same value is set a second time and the event still comes, so it depends on the flag
        // and not on a change of value.
        cases[i].set(true);
        EXPECT_EQ(raised, 1) << cases[i].name;
    }
    d.SetPlayedPremiumLevelCount(2);
    d.SetIsFirstFill(false);
    EXPECT_EQ(d.PlayedPremiumLevelCount, 2);
    EXPECT_FALSE(d.IsFirstFill);
}

TEST(GameDataTest, PaletteFullnessWithinFloatTolerance) {
    // Builds a palette in which only the fullness values matter; id and colour are placeholders.
    auto palette = [](std::vector<float> fullness) {
        ColorPaletteData p;
        for (float f : fullness) p.colorData.push_back({0, {}, f});
        return p;
    };
    // The value 0.9999999 is within rounding distance of 1 and counts as full, while 0.99 does
    // not.
    EXPECT_TRUE(palette({1.0f, 1.0f, 0.9999999f}).IsPaletteFull());
    EXPECT_FALSE(palette({1.0f, 1.0f, 0.99f}).IsPaletteFull());
    // A palette without colours is not full, although no colour in it falls short. The same holds
    // below for game data without palettes.
    EXPECT_FALSE(palette({}).IsPaletteFull());

    GameData d;
    EXPECT_FALSE(d.IsAllPalettesFull());
    d.colorPaletteData = {palette({1.0f}), palette({1.0f, 1.0f})};
    EXPECT_TRUE(d.IsAllPalettesFull());
    d.colorPaletteData[1].colorData[0].fullness = 0.5f;
    EXPECT_FALSE(d.IsAllPalettesFull());
}

TEST(GameDataTest, UnlockCounts) {
    GameData d;
    d.woodData.resize(3);
    d.brushData.resize(2);
    for (auto& w : d.woodData) w.isUnlocked = true;
    for (auto& b : d.brushData) b.isUnlocked = true;
    // An empty group counts as not unlocked, so full woods and brushes are not enough.
    EXPECT_FALSE(d.IsAllItemsUnlocked());  // no spray cans at all
    d.sprayCanData.resize(10);
    for (auto& s : d.sprayCanData) s.isUnlocked = true;
    d.signatureData.resize(1);  // locked, but signatures do not count
    EXPECT_TRUE(d.IsAllItemsUnlocked());
    d.brushData[1].isUnlocked = false;
    EXPECT_FALSE(d.IsAllItemsUnlocked());
    // The pair is the total first and the unlocked number second: two brushes, one of them
    // unlocked.
    EXPECT_EQ(d.GetUnlockBrushDatas(), (std::array<int, 2>{2, 1}));
    EXPECT_EQ(d.GetUnlockWoodDatas(), (std::array<int, 2>{3, 3}));

    // Two of ten cans sit on Progress pages; they leave the count while the progress reward is off.
    d.isProgressSprayCan = [](int index) { return index == 3 || index == 4; };
    // Can 3 is locked and sits on a Progress page. At percentage 0 cans 3 and 4 are left out,
    // giving 8 of 8. At 20 all ten count and the locked one shows, giving 10 and 9.
    d.sprayCanData[3].isUnlocked = false;
    FirebaseController::ProgressIncrementationPercentage = 0;
    EXPECT_EQ(d.GetUnlockSprayCanDatas(), (std::array<int, 2>{8, 8}));
    FirebaseController::ProgressIncrementationPercentage = 20;
    EXPECT_EQ(d.GetUnlockSprayCanDatas(), (std::array<int, 2>{10, 9}));
    // The percentage is static and would otherwise carry over into later tests.
    FirebaseController::ResetToDefaults();

    std::vector<const CustomizableData*> none;
    EXPECT_FALSE(GameData::IsAllCustomizableItemsUnlocked(none));
}

TEST(GameDataTest, SelectedItemsFollowTheIndexes) {
    GameData d;
    d.woodData.resize(2);
    // The id 8 differs from the index 1, which shows that the selection is a position in the list
    // and not an id.
    d.woodData[1].id = 8;
    d.SetSelectedWoodIndex(1, false);
    ASSERT_NE(d.SelectedWoodData(), nullptr);
    EXPECT_EQ(d.SelectedWoodData()->id, 8);
    // Index 5 is past the two woods, and the brush list is empty; both give null and not a
    // neighbouring item.
    d.SetSelectedWoodIndex(5, false);
    EXPECT_EQ(d.SelectedWoodData(), nullptr);
    EXPECT_EQ(d.SelectedBrushData(), nullptr);
}

}  // namespace
