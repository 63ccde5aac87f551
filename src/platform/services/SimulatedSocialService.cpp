/*
 * Logs social SDK calls, counts activations and finishes initialisation through a delayed
 * callback.
 */
#include "platform/services/SimulatedSocialService.h"

#include "platform/core/Log.h"
#include "platform/services/FrameDelay.h"

namespace engine {

void SimulatedSocialService::SetLimitEventUsage(bool limited) {
    Log::Info(std::string("[Social] limited event usage ") + (limited ? "on" : "off"));
}

void SimulatedSocialService::Init(std::function<void()> onDone) {
    FrameDelay::Post(3, [this, onDone = std::move(onDone)] {
        // Set before onDone, so the callback already finds IsInitialized() true. The post carries
        // alive_ because the callback captures this.
        initialized_ = true;
        Log::Info("[Social] initialised");
        if (onDone) onDone();
    }, alive_);
}

void SimulatedSocialService::ActivateApp() {
    ++activations_;
    Log::Info("[Social] app activated");
}

}  // namespace engine
