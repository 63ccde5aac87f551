/*
 * Holds a store page's tiles and runs the random search over the locked ones as a coroutine. The
 * caller supplies the locked positions, which are filtered into lockedIds; each round lights one
 * tile, waits a little longer and puts it out again. The tile lit last is the one reported through
 * OnRandomPick.
 */
#include "economy/StorePageItem.h"

#include <cmath>
#include <string>

#include "economy/StoreCatalogue.h"
#include "economy/StoreItem.h"
#include "game/CustomizableData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/GridLayoutGroup.h"

void StorePageItem::SetGroup(GroupType group, int price) {
    groupUnlockType = group;
    unlockPrice = price;
}

void StorePageItem::SetGridLayoutGroupCellSize(float x, float y) {
    if (gridLayoutGroup) gridLayoutGroup->SetCellSize({x, y});
}

bool StorePageItem::HasLockedItem() const {
    for (const StoreItem* item : storeItems)
        if (item && item->customizableData && !item->customizableData->isUnlocked) return true;
    return false;
}

void StorePageItem::StartRandomPurchase(std::vector<int> lockedPositions) {
    engine::StartRoutine(*this, RandomPurchase(std::move(lockedPositions)));
}

engine::Routine StorePageItem::RandomPurchase(std::vector<int> lockedPositions) {
    isSearching = true;
    lockedIds.clear();
    // Drops positions out of range or without a tile, so the indexing below needs no further
    // checks. With lockedIds of 1, 4 and 7, a draw of 2 lights tile 7.
    for (int position : lockedPositions)
        if (position >= 0 && position < static_cast<int>(storeItems.size()) &&
            storeItems[static_cast<std::size_t>(position)])
            lockedIds.push_back(position);
    engine::Log::Info("lockedIds.count: " + std::to_string(lockedIds.size()));
    engine::WeakRef<StorePageItem> self(this);
    if (lockedIds.empty()) {
        // Nothing left to give: the buttons are handed back without a purchase.
        isSearching = false;
        OnRandomPick.Invoke(nullptr);
        co_return;
    }
    if (lockedIds.size() == 1) {
        currentUnlockIndexForAnim = 0;
        // Cleared before the event, so listeners already see the search as over.
        isSearching = false;
        OnRandomPick.Invoke(storeItems[static_cast<std::size_t>(lockedIds[0])]);
        co_return;
    }

    float elapsed = 0.0f;
    int previousPick = 0;
    float step = kFirstSearchStep;
    const int count = static_cast<int>(lockedIds.size());
    do {
        const int r = StoreCatalogue::NextSearchPick(count, previousPick);
        previousPick = r;
        currentUnlockIndexForAnim = r;
        StoreItem* lit = storeItems[static_cast<std::size_t>(lockedIds[static_cast<std::size_t>(r)])];
        lit->SetRandomColor();
        const float t = elapsed + engine::Time::deltaTime();
        // The wait grows with the time gone by: at t = 2 it is multiplied by 1.1 squared, 1.21, so
        // the highlight slows down towards the end.
        step = step * std::pow(1.1f, t);
        // Adds the requested wait to the running total instead of measuring how long it really
        // took.
        elapsed = t + step;
        engine::WeakRef<StoreItem> litRef(lit);
        co_await engine::WaitForSeconds(step);
        // The tile may have been destroyed during the wait, hence the weak reference.
        if (auto* item = litRef.get()) item->SetUnselectColor();
    } while (kSearchDuration > elapsed);

    // The page may also have gone during the last wait, so it is looked up again before the pick
    // is reported.
    StorePageItem* me = self.get();
    if (!me) co_return;
    me->isSearching = false;
    me->OnRandomPick.Invoke(me->storeItems[static_cast<std::size_t>(
        me->lockedIds[static_cast<std::size_t>(me->currentUnlockIndexForAnim)])]);
    me->UnlockAnimEnds.Invoke();
}
