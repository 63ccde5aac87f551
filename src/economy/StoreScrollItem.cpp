/*
 * Passes the pager's page changes on and maps its page numbers to the store's page objects.
 */
#include "economy/StoreScrollItem.h"

#include "economy/StorePageItem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"

void StoreScrollItem::Initialize() {
    if (initialized_) return;
    // Set even without a pager, so one assigned after the first call is not hooked.
    initialized_ = true;
    if (!pager) return;
    engine::WeakRef<StoreScrollItem> self(this);
    pager->onPageChanged.Subscribe([self](int) {
        if (auto* me = self.get()) me->OnPanelGroupChanged.Invoke();
    });
}

// Holds the index within the list: with 3 pages, -1 gives page 0 and 5 gives page 2.
StorePageItem* StoreScrollItem::PageAt(int index) const {
    if (pages.empty()) return nullptr;
    if (index < 0) index = 0;
    if (index >= static_cast<int>(pages.size())) index = static_cast<int>(pages.size()) - 1;
    return pages[static_cast<std::size_t>(index)];
}

StorePageItem* StoreScrollItem::CurrentPanel() const { return PageAt(pager ? pager->currentPage() : 0); }

StorePageItem* StoreScrollItem::TargetPanel() const { return PageAt(pager ? pager->targetPage() : 0); }
