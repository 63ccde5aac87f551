/*
 * Simulates the start-up of a social SDK and notes the game's calls. The Init callback carries no
 * result, so the caller has to ask IsInitialized to learn whether it worked. A later Init that
 * fails turns the state back to false. ActivateApp is counted even before initialisation.
 */
#pragma once
// A social SDK whose initialisation succeeds or fails as the test says.
#include <memory>
#include <optional>

#include "platform/services/SocialService.h"

namespace engine {

class ScriptedSocialService : public SocialService {
public:
    ScriptedSocialService();
    ~ScriptedSocialService() override;

    void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    void SetInitLatencyFrames(int frames) { initLatencyFrames_ = frames; }

    void SetLimitEventUsage(bool limited) override { limitEventUsage_ = limited; }
    void Init(std::function<void()> onDone) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override { ++activations_; }

    int InitCalls() const { return initCalls_; }
    int ActivateAppCalls() const { return activations_; }
    std::optional<bool> LimitEventUsage() const { return limitEventUsage_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initSucceeds_ = true;
    int initLatencyFrames_ = 1;
    bool initialized_ = false;
    int initCalls_ = 0, activations_ = 0;
    // Stays nullopt until the game sets it, which tells "never set" apart from false.
    std::optional<bool> limitEventUsage_;
};

}  // namespace engine
