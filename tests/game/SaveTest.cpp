/*
 * Tests the save in two layers: SaveData converting itself to JSON text and back, and SaveManager
 * moving state between that record, Prefs and a small GameData. A load takes the stored record, or
 * a default one if there is none or it cannot be read, matches it against the catalogue and stores
 * the result. A save rebuilds the record from GameData. The manager tests share one fixture, which
 * installs an in-memory Prefs store first, so a test that needs an older save writes it before
 * calling LoadData.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/utilities/DeviceUtilsSave.h"
#include "game/GameData.h"
#include "game/SaveData.h"
#include "game/SaveManager.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"

namespace {

// These names are the stored format, including their mixed capitals. A renamed key would count as
// absent in an existing save, and its field would silently fall back to the default.
const char* kKeyOrder[] = {"colorSaveData", "currentLevel", "currentOrderLevel", "GeneralLevelCount",
                           "playedPremiumLevelCount", "selectedBrushId", "selectedWoodId", "selectedSprayCanId",
                           "selectedSignatureId", "progressCurrentPercentage", "sprayIndexInProgress", "currency",
                           "isProgressOver", "unlockedBrushIds", "unlockedWoodIds", "unlockedSprayCanIds",
                           "unlockedSignatureIds", "unlockedPaletteIds", "playedOrderLevelIdList", "isFirstFill"};

TEST(SaveDataTest, NewRecordIsCompactJsonWithTheKeysInOrder) {
    SaveData d;
    d.colorSaveData.push_back({3, 2, 0.9f});
    std::string text = d.ToJson();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);
    auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(kKeyOrder), std::end(kKeyOrder)));
    EXPECT_EQ(j["currency"], 200);
    EXPECT_EQ(j["sprayIndexInProgress"], -999);
    // A bare record knows no catalogue, so -1 stands for no selection. SaveManager replaces it
    // with the id of a real item during the load.
    EXPECT_EQ(j["selectedWoodId"], -1);
    EXPECT_EQ(j["isFirstFill"], true);
    // Widened to double, 0.9f would print as 0.8999999761581421. The short 0.9 shows that dye is
    // written with only the digits a float needs.
    EXPECT_NE(text.find("{\"paletteId\":3,\"colorId\":2,\"fullness\":0.9}"), std::string::npos) << text;
}

TEST(SaveDataTest, ReadsBackWhatItWrites) {
    SaveData d;
    // 0.33333334f needs all its digits to come back as the same float, and the comparison below is
    // exact. The currency further down is the largest int, and the negative order level checks
    // that the sign survives.
    d.colorSaveData = {{1, 1, 1.0f}, {1, 2, 0.33333334f}, {2, 7, 0.0f}};
    d.currentLevel = 12;
    d.currentOrderLevel = -3;
    d.GeneralLevelCount = 40;
    d.selectedWoodId = 9;
    d.currency = 2147483647;
    d.isProgressOver = true;
    d.unlockedWoodIds = {1, 9};
    d.playedOrderLevelIdList = {101, 103};
    d.isFirstFill = false;
    auto back = SaveData::FromJson(d.ToJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, d);
}

TEST(SaveDataTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    auto d = SaveData::FromJson(R"({"currency":5,"somethingNew":[1,2],"colorSaveData":[{"paletteId":4}]})");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->currency, 5);
    EXPECT_EQ(d->sprayIndexInProgress, -999);
    EXPECT_TRUE(d->isFirstFill);
    ASSERT_EQ(d->colorSaveData.size(), 1u);
    // Defaults also apply inside a list entry: with only the palette given, the colour id and the
    // dye are both 0.
    EXPECT_EQ(d->colorSaveData[0], (SaveData::ColorData{4, 0, 0.0f}));
}

TEST(SaveDataTest, DyeOutsideZeroToOneIsBroughtIntoRange) {
    // 1e300 is valid JSON but far beyond what a float can hold, and still comes out as exactly 1.
    // A number out of range is corrected, whereas dye of the wrong type makes the whole text
    // unreadable.
    auto d = SaveData::FromJson(
        R"({"colorSaveData":[{"paletteId":1,"colorId":1,"fullness":1e300},{"paletteId":1,"colorId":2,"fullness":-0.5},)"
        R"({"paletteId":1,"colorId":3,"fullness":0.25}]})");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->colorSaveData, (std::vector<SaveData::ColorData>{{1, 1, 1.0f}, {1, 2, 0.0f}, {1, 3, 0.25f}}));
}

TEST(SaveDataTest, TextThatDoesNotFitTheRecordIsRefused) {
    // One unfit field refuses the entire record instead of dropping that field. Numbers are not
    // bent to fit: 5000000000 exceeds the int limit of 2147483647, 1.5 is not cut to 1, and 1 is
    // not taken for true. The last text lacks its closing brace.
    const char* bad[] = {
        "",
        "not json",
        "[1,2,3]",
        "\"SaveData\"",
        R"({"currency":"lots"})",
        R"({"currency":5000000000})",
        R"({"currency":1.5})",
        R"({"isFirstFill":1})",
        R"({"unlockedWoodIds":[1,"2"]})",
        R"({"unlockedWoodIds":7})",
        R"({"colorSaveData":[{"paletteId":1,"colorId":1,"fullness":"full"}]})",
        R"({"colorSaveData":[5]})",
        R"({"currentLevel":1)",
    };
    for (const char* text : bad) {
        // Declared inside the loop, so a message left from the previous text cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(SaveData::FromJson(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A small catalogue built in code: 2 brushes, 3 woods (the second is the
// default), 1 spray can, 2 signatures, 2 palettes (the first full by default).
class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetBackend(prefs);
        // Each kind of item has its own range of ids, and none equals its index, so mixing up an
        // id with an index or a wood with a brush makes a test fail.
        for (int id : {11, 12}) data.brushData.emplace_back().id = id;
        for (int id : {21, 22, 23}) data.woodData.emplace_back().id = id;
        data.woodData[1].isDefault = true;
        data.sprayCanData.emplace_back().id = 31;
        for (int id : {41, 42}) data.signatureData.emplace_back().id = id;
        auto& full = data.colorPaletteData.emplace_back();
        full.id = 1;
        // The default dye is what makes this palette start unlocked. Its colours are created with
        // 0, so a fullness of 1 after the load shows that the default was applied to them.
        full.defaultColorFullness = 1.0f;
        full.colorData = {ColorData{1, {}, 0}, ColorData{2, {}, 0}};
        auto& empty = data.colorPaletteData.emplace_back();
        empty.id = 2;
        empty.colorData = {ColorData{1, {}, 0}, ColorData{1, {}, 0}, ColorData{3, {}, 0}};  // two colours share id 1
    }
    void TearDown() override { engine::Prefs::SetBackend(nullptr); }

    // Parses the text in Prefs anew on each call, so it shows what was stored and not what data
    // holds in memory. The result is dereferenced unchecked: call it only when a readable record
    // is present.
    SaveData Stored() { return *SaveData::FromJson(engine::Prefs::GetString("SaveData", "")); }

    std::shared_ptr<engine::MemoryPrefsBackend> prefs = std::make_shared<engine::MemoryPrefsBackend>();
    GameData data;
    SaveManager save;
};

TEST_F(SaveManagerTest, FreshInstallStoresTheDefaultRecordAtOnce) {
    std::vector<std::pair<int, int>> currency;
    // Both listeners have to be in place before LoadData, because the balance is announced during
    // the load.
    data.OnCurrencyChanged.Subscribe([&](int from, int to) { currency.emplace_back(from, to); });
    int selectionEvents = 0;
    data.OnChangedSelectedWood.Subscribe([&] { ++selectionEvents; });
    EXPECT_TRUE(save.IsNotLoadedEver);
    save.LoadData(data);
    EXPECT_FALSE(save.IsNotLoadedEver);

    EXPECT_EQ(data.Currency, 200);
    // The load announces the balance with equal numbers, so a listener gets the value without a
    // change to count through. Selections are restored without an event.
    EXPECT_EQ(currency, (std::vector<std::pair<int, int>>{{200, 200}}));
    EXPECT_EQ(selectionEvents, 0);
    // The wood flagged as default is chosen, at index 1. No brush carries the flag, so the first
    // one is taken. Only the chosen wood is unlocked, not the ones before it.
    EXPECT_EQ(data.SelectedWoodIndex, 1);
    EXPECT_EQ(data.SelectedBrushIndex, 0);
    EXPECT_TRUE(data.woodData[1].isUnlocked);
    EXPECT_FALSE(data.woodData[0].isUnlocked);
    EXPECT_TRUE(data.colorPaletteData[0].isUnlocked);
    EXPECT_FALSE(data.colorPaletteData[1].isUnlocked);
    EXPECT_FLOAT_EQ(data.colorPaletteData[0].colorData[1].fullness, 1.0f);
    EXPECT_TRUE(data.IsFirstFill);
    EXPECT_EQ(data.sprayIndexInProgress, -999);

    // LoadData has already written the record, with no save call in between. Selections are stored
    // as ids, not indexes: wood index 1 becomes 22.
    SaveData stored = Stored();
    EXPECT_EQ(stored.currency, 200);
    EXPECT_EQ(stored.selectedBrushId, 11);
    EXPECT_EQ(stored.selectedWoodId, 22);
    EXPECT_EQ(stored.selectedSprayCanId, 31);
    EXPECT_EQ(stored.selectedSignatureId, 41);
    // One entry per (palette, colour) pair; the repeated colour id shares its entry.
    EXPECT_EQ(stored.colorSaveData, (std::vector<SaveData::ColorData>{{1, 1, 1.0f}, {1, 2, 1.0f}, {2, 1, 0.0f}, {2, 3, 0.0f}}));
    EXPECT_GE(prefs->SaveCount(), 1);
}

TEST_F(SaveManagerTest, RemovedSelectionsAreRepairedAndStored) {
    SaveData old;
    old.selectedWoodId = 99;   // a wood that no longer exists
    old.selectedBrushId = 12;  // still there
    old.selectedSignatureId = 7;
    old.unlockedBrushIds = {12};
    engine::Prefs::SetString("SaveData", old.ToJson());
    save.LoadData(data);
    // Id 99 is gone, so the default wood at index 1 is selected. Signature 7 is gone too, but no
    // signature is flagged as default, so the first one is used. Brush 12 still exists and keeps
    // its place.
    EXPECT_EQ(data.SelectedWoodIndex, 1);
    EXPECT_EQ(data.SelectedBrushIndex, 1);
    EXPECT_EQ(data.SelectedSignatureIndex, 0);
    EXPECT_TRUE(data.brushData[1].isUnlocked);
    SaveData stored = Stored();
    EXPECT_EQ(stored.selectedWoodId, 22);
    EXPECT_EQ(stored.selectedBrushId, 12);
    EXPECT_EQ(stored.selectedSignatureId, 41);
}

TEST_F(SaveManagerTest, SavedDyeUnlocksAPaletteThatWasNeverBought) {
    SaveData old;
    old.colorSaveData = {{2, 3, 0.25f}, {5, 1, 0.5f}};  // palette 5 is gone
    engine::Prefs::SetString("SaveData", old.ToJson());
    save.LoadData(data);
    // The record lists no unlocked palettes; the dye of 0.25 in one colour is enough to unlock the
    // whole palette. The colours without an entry keep its default dye of 0.
    EXPECT_TRUE(data.colorPaletteData[1].isUnlocked);
    EXPECT_FLOAT_EQ(data.colorPaletteData[1].colorData[2].fullness, 0.25f);
    EXPECT_FLOAT_EQ(data.colorPaletteData[1].colorData[0].fullness, 0.0f);
    // The stale entry stays until the next save rebuilds the list from the catalogue.
    EXPECT_EQ(Stored().colorSaveData.front(), (SaveData::ColorData{2, 3, 0.25f}));
    EXPECT_EQ(Stored().colorSaveData.size(), 5u);  // 2 old + (1,1), (1,2), (2,1)
    save.SaveData(data);
    // The rebuilt list has one entry per pair in the catalogue: (1,1), (1,2), (2,1) and (2,3). The
    // entry for palette 5 disappears, and the unlock gained through dye is now written as an id.
    EXPECT_EQ(Stored().colorSaveData.size(), 4u);
    EXPECT_EQ(Stored().unlockedPaletteIds, (std::vector<int>{1, 2}));
}

TEST_F(SaveManagerTest, SavingTwiceWritesIdenticalText) {
    save.LoadData(data);
    data.SetCurrency(750, false);
    data.colorPaletteData[0].colorData[0].fullness = 0.3f;
    data.woodData[2].isUnlocked = true;
    data.SetSelectedWoodIndex(2, false);
    data.playedOrderLevelIdList = {102};
    save.SaveData(data);
    std::string first = engine::Prefs::GetString("SaveData", "");
    save.SaveData(data);
    EXPECT_EQ(engine::Prefs::GetString("SaveData", ""), first);

    // And it loads back into the same player state.
    GameData again;
    // Only the item lists are copied. The balance, the selected indexes and the played order
    // levels are not, so they can reach this object only through the stored record.
    again.woodData = data.woodData;
    again.brushData = data.brushData;
    again.sprayCanData = data.sprayCanData;
    again.signatureData = data.signatureData;
    again.colorPaletteData = data.colorPaletteData;
    // The copied woods still carry their unlocked flags. Clearing them makes the record the only
    // source for the third wood being unlocked.
    for (auto& w : again.woodData) w.isUnlocked = false;
    SaveManager().LoadData(again);
    EXPECT_EQ(again.Currency, 750);
    EXPECT_EQ(again.SelectedWoodIndex, 2);
    EXPECT_TRUE(again.woodData[2].isUnlocked);
    EXPECT_FLOAT_EQ(again.colorPaletteData[0].colorData[0].fullness, 0.3f);
    EXPECT_EQ(again.playedOrderLevelIdList, std::vector<int>{102});
    // Loading a record that needs no repair leaves the stored text as it was, character for
    // character.
    EXPECT_EQ(engine::Prefs::GetString("SaveData", ""), first);
}

TEST_F(SaveManagerTest, UnreadableTextIsKeptAsideAndThePlayerStartsFresh) {
    engine::Prefs::SetString("SaveData", "{\"currency\": \"lots\"");
    save.LoadData(data);
    EXPECT_EQ(data.Currency, 200);
    // The text is kept exactly as it was found. The default record has replaced it under SaveData,
    // so this copy is all that remains of the old save.
    EXPECT_EQ(engine::Prefs::GetString("SaveData.Unreadable", ""), "{\"currency\": \"lots\"");
    EXPECT_EQ(Stored().currency, 200);
    EXPECT_FALSE(save.IsNotLoadedEver);
}

TEST_F(SaveManagerTest, ResetDeletesTheRecordAndStoreNamesDefaultToEmpty) {
    save.LoadData(data);
    save.ResetSaveData();
    // The key itself is removed, so the next load sees a new player and not a record of defaults.
    EXPECT_FALSE(engine::Prefs::HasKey("SaveData"));
    EXPECT_EQ(DeviceUtilsSave::StoreName(), "");
    EXPECT_EQ(DeviceUtilsSave::OldStoreName(), "");
    DeviceUtilsSave::SetStoreName("com.android.vending");
    DeviceUtilsSave::SetOldStoreName("old.store");
    // The setters write straight to these fixed keys. A name stored under one of them would no
    // longer be found if the key changed.
    EXPECT_EQ(engine::Prefs::GetString("INSTALLED_STORENAME", ""), "com.android.vending");
    EXPECT_EQ(engine::Prefs::GetString("BRASKLYTICS_STORENAME", ""), "old.store");
}

}  // namespace
