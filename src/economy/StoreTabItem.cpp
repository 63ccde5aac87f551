/*
 * Keeps a tab's sprite in step with its toggle.
 */
#include "economy/StoreTabItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

void StoreTabItem::Awake() {
    if (!toggle || wired_) return;
    wired_ = true;
    engine::WeakRef<StoreTabItem> self(this);
    toggle->onValueChanged.Subscribe([self](bool on) {
        if (auto* me = self.get()) on ? me->Choosen() : me->NotChoosen();
    });
    // The handler only hears later changes, so the sprite for the starting state is set here.
    toggle->isOn() ? Choosen() : NotChoosen();
}

void StoreTabItem::Choosen() {
    if (image) image->SetSprite(highlightedSprite);
}

void StoreTabItem::NotChoosen() {
    if (image) image->SetSprite(disabledSprite);
}
