/*
 * Holds weak references to the member toggles and switches them through Toggle::Set, so marks and
 * events follow as they do for a click.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (!t) return;
    for (auto& w : toggles_)
        if (w.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const WeakRef<Toggle>& w) { return !w || w.get() == t; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& w : toggles_)
        if (Toggle* t = w.get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Toggles() returns a copy, so a listener that joins or leaves the group during Set does not
    // disturb this loop.
    for (Toggle* t : Toggles())
        if (t != on && t->isOn() && t->isActiveAndEnabled()) t->Set(false, notify, true);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // The forced call gets past the refusal to switch off the last toggle; toggles already off
    // return at once without an event.
    for (Toggle* t : Toggles()) t->Set(false, notify, true);
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff_ || AnyTogglesOn()) return;
    for (Toggle* t : Toggles())
        if (t->isActiveAndEnabled()) {
            t->SetIsOn(true);
            return;
        }
}

}  // namespace engine
