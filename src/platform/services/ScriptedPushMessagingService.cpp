/*
 * Raises the token and message events on demand and, after Start, issues one token after a frame
 * delay. The posted call captures this object, so it goes out with the alive flag that the
 * destructor clears.
 */
#include "platform/services/ScriptedPushMessagingService.h"

#include "platform/core/Log.h"
#include "platform/services/FrameDelay.h"
#include "platform/services/IdRandom.h"

namespace engine {

ScriptedPushMessagingService::ScriptedPushMessagingService() = default;
ScriptedPushMessagingService::~ScriptedPushMessagingService() { *alive_ = false; }

std::string ScriptedPushMessagingService::MakeToken() {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    auto part = [](int n) {
        std::string s;
        // The modulus must match the alphabet's length, 26 + 26 + 10 + 2 = 64; a larger one would
        // index past its characters.
        for (int i = 0; i < n; ++i) s.push_back(alphabet[IdRandom::Next() % 64]);
        return s;
    };
    return part(22) + ":APA91b" + part(134);
}

std::string ScriptedPushMessagingService::Masked(const std::string& token) {
    return token.substr(0, 4) + "...(" + std::to_string(token.size()) + " chars)";
}

void ScriptedPushMessagingService::Start() {
    ++startCalls_;
    // A repeated call is counted but posts no second token.
    if (started_) {
        Log::Info("Push messaging: start asked again; already started");
        return;
    }
    started_ = true;
    Log::Info("Push messaging: started");
    if (startToken_.empty()) return;
    // The token is copied now, so a later SetStartToken does not change the pending one.
    FrameDelay::Post(latencyFrames_, [this, token = startToken_] { IssueToken(token); }, alive_);
}

void ScriptedPushMessagingService::IssueToken(const std::string& token) {
    Log::Info("Push messaging: token issued " + Masked(token));
    OnTokenReceived.Invoke(token);
}
void ScriptedPushMessagingService::Deliver(const PushMessage& message) { OnMessageReceived.Invoke(message); }

}  // namespace engine
