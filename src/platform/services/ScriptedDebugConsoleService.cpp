/*
 * Finds debug options by name across the registered containers and calls their callbacks directly,
 * as a tester's tap or typing would. Lookups go through FindOption, then FindKind, which also
 * checks the kind. Actions report false and reads give nullopt when the option or its callback is
 * absent.
 */
#include "platform/services/ScriptedDebugConsoleService.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScriptedDebugConsoleService::AddOptionContainer(std::shared_ptr<DebugOptionContainer> container) {
    if (!container) return;
    // A container registered twice would list its options twice in AllOptions.
    if (std::find(containers_.begin(), containers_.end(), container) != containers_.end()) return;
    containers_.push_back(std::move(container));
}

void ScriptedDebugConsoleService::RemoveOptionContainer(const std::shared_ptr<DebugOptionContainer>& container) {
    containers_.erase(std::remove(containers_.begin(), containers_.end(), container), containers_.end());
}

void ScriptedDebugConsoleService::SetTriggerEnabled(bool enabled) {
    // Counts real switches: setting true while already true adds nothing.
    if (triggerEnabled_ != enabled) ++triggerChanges_;
    triggerEnabled_ = enabled;
}

// The pointers refer to options held by the containers, so do not keep them across a change to
// those containers.
std::vector<const DebugOption*> ScriptedDebugConsoleService::AllOptions() const {
    std::vector<const DebugOption*> out;
    for (auto& c : containers_)
        for (auto& o : c->Options()) out.push_back(&o);
    return out;
}

// The first match in registration order wins, so an earlier container hides a later option of the
// same name.
const DebugOption* ScriptedDebugConsoleService::FindOption(const std::string& name) const {
    for (auto& c : containers_)
        if (const DebugOption* o = c->Find(name)) return o;
    return nullptr;
}

// The kind is tested after the name search has ended. If the first container has a Button "Speed"
// and the second a Number "Speed", asking for the Number gives nullptr.
const DebugOption* ScriptedDebugConsoleService::FindKind(const std::string& name, DebugOptionKind kind) const {
    const DebugOption* o = FindOption(name);
    return o && o->kind == kind ? o : nullptr;
}

bool ScriptedDebugConsoleService::Press(const std::string& name) {
    const DebugOption* o = FindKind(name, DebugOptionKind::Button);
    if (!o || !o->press) return false;
    auto press = o->press;  // the option may remove itself while pressed
    press();
    return true;
}

bool ScriptedDebugConsoleService::SetToggle(const std::string& name, bool value) {
    const DebugOption* o = FindKind(name, DebugOptionKind::Toggle);
    if (!o || !o->setToggle) return false;
    // Copied for the same reason as in Press: the callback may remove the option that holds it.
    auto set = o->setToggle;
    set(value);
    return true;
}

std::optional<bool> ScriptedDebugConsoleService::ToggleValue(const std::string& name) const {
    const DebugOption* o = FindKind(name, DebugOptionKind::Toggle);
    if (!o || !o->getToggle) return std::nullopt;
    return o->getToggle();
}

bool ScriptedDebugConsoleService::SetNumber(const std::string& name, double value) {
    const DebugOption* o = FindKind(name, DebugOptionKind::Number);
    // NaN is refused because clamp would pass it through unchanged. With a range of 0 to 10, 25 is
    // set as 10. The clamp needs minimum to be no greater than maximum.
    if (!o || !o->setNumber || std::isnan(value)) return false;
    auto set = o->setNumber;
    set(std::clamp(value, o->minimum, o->maximum));
    return true;
}

std::optional<double> ScriptedDebugConsoleService::NumberValue(const std::string& name) const {
    const DebugOption* o = FindKind(name, DebugOptionKind::Number);
    if (!o || !o->getNumber) return std::nullopt;
    return o->getNumber();
}

bool ScriptedDebugConsoleService::SetText(const std::string& name, const std::string& value) {
    const DebugOption* o = FindKind(name, DebugOptionKind::Text);
    if (!o || !o->setText) return false;
    auto set = o->setText;
    set(value);
    return true;
}

std::optional<std::string> ScriptedDebugConsoleService::TextValue(const std::string& name) const {
    const DebugOption* o = FindKind(name, DebugOptionKind::Text);
    if (!o || !o->getText) return std::nullopt;
    return o->getText();
}

}  // namespace engine
