/*
 * Holds the on state and sends clicks and setters through Set, which may refuse a change, then
 * applies it, tells the group and raises the event.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

ToggleGroup* Toggle::LiveGroup() const {
    ToggleGroup* g = group_.get();
    return (g && g->isActiveAndEnabled() && isActiveAndEnabled()) ? g : nullptr;
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == group_.get()) return;
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    if (group) {
        group->RegisterToggle(this);
        // The toggle is already on, so Set would return early; the group is told directly instead.
        if (isOn_ && LiveGroup()) group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = WeakRef<Graphic>(g);
    if (g) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify, bool force) {
    if (on == isOn_) return;
    ToggleGroup* g = LiveGroup();
    if (!on && !force && g && !g->allowSwitchOff()) {
        bool anotherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) anotherOn = true;
        if (!anotherOn) return;  // the group keeps its last toggle on
    }
    // The state changes before the group is told, so listeners of the toggles being switched off
    // already see this one on. Its own event comes last.
    isOn_ = on;
    if (Graphic* mark = graphic_.get()) mark->SetEnabled(on);
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
