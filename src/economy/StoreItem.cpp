/*
 * Drives a store tile by switching its images on and off and passes taps on as an event; whether
 * it is picked or lit is read back from those images.
 */
#include "economy/StoreItem.h"

#include "game/CustomizableData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {
void Show(engine::Image* image, bool on) {
    if (image) image->SetEnabled(on);
}
}  // namespace

void StoreItem::Awake() {
    // Stops a second Awake from subscribing twice, which would report each tap twice.
    if (wired_ || !button) return;
    wired_ = true;
    engine::WeakRef<StoreItem> self(this);
    button->onClick.Subscribe([self] {
        if (auto* me = self.get()) me->OnTapped.Invoke(me);
    });
}

void StoreItem::Initialize(int store, int index, CustomizableData* data) {
    storeIndex = store;
    itemIndex = index;
    customizableData = data;
    if (itemImage && data) itemImage->SetSprite(data->storeSprite);
    // The mark and highlight are cleared first, so a reused tile carries nothing over.
    ItemSelect(false);
    SetUnselectColor();
    // A tile without a record gets the locked look.
    if (data && data->isUnlocked)
        Unlock();
    else
        lockItem();
}

void StoreItem::Unlock() {
    Show(emptyItemImage, false);
    Show(itemImage, true);
}

void StoreItem::lockItem() {
    Show(emptyItemImage, true);
    Show(itemImage, false);
}

void StoreItem::ItemSelect(bool selected) { Show(pickImage, selected); }

void StoreItem::SetRandomColor() { Show(searchingImage, true); }

void StoreItem::SetUnselectColor() { Show(searchingImage, false); }

// Without a pick image the tile never reports itself as selected.
bool StoreItem::IsSelected() const { return pickImage && pickImage->enabled(); }

bool StoreItem::IsSearching() const { return searchingImage && searchingImage->enabled(); }
