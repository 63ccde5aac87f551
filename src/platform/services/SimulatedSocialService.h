#pragma once
// The social SDK as the desktop build has it: initialisation answers a few
// frames later (it always succeeds), and each app activation is logged.
#include <memory>

#include "platform/services/SocialService.h"

namespace engine {

class SimulatedSocialService : public SocialService {
public:
    ~SimulatedSocialService() override { *alive_ = false; }
    void SetLimitEventUsage(bool limited) override;
    void Init(std::function<void()> onDone) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    int Activations() const { return activations_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    int activations_ = 0;
};

}  // namespace engine
