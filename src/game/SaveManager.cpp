/*
 * Moves the player's progress between GameData and the stored preferences. LoadData reads the
 * record, repairs numbers out of range, applies it to GameData and writes the completed record
 * back; SaveData builds a new record from GameData and writes that. The record names items by id
 * while GameData selects them by list position, so selections are translated both ways. GameData's
 * palette and item lists must be filled before loading, since only entries already there are
 * updated. Loading must also precede saving, or the stored progress is overwritten by whatever
 * GameData holds.
 */
#include "game/SaveManager.h"

#include <algorithm>
#include <climits>

#include "game/GameData.h"
#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

namespace {
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void AddOnce(std::vector<int>& list, int value) {
    if (!Contains(list, value)) list.push_back(value);
}

// The pointer leads into the vector and goes stale once an entry is added, so use it at once. Null
// means there is no such pair.
SaveData::ColorData* FindColor(std::vector<SaveData::ColorData>& entries, int paletteId, int colorId) {
    for (auto& e : entries)
        if (e.paletteId == paletteId && e.colorId == colorId) return &e;
    return nullptr;
}

// Unlocks the defaults and the saved ids, and picks the saved selection (or
// the fallback index, whose id then goes into the record).
template <typename Item>
int RestoreItems(std::vector<Item>& items, const std::vector<int>& unlockedIds, int& selectedId, int fallbackIndex) {
    // Every flag is overwritten, so an item unlocked in memory but neither default nor in the
    // record becomes locked again.
    for (auto& item : items) item.isUnlocked = item.isDefault || Contains(unlockedIds, item.id);
    // Matching by id survives a reordered list: with ids 7 and 9 and 9 selected, the result is
    // index 1. A new record's -1 normally matches nothing and leads to the fallback.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].id == selectedId) return i;
    // With an empty list the stored id stays as it was, and the fallback index is returned all the
    // same.
    if (fallbackIndex < static_cast<int>(items.size())) selectedId = items[fallbackIndex].id;
    return fallbackIndex;
}

// The reverse of RestoreItems. An index outside the list leaves selectedId unchanged, which for a
// new record is -1, so the next load picks the fallback.
template <typename Item>
void StoreItems(const std::vector<Item>& items, int selectedIndex, std::vector<int>& unlockedIds, int& selectedId) {
    for (const auto& item : items)
        if (item.isUnlocked) AddOnce(unlockedIds, item.id);
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(items.size())) selectedId = items[selectedIndex].id;
}
}  // namespace

::SaveData SaveManager::ReadStoredRecord() {
    // Separates a first start from a damaged record, so a new player causes no error message.
    if (!engine::Prefs::HasKey(SaveDataId)) return {};
    std::string text = engine::Prefs::GetString(SaveDataId, "");
    std::string error;
    if (auto record = ::SaveData::FromJson(text, &error)) return *record;
    engine::Log::Error("Stored save data is unreadable (" + error + "); starting fresh. The old text is kept under \"" +
                       UnreadableSaveDataId + "\".");
    // The copy has to be made here, because LoadData soon writes a new record over the main key. A
    // later unreadable text replaces this copy.
    engine::Prefs::SetString(UnreadableSaveDataId, text);
    return {};
}

namespace {
// Values a damaged or edited save can hold that the game cannot use: each is
// named in one warning and replaced by the default of a new record.
void RepairRanges(::SaveData& record) {
    const ::SaveData fresh;
    constexpr const char* kSource = "Save data";
    auto atLeastZero = [&](const char* key, int& value, int fallback) {
        value = static_cast<int>(engine::InputLimits::CheckRange(kSource, key, std::to_string(value), value, 0,
                                                                 INT_MAX, fallback));
    };
    // Selected ids and sprayIndexInProgress get no range check, as their normal defaults are
    // negative (-1 and -999).
    atLeastZero("currency", record.currency, fresh.currency);
    atLeastZero("currentLevel", record.currentLevel, fresh.currentLevel);
    atLeastZero("currentOrderLevel", record.currentOrderLevel, fresh.currentOrderLevel);
    atLeastZero("GeneralLevelCount", record.GeneralLevelCount, fresh.GeneralLevelCount);
    atLeastZero("playedPremiumLevelCount", record.playedPremiumLevelCount, fresh.playedPremiumLevelCount);
    // The bar is full at 100 and one sale adds at most 100 more before it resets.
    record.progressCurrentPercentage = static_cast<int>(
        engine::InputLimits::CheckRange(kSource, "progressCurrentPercentage",
                                        std::to_string(record.progressCurrentPercentage),
                                        record.progressCurrentPercentage, 0, 200, fresh.progressCurrentPercentage));
}
}  // namespace

