#pragma once
// Push messaging stand-in: Start() issues this install's token some frames
// later, shaped like a real registration token ("<22 chars>:APA91b<134 chars>",
// random per stand-in) unless a test scripts one (none when it is empty);
// IssueToken and Deliver raise notices at once. It logs what it was asked,
// never a token in full.
#include <memory>

#include "platform/services/PushMessagingService.h"

namespace engine {

class ScriptedPushMessagingService : public PushMessagingService {
public:
    ScriptedPushMessagingService();
    ~ScriptedPushMessagingService() override;

    void SetStartToken(std::string token) { startToken_ = std::move(token); }
    void SetLatencyFrames(int frames) { latencyFrames_ = frames; }

    void Start() override;
    bool IsStarted() const override { return started_; }

    void IssueToken(const std::string& token);
    void Deliver(const PushMessage& message);
    int StartCalls() const { return startCalls_; }

    // A fresh token of the real shape.
    static std::string MakeToken();
    // "abcd...(163 chars)": enough to tell tokens apart in a log, not to use one.
    static std::string Masked(const std::string& token);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string startToken_ = MakeToken();
    int latencyFrames_ = 2;
    bool started_ = false;
    int startCalls_ = 0;
};

}  // namespace engine
