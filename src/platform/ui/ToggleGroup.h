#pragma once
// Keeps at most one of its toggles on. Only toggles that are active and
// enabled count; the group itself has effect only while active and enabled.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    // On: the on toggle may be clicked off, leaving none on. Off: one stays on once any is.
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    bool AnyTogglesOn() const;
    // The toggles that are on (at most one, unless they were set without the group active).
    std::vector<Toggle*> ActiveToggles() const;
    // Every member, in joining order.
    std::vector<Toggle*> Toggles() const;
    // Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    // With switching off not allowed and none on, turns the first counted toggle on.
    void EnsureValidState();

    // Membership; Toggle::SetGroup calls these.
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // `t` was turned on: every other counted toggle goes off.
    void NotifyToggleOn(Toggle* t, bool notify);

private:
    bool allowSwitchOff_ = false;
    std::vector<WeakRef<Toggle>> toggles_;
};

}  // namespace engine
