#pragma once
// A named set of debug options that the game registers with the console. The
// game raises OnOptionChanged when it changes an option's value behind the
// console's back, so an open console can refresh that row.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/DebugOption.h"

namespace engine {

class DebugOptionContainer {
public:
    explicit DebugOptionContainer(std::string name = "");

    const std::string& Name() const { return name_; }

    // Adds at the end, or replaces the option of the same name in place.
    void AddOption(DebugOption option);
    bool RemoveOption(const std::string& name);
    const DebugOption* Find(const std::string& name) const;
    // In the order they were added.
    const std::vector<DebugOption>& Options() const { return options_; }

    void NotifyChanged(const std::string& optionName) { OnOptionChanged.Invoke(optionName); }

    Event<std::string> OnOptionChanged;  // an option's value changed (its name)
    Event<> OnOptionsChanged;            // options were added or removed

private:
    std::string name_;
    std::vector<DebugOption> options_;
};

}  // namespace engine
