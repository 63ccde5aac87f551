#pragma once
// A debug console without a screen: a test plays the tester, finding options
// by name across the registered containers and pressing, switching or typing
// into them the way the console's rows would.
#include <optional>
#include <string>

#include "platform/services/DebugConsoleService.h"

namespace engine {

class ScriptedDebugConsoleService : public DebugConsoleService {
public:
    void AddOptionContainer(std::shared_ptr<DebugOptionContainer> container) override;
    void RemoveOptionContainer(const std::shared_ptr<DebugOptionContainer>& container) override;
    std::vector<std::shared_ptr<DebugOptionContainer>> OptionContainers() const override { return containers_; }

    bool IsTriggerEnabled() const override { return triggerEnabled_; }
    void SetTriggerEnabled(bool enabled) override;
    int TriggerChanges() const { return triggerChanges_; }

    void Open() override { open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

    // Every option of every container, in console order (container, then option).
    std::vector<const DebugOption*> AllOptions() const;
    const DebugOption* FindOption(const std::string& name) const;

    // The tester's actions; false / nothing when no option of that name and kind exists.
    bool Press(const std::string& name);
    bool SetToggle(const std::string& name, bool value);
    std::optional<bool> ToggleValue(const std::string& name) const;
    bool SetNumber(const std::string& name, double value);  // clamped to the option's range
    std::optional<double> NumberValue(const std::string& name) const;
    bool SetText(const std::string& name, const std::string& value);  // false for read-only texts
    std::optional<std::string> TextValue(const std::string& name) const;

private:
    const DebugOption* FindKind(const std::string& name, DebugOptionKind kind) const;

    std::vector<std::shared_ptr<DebugOptionContainer>> containers_;
    bool triggerEnabled_ = true;
    int triggerChanges_ = 0;
    bool open_ = false;
};

}  // namespace engine
