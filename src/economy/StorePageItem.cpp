#include "economy/StorePageItem.h"

#include <cmath>
#include <string>

#include "economy/StoreItem.h"
#include "game/CustomizableData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "ui/StorePanel.h"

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

void StorePageItem::StartRandomPurchase() { engine::StartRoutine(*this, RandomPurchase()); }

engine::Routine StorePageItem::RandomPurchase() {
    isSearching = true;
    lockedIds.clear();
    for (int i = 0; i < static_cast<int>(storeItems.size()); ++i) {
        const StoreItem* item = storeItems[static_cast<std::size_t>(i)];
        if (item && item->customizableData && !item->customizableData->isUnlocked) lockedIds.push_back(i);
    }
    engine::Log::Info("lockedIds.count: " + std::to_string(lockedIds.size()));
    engine::WeakRef<StorePageItem> self(this);
    auto finish = [](StorePageItem& page, StoreItem* pick) {
        page.isSearching = false;
        if (StorePanel* panel = page.store.get()) {
            panel->PurchaseItem(pick);
            panel->OnItemClicked(pick);
        }
    };
    if (lockedIds.empty()) {
        // Nothing left to give: hand the buttons back without a purchase.
        isSearching = false;
        if (StorePanel* panel = store.get()) panel->AfterAnimEnds();
        co_return;
    }
    if (lockedIds.size() == 1) {
        currentUnlockIndexForAnim = 0;
        finish(*this, storeItems[static_cast<std::size_t>(lockedIds[0])]);
        co_return;
    }

    float elapsed = 0.0f;
    int previousPick = 0;
    float step = kFirstSearchStep;
    const int count = static_cast<int>(lockedIds.size());
    do {
        int r = previousPick;
        while (r == previousPick) r = engine::Random::Range(0, count);
        previousPick = r;
        currentUnlockIndexForAnim = r;
        StoreItem* lit = storeItems[static_cast<std::size_t>(lockedIds[static_cast<std::size_t>(r)])];
        lit->SetRandomColor();
        const float t = elapsed + engine::Time::deltaTime();
        step = step * std::pow(1.1f, t);
        elapsed = t + step;
        engine::WeakRef<StoreItem> litRef(lit);
        co_await engine::WaitForSeconds(step);
        if (auto* item = litRef.get()) item->SetUnselectColor();
    } while (kSearchDuration > elapsed);

    StorePageItem* me = self.get();
    if (!me) co_return;
    finish(*me, me->storeItems[static_cast<std::size_t>(me->lockedIds[static_cast<std::size_t>(me->currentUnlockIndexForAnim)])]);
    me->UnlockAnimEnds.Invoke();
}
