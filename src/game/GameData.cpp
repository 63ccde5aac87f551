/*
 * Holds the player's progress, selections and money, and answers questions about what is unlocked.
 * Setters store the value before they raise their event, so a listener reads the new state; most
 * let the caller suppress the event. Increments go through the matching setter, and every change
 * of money here ends in SetCurrency. Selections are plain indices that are checked when the item
 * is looked up, not when they are set.
 */
#include "game/GameData.h"

#include "game/FirebaseController.h"
#include "platform/core/InputLimits.h"

void GameData::SetCurrentLevel(int level, bool invokeAction) {
    CurrentLevel = level;
    if (invokeAction) OnChangedCurrentLevel.Invoke();
}

void GameData::SetCurrentOrderLevel(int level, bool invokeAction) {
    CurrentOrderLevel = level;
    if (invokeAction) OnChangedCurrentOrderLevel.Invoke();
}

void GameData::SetGeneralLevelCount(int level, bool invokeAction) {
    GeneralLevelCount = level;
    if (invokeAction) OnChangedGeneralLevelCount.Invoke();
}

// Any index is stored; one outside the list makes SelectedWoodData return null.
void GameData::SetSelectedWoodIndex(int index, bool invokeAction) {
    SelectedWoodIndex = index;
    if (invokeAction) OnChangedSelectedWood.Invoke();
}

void GameData::SetSelectedBrushIndex(int index, bool invokeAction) {
    SelectedBrushIndex = index;
    if (invokeAction) OnChangedSelectedBrush.Invoke();
}

void GameData::SetSelectedSprayCanIndex(int index, bool invokeAction) {
    SelectedSprayCanIndex = index;
    if (invokeAction) OnChangedSelectedSprayCan.Invoke();
}

void GameData::SetSelectedSignatureIndex(int index, bool invokeAction) {
    SelectedSignatureIndex = index;
    if (invokeAction) OnChangedSelectedSignature.Invoke();
}

void GameData::SetPlayedPremiumLevelCount(int value) { PlayedPremiumLevelCount = value; }

void GameData::SetIsFirstFill(bool isFirst) { IsFirstFill = isFirst; }

// Listeners get a start and an end value. With a previous start of 100 and a balance of 150,
// setting 120 reports 150 to 120 and stores 150 as the new start. Setting 100 next reports 100 to
// 100, because 150 is above it.
void GameData::SetCurrency(int currency, bool isSetOldCurrencyToo) {
    // Compared with the "from" of the previous change, not with the balance.
    int from = (_oldCurrency > currency || isSetOldCurrencyToo) ? currency : Currency;
    _oldCurrency = from;
    Currency = currency;
    OnCurrencyChanged.Invoke(from, currency);
}

// Avoids a plain +, whose overflow is undefined for int. A negative amount is accepted and lowers
// the balance unchecked; Earn and TrySpend are the guarded ways in.
void GameData::AddCurrency(int amount) { SetCurrency(engine::InputLimits::SaturatingAdd(Currency, amount), false); }

// A negative price is refused, since subtracting it would add money.
bool GameData::CanAfford(int price) const { return price >= 0 && Currency >= price; }

bool GameData::TrySpend(int price) {
    if (!CanAfford(price)) return false;
    // CanAfford has shown that price lies between 0 and the balance, so the result cannot drop
    // below zero. A price of 0 succeeds and still raises the event.
    SetCurrency(Currency - price, false);
    return true;
}

void GameData::Earn(int amount) {
    // Negative amounts are ignored without notice, while 0 passes and raises the event.
    if (amount >= 0) AddCurrency(amount);
}

void GameData::IncrementGeneralLevelCount(bool invokeAction) {
    SetGeneralLevelCount(engine::InputLimits::SaturatingAdd(GeneralLevelCount, 1), invokeAction);
}

void GameData::IncrementCurrentLevel(bool invokeAction) {
    SetCurrentLevel(engine::InputLimits::SaturatingAdd(CurrentLevel, 1), invokeAction);
}

void GameData::IncrementCurrentOrderLevel(bool invokeAction) {
    SetCurrentOrderLevel(engine::InputLimits::SaturatingAdd(CurrentOrderLevel, 1), invokeAction);
}

void GameData::IncrementPlayedPremiumLevelCount() {
    SetPlayedPremiumLevelCount(engine::InputLimits::SaturatingAdd(PlayedPremiumLevelCount, 1));
}

namespace {
// Returns null for an index outside the list, which includes any index into an empty one. The
// pointer refers into the vector and is valid only until the list is replaced or grows.
template <typename T>
T* At(std::vector<T>& list, int index) {
    return (index >= 0 && index < static_cast<int>(list.size())) ? &list[index] : nullptr;
}
template <typename T>
std::vector<const CustomizableData*> Items(const std::vector<T>& list) {
    // These point into list, so the result must not outlive it or any change to its size.
    std::vector<const CustomizableData*> out;
    out.reserve(list.size());
    for (const auto& item : list) out.push_back(&item);
    return out;
}
template <typename T>
std::array<int, 2> CountUnlocked(const std::vector<T>& list) {
    int unlocked = 0;
    for (const auto& item : list)
        if (item.isUnlocked) ++unlocked;
    // The total comes first and the unlocked count second; GetUnlockSprayCanDatas uses the same
    // order.
    return {static_cast<int>(list.size()), unlocked};
}
}  // namespace

WoodData* GameData::SelectedWoodData() { return At(woodData, SelectedWoodIndex); }
BrushData* GameData::SelectedBrushData() { return At(brushData, SelectedBrushIndex); }
SprayCanData* GameData::SelectedSprayCanData() { return At(sprayCanData, SelectedSprayCanIndex); }
SignatureData* GameData::SelectedSignatureData() { return At(signatureData, SelectedSignatureIndex); }

bool GameData::IsAllPalettesFull() const {
    // Without this test the loop would report an empty list as full.
    if (colorPaletteData.empty()) return false;
    for (const auto& palette : colorPaletteData)
        if (!palette.IsPaletteFull()) return false;
    return true;
}

bool GameData::IsAllCustomizableItemsUnlocked(const std::vector<const CustomizableData*>& dataList) {
    if (dataList.empty()) return false;
    // A null entry counts as locked.
    for (const auto* item : dataList)
        if (!item || !item->isUnlocked) return false;
    return true;
}

bool GameData::IsAllItemsUnlocked() const {
    // Signatures and palettes are not considered, and one empty list among these three makes the
    // answer false.
    return IsAllCustomizableItemsUnlocked(Items(woodData)) && IsAllCustomizableItemsUnlocked(Items(brushData)) &&
           IsAllCustomizableItemsUnlocked(Items(sprayCanData));
}

std::array<int, 2> GameData::GetUnlockBrushDatas() const { return CountUnlocked(brushData); }
std::array<int, 2> GameData::GetUnlockWoodDatas() const { return CountUnlocked(woodData); }

std::array<int, 2> GameData::GetUnlockSprayCanDatas() const {
    bool progressOff = FirebaseController::ProgressIncrementationPercentage == 0;
    int total = 0, unlocked = 0;
    for (int i = 0; i < static_cast<int>(sprayCanData.size()); ++i) {
        // With progress switched off, these cans leave both numbers: of five cans with two such,
        // the total is 3. The callback is tested first because it may not be set, and then all
        // cans count.
        if (progressOff && isProgressSprayCan && isProgressSprayCan(i)) continue;
        ++total;
        if (sprayCanData[i].isUnlocked) ++unlocked;
    }
    return {total, unlocked};
}
