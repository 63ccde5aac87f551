#pragma once
// Starts the social SDK (limited event usage off), sends the app-activation
// event once it is up, and again each time the app comes back to the front.
// A failed first start is final for the session.
#include "sdk/AutoSingletonMono.h"

namespace Kelm::Components {

class FacebookInitializer : public AutoSingletonMono<FacebookInitializer> {
public:
    static constexpr const char* kSingletonName = "FacebookInitializer";

    bool didInit = false;

    void Awake() override;
    void Init();
    void InitCallback();
    void OnApplicationPause(bool paused) override;
};

}  // namespace Kelm::Components
