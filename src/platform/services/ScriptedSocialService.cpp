/*
 * Answers Init after the scripted frames, setting the initialised state before the callback runs.
 */
#include "platform/services/ScriptedSocialService.h"

#include "platform/services/FrameDelay.h"

namespace engine {

ScriptedSocialService::ScriptedSocialService() = default;
ScriptedSocialService::~ScriptedSocialService() { *alive_ = false; }

void ScriptedSocialService::Init(std::function<void()> onDone) {
    ++initCalls_;
    // Read now, so changing the script while this Init is pending does not affect it.
    bool succeeds = initSucceeds_;
    FrameDelay::Post(
        initLatencyFrames_, [this, succeeds, onDone = std::move(onDone)] {
            initialized_ = succeeds;
            if (onDone) onDone();
        },
        alive_);
}

}  // namespace engine
