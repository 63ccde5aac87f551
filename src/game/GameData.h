#pragma once
// The one record of the item catalogues and the player's state. Coins change
// only through CanAfford/TrySpend/Earn (which go through SetCurrency), the
// counters and selections through their setters, so listeners hear about every
// change that matters to them.
#include <array>
#include <functional>
#include <vector>

#include "game/BrushData.h"
#include "game/ColorPaletteData.h"
#include "game/SignatureData.h"
#include "game/SprayCanData.h"
#include "game/WoodData.h"
#include "platform/core/Event.h"

class GameData {
public:
    GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Catalogues (authored).
    std::vector<ColorPaletteData> colorPaletteData;
    std::vector<BrushData> brushData;
    std::vector<WoodData> woodData;
    std::vector<SprayCanData> sprayCanData;
    std::vector<SignatureData> signatureData;

    int levelCountForChestRoom = 3;  // levels per chest-room cycle (tuning value at start-up)

    // Player state.
    int GeneralLevelCount = 0;        // levels finished in total
    int CurrentOrderLevel = 0;        // rotating position in the order-level id list
    int CurrentLevel = 0;             // position in the level sequence (accepted orders excluded)
    int PlayedPremiumLevelCount = 0;
    std::vector<int> playedOrderLevelIdList;  // each id at most once
    int SelectedWoodIndex = 0;        // indexes into the catalogues, not ids
    int SelectedBrushIndex = 0;
    int SelectedSprayCanIndex = 0;
    int SelectedSignatureIndex = 0;
    int Currency = 0;
    int _oldCurrency = 0;             // "from" of the last currency change; not saved
    bool IsFirstFill = true;          // until the first dye refill in the paint panel
    int progressCurrentPercentage = 0;
    int sprayIndexInProgress = -999;  // -999 never chosen, -1 none left
    bool isProgressOver = false;

    // Events.
    engine::Event<int, int> OnCurrencyChanged;  // (from, to)
    engine::Event<> OnChangedCurrentLevel;
    engine::Event<> OnChangedCurrentOrderLevel;
    engine::Event<> OnChangedGeneralLevelCount;
    engine::Event<> OnChangedSelectedWood;
    engine::Event<> OnChangedSelectedBrush;
    engine::Event<> OnChangedSelectedSprayCan;
    engine::Event<> OnChangedSelectedSignature;

    // Setters; the flag says whether to raise the change event.
    void SetCurrentLevel(int level, bool invokeAction);
    void SetCurrentOrderLevel(int level, bool invokeAction);
    void SetGeneralLevelCount(int level, bool invokeAction);
    void SetSelectedWoodIndex(int index, bool invokeAction);
    void SetSelectedBrushIndex(int index, bool invokeAction);
    void SetSelectedSprayCanIndex(int index, bool invokeAction);
    void SetSelectedSignatureIndex(int index, bool invokeAction);
    void SetPlayedPremiumLevelCount(int value);
    void SetIsFirstFill(bool isFirst);
    // A gain is announced from the old balance; a spend (or a set that asks for
    // it) is announced with from equal to the new balance.
    void SetCurrency(int currency, bool isSetOldCurrencyToo);
    // Adds (or with a negative amount takes) coins, held at the int limits
    // instead of wrapping; announced as SetCurrency(balance + amount, false).
    void AddCurrency(int amount);
    // The coin owner's three doors. A price below zero is never affordable, so a
    // broken price cannot turn a purchase into a gift.
    bool CanAfford(int price) const;
    // Takes the price when the balance covers it (announced as a spend); false and
    // no change otherwise.
    bool TrySpend(int price);
    // Adds a reward (announced as a gain); a negative amount changes nothing.
    void Earn(int amount);
    // The counters one higher, held at the int limit.
    void IncrementGeneralLevelCount(bool invokeAction);
    void IncrementCurrentLevel(bool invokeAction);
    void IncrementCurrentOrderLevel(bool invokeAction);
    void IncrementPlayedPremiumLevelCount();

    // The item at each selection index; null when the index is outside its catalogue.
    WoodData* SelectedWoodData();
    BrushData* SelectedBrushData();
    SprayCanData* SelectedSprayCanData();
    SignatureData* SelectedSignatureData();

    bool IsAllPalettesFull() const;
    // False for an empty list; else true when every item is unlocked.
    static bool IsAllCustomizableItemsUnlocked(const std::vector<const CustomizableData*>& dataList);
    // Woods, brushes and spray cans (signatures are not counted).
    bool IsAllItemsUnlocked() const;
    // {catalogue size, unlocked}.
    std::array<int, 2> GetUnlockBrushDatas() const;
    std::array<int, 2> GetUnlockWoodDatas() const;
    // As above, but spray cans on Progress pages are left out while the
    // progress reward is off (ProgressIncrementationPercentage 0).
    std::array<int, 2> GetUnlockSprayCanDatas() const;

    // The store knows which page a spray can sits on; it answers here whether
    // the can at a catalogue index is on a Progress page. Without an answer no
    // can counts as a Progress can.
    std::function<bool(int sprayCanIndex)> isProgressSprayCan;
};
