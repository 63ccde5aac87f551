#pragma once
// One page of a store: how its items are unlocked, its price, its items, and
// the random search that picks which locked item a Coin-page purchase gets.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace engine {
class GridLayoutGroup;
}

class StoreItem;
class StorePanel;

class StorePageItem : public engine::Component {
public:
    enum class GroupType : std::int32_t { Coin = 0, Chest = 1, Progress = 2, Premium = 3, Video = 4 };

    // How long the search runs (accumulated time) and the first wait between highlights.
    static constexpr float kSearchDuration = 3.0f;
    static constexpr float kFirstSearchStep = 0.005f;

    engine::GridLayoutGroup* gridLayoutGroup = nullptr;  // may be null
    engine::WeakRef<StorePanel> store;                  // receives the purchase at the end of the search

    GroupType groupUnlockType = GroupType::Coin;
    int unlockPrice = 0;
    std::vector<StoreItem*> storeItems;  // in creation order
    std::vector<int> lockedIds;          // positions in storeItems still locked (rebuilt when a search starts)
    int currentUnlockIndexForAnim = 0;   // position in lockedIds of the item highlighted now
    bool isSearching = false;

    engine::Event<> UnlockAnimEnds;

    void SetGroup(GroupType group, int price);
    void SetGridLayoutGroupCellSize(float x, float y);
    bool HasLockedItem() const;
    // Runs the search as a timed routine; the store gets PurchaseItem and OnItemClicked on the pick.
    void StartRandomPurchase();

private:
    engine::Routine RandomPurchase();
};
