#pragma once
// One store: a horizontal pager of pages with a strip of dots. Whenever the
// pager reports that the shown page changed, OnPanelGroupChanged is raised.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class ScrollSnap;
class Transform;
}  // namespace engine

class StorePageItem;

class StoreScrollItem : public engine::Component {
public:
    engine::ScrollSnap* pager = nullptr;
    engine::Transform* content = nullptr;     // the pages' parent
    engine::Transform* pagination = nullptr;  // the dots' parent

    std::vector<StorePageItem*> pages;  // in creation order

    engine::Event<> OnPanelGroupChanged;

    // Hooks the pager's page notice; once.
    void Initialize();
    // The page nearest to where the pager is now, and the page being shown or slid to (null without pages).
    StorePageItem* CurrentPanel() const;
    StorePageItem* TargetPanel() const;

private:
    StorePageItem* PageAt(int index) const;
    bool initialized_ = false;
};
