#pragma once
// The tiles of one store page: how its items are unlocked, its price, its
// tiles, and the random search that lights the locked tiles up one after the
// other before a Coin-page purchase settles on one. Which tiles are locked is
// the store's call (StoreCatalogue); the page reports the pick through
// OnRandomPick and leaves the purchase to whoever listens.
#include <vector>

#include "economy/GroupType.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace engine {
class GridLayoutGroup;
}

class StoreItem;

class StorePageItem : public engine::Component {
public:
    using GroupType = ::GroupType;

    // How long the search runs (accumulated time) and the first wait between highlights.
    static constexpr float kSearchDuration = 3.0f;
    static constexpr float kFirstSearchStep = 0.005f;

    engine::GridLayoutGroup* gridLayoutGroup = nullptr;  // may be null

    GroupType groupUnlockType = GroupType::Coin;
    int unlockPrice = 0;
    int storeIndex = 0;                  // the store the page belongs to
    int pageNumber = 0;                  // the page's place in its store's catalogue
    std::vector<StoreItem*> storeItems;  // in creation order
    std::vector<int> lockedIds;          // positions in storeItems still locked (rebuilt when a search starts)
    int currentUnlockIndexForAnim = 0;   // position in lockedIds of the item highlighted now
    bool isSearching = false;

    engine::Event<StoreItem*> OnRandomPick;  // the search settled on this tile (null: nothing was locked)
    engine::Event<> UnlockAnimEnds;          // after the pick of a search that ran its animation

    void SetGroup(GroupType group, int price);
    void SetGridLayoutGroupCellSize(float x, float y);
    bool HasLockedItem() const;
    // Runs the search over the locked tiles (positions in storeItems) as a timed
    // routine; a single locked tile is picked at once, without a search.
    void StartRandomPurchase(std::vector<int> lockedPositions);

private:
    engine::Routine RandomPurchase(std::vector<int> lockedPositions);
};
