#include "platform/services/ScriptedPushMessagingService.h"

#include "platform/services/FrameDelay.h"

namespace engine {

ScriptedPushMessagingService::ScriptedPushMessagingService() = default;
ScriptedPushMessagingService::~ScriptedPushMessagingService() { *alive_ = false; }

void ScriptedPushMessagingService::Start() {
    ++startCalls_;
    if (started_) return;
    started_ = true;
    if (startToken_.empty()) return;
    FrameDelay::Post(latencyFrames_, [this, token = startToken_] { IssueToken(token); }, alive_);
}

void ScriptedPushMessagingService::IssueToken(const std::string& token) { OnTokenReceived.Invoke(token); }
void ScriptedPushMessagingService::Deliver(const PushMessage& message) { OnMessageReceived.Invoke(message); }

}  // namespace engine
