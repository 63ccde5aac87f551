/*
 * Notes a missing debug console, then asks for the SDK object, whose creation sets the whole
 * start-up going.
 */
#include "sdk/startup/AutoInitialize.h"

#include "sdk/startup/Kelm.h"
#include "platform/services/DebugConsoleService.h"
#include "sdk/Log.h"

namespace Kelm::Core {

void AutoInitialize::OnLoadBeforeScene() {
    if (!engine::DebugConsoleService::Current())
        Components::Log::Debug("No debug console in this build", "OnLoadBeforeScene");
    Kelm::Instance();
}

}  // namespace Kelm::Core
