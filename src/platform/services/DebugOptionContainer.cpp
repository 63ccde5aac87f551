/*
 * Keeps options in a vector searched linearly by name, which preserves listing order and keeps
 * names unique, and raises OnOptionsChanged after each change to the list.
 */
#include "platform/services/DebugOptionContainer.h"

#include <algorithm>

namespace engine {

DebugOptionContainer::DebugOptionContainer(std::string name) : name_(std::move(name)) {}

void DebugOptionContainer::AddOption(DebugOption option) {
    auto it = std::find_if(options_.begin(), options_.end(), [&](const DebugOption& o) { return o.name == option.name; });
    if (it != options_.end())
        *it = std::move(option);
    else
        options_.push_back(std::move(option));
    // Raised after a replacement too, since the new option may differ in kind or functions.
    OnOptionsChanged.Invoke();
}

bool DebugOptionContainer::RemoveOption(const std::string& name) {
    auto it = std::find_if(options_.begin(), options_.end(), [&](const DebugOption& o) { return o.name == name; });
    // An unknown name changes nothing and raises no event.
    if (it == options_.end()) return false;
    options_.erase(it);
    OnOptionsChanged.Invoke();
    return true;
}

// The pointer refers into the vector, so a later AddOption or RemoveOption can leave it dangling;
// use it at once.
const DebugOption* DebugOptionContainer::Find(const std::string& name) const {
    auto it = std::find_if(options_.begin(), options_.end(), [&](const DebugOption& o) { return o.name == name; });
    return it == options_.end() ? nullptr : &*it;
}

}  // namespace engine
