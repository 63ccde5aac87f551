#pragma once
// An on/off switch. A click flips it; onValueChanged reports every real change.
// In a group, turning one on turns the others off, and a group that does not
// allow switching off keeps its last toggle on (the click is refused, no event).
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true, false); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Joins `group` (null leaves); an on toggle joining turns the group's other toggles off.
    void SetGroup(ToggleGroup* group);

    // Shown while on (its component is enabled exactly when the toggle is on); may be null.
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    Event<bool> onValueChanged;

    void OnPointerClick(const PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify, bool force);
    ToggleGroup* LiveGroup() const;  // the group while it and we are active and enabled

    bool isOn_ = false;
    WeakRef<ToggleGroup> group_;
    WeakRef<Graphic> graphic_;
};

}  // namespace engine
