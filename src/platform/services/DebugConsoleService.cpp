/*
 * Keeps the current console backend in a function-local static, created on first use; installing
 * another one, or null, releases this slot's hold on the previous one.
 */
#include "platform/services/DebugConsoleService.h"

namespace engine {
namespace {
std::shared_ptr<DebugConsoleService>& Slot() {
    static std::shared_ptr<DebugConsoleService> current;
    return current;
}
}  // namespace

DebugConsoleService* DebugConsoleService::Current() { return Slot().get(); }
void DebugConsoleService::SetCurrent(std::shared_ptr<DebugConsoleService> service) { Slot() = std::move(service); }

}  // namespace engine
