#pragma once
// The store of woods, spray cans, signatures and brushes. Each catalogue is
// laid out in pages of storeItemCountAtPage items, and the page an item falls
// on decides how it is won: Coin pages sell one random locked item at a time
// for the page's price, Chest pages are handed out by the chest room, Progress
// pages by the offer screen's progress bar, and Premium pages are unlocked as
// soon as the store is built. Unlocked items are chosen by tapping them; the
// choice goes into the player data at once. Built once per run, right after
// loading has finished.
//
// The panel is the store's look: tabs, pagers, tiles, buttons and captions.
// What is on which page, what it costs, what is locked and what a pick lands
// on is the page model of each store (StoreCatalogue), which the panel asks.
#include <array>
#include <string>
#include <vector>

#include "economy/SprayCanStore.h"
#include "economy/StoreCatalogue.h"
#include "economy/StorePageItem.h"
#include "game/BaseUIPanel.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/routine/Routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
class Transform;
}  // namespace engine

class CustomizableData;
class GameData;
class StoreItem;
class StoreScrollItem;

class StorePanel : public BaseUIPanel, public SprayCanStore {
public:
    using GroupType = ::GroupType;

    static constexpr int woodStoreIndex = StoreCatalogue::woodStoreIndex;
    static constexpr int sprayCanStoreIndex = StoreCatalogue::sprayCanStoreIndex;
    static constexpr int markStoreIndex = StoreCatalogue::markStoreIndex;
    static constexpr int brushStoreIndex = StoreCatalogue::brushStoreIndex;
    static constexpr std::array<int, 3> kDefaultPagePrices = StoreCatalogue::kDefaultPagePrices;

    static StorePanel* Instance();

    int storeItemCountAtPage = 3;  // a layout value of the scene
    std::vector<GroupType> storeWoodGroupTypes;
    std::vector<GroupType> storeSprayGroupTypes;
    std::vector<GroupType> storeBrushGroupTypes;
    // One array per store in build order (wood, spray can, signature, brush).
    std::vector<std::vector<StoreItem*>> storeItemsList;
    StoreScrollItem* storeScrollItem = nullptr;  // the store shown now
    StorePageItem* storePageItem = nullptr;      // the page shown now
    GameData* gameData = nullptr;                // the player data (set by the scene builder)
    bool marketIsReady = false;
    bool sessionFirstStart = true;

    engine::Event<> OnPurchasedItem;  // after every unlock
    engine::Event<> UpdateUnlockUI;   // whenever the unlock buttons are handed back

    // Scene references (any may be null).
    engine::Button* unlockRandomButton = nullptr;
    engine::GameObject* unlockRandomButtonParent = nullptr;
    engine::Text* unlockButtonText = nullptr;
    engine::Button* rewardCurrencyButton = nullptr;
    engine::GameObject* rewardCurrencyButtonParent = nullptr;
    engine::Text* rewardCurrencyButtonText = nullptr;
    engine::Toggle* woodTabButton = nullptr;
    engine::Toggle* sprayTabButton = nullptr;
    engine::Toggle* brushTabButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Transform* tabs = nullptr;
    engine::Transform* stores = nullptr;  // one child per store, in build order
    engine::Text* storeText = nullptr;    // the page caption
    engine::GameObject* inputBlocker = nullptr;
    engine::GameObject* premiumBadge = nullptr;
    // Templates: a store (with its StoreScrollItem), a page (StorePageItem), an item (StoreItem), a dot.
    engine::Prefab storeScrollItemTemplate;
    engine::Prefab storePageItemTemplate;
    engine::Prefab storeItemTemplate;
    engine::Prefab paginationDotTemplate;
    // Distance between two pagination dots, in the strip's units.
    float paginationDotSpacing = 0.5f;

    // Called by the screen flow.
    void Initialize();
    void OnClickedMenuWoodTab();
    void OnClickedMenuSprayTab();
    void OnClickedMenuBrushTab();

    // Spray cans for the chest room, the offer screen and the paint panel. A spray
    // "position" is the item's place among the spray store's items in page order.
    int GetRandomSprayCanIndexForChest() const;
    int GetRandomSprayCanIndexForProgress() const;
    void OnTakeSprayCan(int index);
    void SetRandomIndex();
    std::string GetProgressSpraySprite(int index) override;
    engine::Image* GetProgressSpraySpriteImage(int index) const;
    void OnTakeSprayCanWithoutForcingUsing(int index, bool use) override;

    // For the player data.
    GroupType GetGroupTypeOfWood(int index) const;
    GroupType GetGroupTypeOfBrush(int index) const;
    GroupType GetGroupTypeOfSprayCan(int index) const;

    // Where the free coins fly from.
    engine::Vec3 StartPos() const;

    // Item operations.
    bool IsItemPurchased(const StoreItem* item) const;
    void UseItem(StoreItem* item);
    void PurchaseItem(StoreItem* item);
    void PurchaseItemAfterPremiumCheck(StoreItem* item);
    // A tile bought with coins, reported by its catalogue ("WoodStoreBuy", "SprayStoreBuy", "BrushStoreBuy").
    void ReportPurchase(const StoreItem* item) const;
    void PurchaseItemButNotUse(StoreItem* item, bool use);
    void OnItemClicked(StoreItem* item);

    // Buttons and tabs.
    void OnClickedUnlockRandomButton();
    void OnClickedRewardCurrencyButton();
    void OnClickedTab(int index, engine::Toggle* tab);
    void OnClickedWoodTab();
    void OnClickedSprayTab();
    void OnClickedBrushTab();

    void SetStorePage(int index);
    void StoreScrollItem_OnPanelGroupChanged();
    void AfterAnimEnds();
    void SetUnlockButtonState();
    void DisableButtons();

    // The three page prices of a store, from a setting like "200,300" (empty: the defaults).
    static std::array<int, 3> PagePrices(const std::string& setting);
    // The page model of a store (by store index; an empty one before the build).
    const StoreCatalogue& Catalogue(int storeIndex) const;

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;

private:
    void AddStore(int storeIndex, std::vector<CustomizableData*> catalogue, int selectedIndex,
                  const std::string* priceSetting, const std::vector<GroupType>* groups, bool progressOn);
    StorePageItem* AddNewPage(StoreScrollItem& store, int storeIndex, int pageNumber);
    StoreItem* SprayItemAt(int index) const;
    StoreItem* ItemOf(int storeIndex, int catalogueIndex) const;
    StoreCatalogue* CatalogueOf(int storeIndex);
    std::vector<int> LockedPositions(const StorePageItem& page) const;
    void RecalculateLocksAndUnlocks();
    void RecalculateStore(int storeIndex, const CustomizableData* selected);
    void UnlockPremiumItems();
    void Wire();
    engine::Routine recalculation();

    std::array<StoreCatalogue, 4> catalogues_;  // by store index
    bool initialized_ = false;
    bool wired_ = false;
    engine::WeakRef<StorePageItem> animEndsPage_;
    engine::EventHandle animEndsHandle_;
};
