#pragma once
// Push messaging for tests: Start() issues the scripted token some frames
// later (none when the token is empty); IssueToken and Deliver raise notices
// at once.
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

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string startToken_ = "sim-push-token";
    int latencyFrames_ = 2;
    bool started_ = false;
    int startCalls_ = 0;
};

}  // namespace engine
