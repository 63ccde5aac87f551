#pragma once
// The store of woods, brushes and spray cans. Its screen comes later; these
// are the calls and notices the screen flow relies on.
#include "platform/core/Event.h"
#include "ui/BaseUIPanel.h"

class StorePanel : public BaseUIPanel {
public:
    engine::Event<> OnPurchasedItem;
    engine::Event<> UpdateUnlockUI;

    virtual void Initialize() {}
    virtual void OnClickedMenuBrushTab() {}
    virtual void OnClickedMenuSprayTab() {}
    virtual void OnClickedMenuWoodTab() {}
    // -1: no spray can to hand out.
    virtual int GetRandomSprayCanIndexForChest() { return -1; }
    virtual void OnTakeSprayCan(int /*index*/) {}
};
