#pragma once
// The store of woods, spray cans, signatures and brushes. Each catalogue is
// laid out in pages of storeItemCountAtPage items, and the page an item falls
// on decides how it is won: Coin pages sell one random locked item at a time
// for the page's price, Chest pages are handed out by the chest room, Progress
// pages by the offer screen's progress bar, and Premium pages are unlocked as
// soon as the store is built. Unlocked items are chosen by tapping them; the
// choice goes into the player data at once. Built once per run, right after
// loading has finished.
#include <array>
#include <string>
#include <vector>

#include "economy/SprayCanStore.h"
#include "economy/StorePageItem.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/routine/Routine.h"
#include "game/BaseUIPanel.h"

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
    using GroupType = StorePageItem::GroupType;

    static constexpr int woodStoreIndex = 0;
    static constexpr int sprayCanStoreIndex = 1;
    static constexpr int markStoreIndex = 2;
    static constexpr int brushStoreIndex = 3;
    static constexpr std::array<int, 3> kDefaultPagePrices{200, 300, 400};

    static StorePanel* Instance();

    int storeItemCountAtPage = 3;  // a layout value of the scene
    std::vector<GroupType> storeWoodGroupTypes;
    std::vector<GroupType> storeSprayGroupTypes;
    std::vector<GroupType> storeBrushGroupTypes;
    // One array per store in build order (wood, spray can, signature, brush).
    std::vector<std::vector<StoreItem*>> storeItemsList;
    StoreScrollItem* storeScrollItem = nullptr;  // the store shown now
    StorePageItem* storePageItem = nullptr;      // the page shown now
    GameData* gameData = nullptr;                // taken from the game manager one frame after the first frame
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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;

private:
    void AddStore(int storeIndex, std::vector<CustomizableData*> catalogue, int selectedIndex,
                  const std::string* priceSetting, const std::vector<GroupType>* groups, bool progressOn);
    void AddNewPage(StoreScrollItem& store, GroupType group, int price);
    StoreItem* SprayItemAt(int index) const;
    int RandomLockedSprayCan(GroupType group) const;
    void RecalculateLocksAndUnlocks();
    void RecalculateStore(int storeIndex, const CustomizableData* selected);
    void UnlockPremiumItems();
    void Wire();
    GameData* Data();
    engine::Routine TakeGameDataNextFrame();
    engine::Routine recalculation();

    bool initialized_ = false;
    bool wired_ = false;
    std::array<int, 4> dotCount_{};  // pagination dots per store
    engine::WeakRef<StorePageItem> animEndsPage_;
    engine::EventHandle animEndsHandle_;
};
