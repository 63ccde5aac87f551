#pragma once
// The page model of one store (woods, spray cans, signatures or brushes): which
// catalogue records sit on which page, how a page's items are won and for what
// price, which items are still locked, and which record a random pick, a
// stored selection or a premium page lands on. It holds no widgets: StorePanel
// lays a page of tiles over every page here and asks this model what to do.
//
// Items are named by their catalogue index (the record's place in the player
// data's list). A "position" is an item's place among the store's items in
// page order; it only differs from the catalogue index when a page was left
// out (a Progress page while progress rewards are off).
#include <array>
#include <string>
#include <vector>

#include "economy/GroupType.h"

class CustomizableData;
class GameData;

class StoreCatalogue {
public:
    static constexpr int woodStoreIndex = 0;
    static constexpr int sprayCanStoreIndex = 1;
    static constexpr int markStoreIndex = 2;
    static constexpr int brushStoreIndex = 3;
    static constexpr std::array<int, 3> kDefaultPagePrices{200, 300, 400};

    struct Page {
        GroupType group = GroupType::Coin;
        int price = 0;
        std::vector<int> items;  // catalogue indexes, in page order
    };

    // The three page prices of a store, from a setting like "200,300" (empty: the defaults).
    // An entry that is not a whole number keeps its slot's default.
    static std::array<int, 3> PagePrices(const std::string& setting);
    // The group of the page that catalogue index `index` falls on; catalogues longer
    // than their group list keep the last group, and no list at all means Coin.
    static GroupType GroupOfItem(const std::vector<GroupType>& groups, int index, int pageSize);
    // The caption a page shows instead of the buy buttons ("" for pages sold for coins).
    static const char* UnlockCaption(GroupType group);
    // The page groups of the stores, page by page.
    static std::vector<GroupType> WoodGroups();
    static std::vector<GroupType> SprayCanGroups();
    static std::vector<GroupType> BrushGroups();
    // The next item the random search lights up: a uniform draw among `count`
    // locked items that differs from the one before (so the first is never 0).
    static int NextSearchPick(int count, int previousPick);

    // Lays out `records` in pages of `pageSize`. `groups` may be null (every page
    // Coin); with progress off, Progress pages and their items are left out.
    void Build(int storeIndex, std::vector<CustomizableData*> records, const std::vector<GroupType>* groups,
               const std::array<int, 3>& prices, bool progressOn, int pageSize);

    int storeIndex() const { return storeIndex_; }
    const std::vector<Page>& pages() const { return pages_; }
    // Catalogue index at each position; -1 where the sizing leaves a slot empty.
    const std::vector<int>& positions() const { return positions_; }
    CustomizableData* Record(int index) const;  // null outside the catalogue
    int RecordCount() const { return static_cast<int>(records_.size()); }

    bool IsUnlocked(int index) const;
    void Unlock(int index);
    bool HasLockedItem(int page) const;
    std::vector<int> LockedItems(int page) const;  // catalogue indexes, in page order
    // A random unlock on this page is possible: a Coin page with a locked item and coins for its price.
    bool CanBuy(int page, const GameData& data) const;
    // Catalogue index of a locked item on a page of `group`, drawn uniformly; -1 when there is none.
    int RandomLocked(GroupType group) const;
    // Locked items on Premium pages, in page order (they are owned as soon as the store is built).
    std::vector<int> LockedPremiumItems() const;

    // Position to select when the store is built: the item of the stored selection,
    // else the first unlocked item, else the item at the selection's position; -1 none.
    int InitialSelection(int selectedIndex) const;
    // Catalogue indexes to select one after the other on the re-selection after the
    // build: the unlocked item of the stored selection alone, else every unlocked
    // item in page order (which leaves the last one selected).
    std::vector<int> Reselection(const CustomizableData* selected) const;
    // Writes the selection of this store into the player data (raising its change event).
    void WriteSelection(GameData& data, int index) const;

private:
    int storeIndex_ = 0;
    std::vector<CustomizableData*> records_;
    std::vector<Page> pages_;
    std::vector<int> positions_;
};
