#pragma once
// The in-game debug console for testers. The game registers option containers;
// the console lists their options and reads, writes or presses them. The
// trigger is the hidden on-screen spot that opens the console; while it is
// disabled the player cannot open it.
#include <memory>
#include <vector>

#include "platform/services/DebugOptionContainer.h"

namespace engine {

class DebugConsoleService {
public:
    virtual ~DebugConsoleService() = default;

    // The backend the app (or a test) installed; null when there is none.
    static DebugConsoleService* Current();
    static void SetCurrent(std::shared_ptr<DebugConsoleService> service);

    virtual void AddOptionContainer(std::shared_ptr<DebugOptionContainer> container) = 0;
    virtual void RemoveOptionContainer(const std::shared_ptr<DebugOptionContainer>& container) = 0;
    virtual std::vector<std::shared_ptr<DebugOptionContainer>> OptionContainers() const = 0;

    virtual bool IsTriggerEnabled() const = 0;
    virtual void SetTriggerEnabled(bool enabled) = 0;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

}  // namespace engine