void SaveManager::LoadData(GameData& gameData) {
    ::SaveData record = ReadStoredRecord();
    // Done before any value is handed on, so the setters below receive no negative counts or
    // currency.
    RepairRanges(record);

    gameData.SetCurrentLevel(record.currentLevel, false);
    gameData.SetCurrentOrderLevel(record.currentOrderLevel, false);
    gameData.SetGeneralLevelCount(record.GeneralLevelCount, false);
    gameData.SetPlayedPremiumLevelCount(record.playedPremiumLevelCount);
    gameData.SetIsFirstFill(record.isFirstFill);
    gameData.progressCurrentPercentage = record.progressCurrentPercentage;
    gameData.playedOrderLevelIdList = record.playedOrderLevelIdList;
    gameData.sprayIndexInProgress = record.sprayIndexInProgress;
    gameData.isProgressOver = record.isProgressOver;
    gameData.SetCurrency(record.currency, true);

    // Palettes: owned by default, bought, or holding saved dye.
    for (auto& palette : gameData.colorPaletteData) {
        // Each saved share lies within 0..1, so the sum is above zero exactly when some colour has
        // dye left. A palette with default 0 and saved shares 0 and 0.4 sums to 0.4 and is
        // unlocked even if its id is not listed.
        float saved = 0.0f;
        for (const auto& e : record.colorSaveData)
            if (e.paletteId == palette.id) saved += e.fullness;
        palette.isUnlocked =
            palette.defaultColorFullness > 0.0f || Contains(record.unlockedPaletteIds, palette.id) || saved > 0.0f;
    }

    // Dye levels; a colour without an entry starts at its palette's default and gets one.
    for (auto& palette : gameData.colorPaletteData) {
        for (auto& color : palette.colorData) {
            if (auto* e = FindColor(record.colorSaveData, palette.id, color.id)) {
                color.fullness = e->fullness;
            } else {
                color.fullness = palette.defaultColorFullness;
                record.colorSaveData.push_back({palette.id, color.id, palette.defaultColorFullness});
            }
        }
    }

    int brush = RestoreItems(gameData.brushData, record.unlockedBrushIds, record.selectedBrushId, 0);
    // Wood falls back to the first default item, or to index 0 when none is marked default; the
    // other kinds use index 0 directly.
    int firstDefaultWood = 0;
    for (int i = 0; i < static_cast<int>(gameData.woodData.size()); ++i)
        if (gameData.woodData[i].isDefault) {
            firstDefaultWood = i;
            break;
        }
    int wood = RestoreItems(gameData.woodData, record.unlockedWoodIds, record.selectedWoodId, firstDefaultWood);
    int sprayCan = RestoreItems(gameData.sprayCanData, record.unlockedSprayCanIds, record.selectedSprayCanId, 0);
    int signature = RestoreItems(gameData.signatureData, record.unlockedSignatureIds, record.selectedSignatureId, 0);

    gameData.SetSelectedBrushIndex(brush, false);
    gameData.SetSelectedWoodIndex(wood, false);
    gameData.SetSelectedSprayCanIndex(sprayCan, false);
    gameData.SetSelectedSignatureIndex(signature, false);

    // Stores the repaired numbers, added dye entries and fallback selections at once. Ids unlocked
    // by default or through saved dye are not added to the record here; SaveData collects them
    // from the flags.
    WriteAtPlayerPrefs(record);
    IsNotLoadedEver = false;
}

// The record starts empty and is not merged with the stored one, so unlocked ids and dye entries
// whose item or palette has left GameData disappear at the first save.
void SaveManager::SaveData(GameData& gameData) {
    ::SaveData record;
    record.currentLevel = gameData.CurrentLevel;
    record.currentOrderLevel = gameData.CurrentOrderLevel;
    record.GeneralLevelCount = gameData.GeneralLevelCount;
    record.playedPremiumLevelCount = gameData.PlayedPremiumLevelCount;
    record.currency = gameData.Currency;
    record.isFirstFill = gameData.IsFirstFill;
    record.progressCurrentPercentage = gameData.progressCurrentPercentage;
    record.sprayIndexInProgress = gameData.sprayIndexInProgress;
    record.isProgressOver = gameData.isProgressOver;
    record.playedOrderLevelIdList = gameData.playedOrderLevelIdList;

    for (const auto& palette : gameData.colorPaletteData)
        if (palette.isUnlocked) AddOnce(record.unlockedPaletteIds, palette.id);
    // Dye is stored for locked palettes as well. LoadData treats saved dye above zero as
    // ownership, so a palette meant to stay locked must hold none.
    for (const auto& palette : gameData.colorPaletteData) {
        for (const auto& color : palette.colorData) {
            if (auto* e = FindColor(record.colorSaveData, palette.id, color.id))
                e->fullness = color.fullness;
            else
                record.colorSaveData.push_back({palette.id, color.id, color.fullness});
        }
    }

    StoreItems(gameData.brushData, gameData.SelectedBrushIndex, record.unlockedBrushIds, record.selectedBrushId);
    StoreItems(gameData.woodData, gameData.SelectedWoodIndex, record.unlockedWoodIds, record.selectedWoodId);
    StoreItems(gameData.sprayCanData, gameData.SelectedSprayCanIndex, record.unlockedSprayCanIds,
               record.selectedSprayCanId);
    StoreItems(gameData.signatureData, gameData.SelectedSignatureIndex, record.unlockedSignatureIds,
               record.selectedSignatureId);

    WriteAtPlayerPrefs(record);
}

// Replaces the whole stored text; single fields cannot be updated on their own.
void SaveManager::WriteAtPlayerPrefs(const ::SaveData& saveData) {
    engine::Prefs::SetString(SaveDataId, saveData.ToJson());
    engine::Prefs::Save();
}

// Removes only the stored record. GameData in memory and the unreadable copy are untouched, so a
// later SaveData call would write the current progress back.
void SaveManager::ResetSaveData() { engine::Prefs::DeleteKey(SaveDataId); }
