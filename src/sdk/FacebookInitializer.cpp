/*
 * Brings up the social SDK and reports app activation. Init starts it, InitCallback runs when it
 * answers and sets didInit, and OnApplicationPause reports again on a return to the front, but
 * only after didInit is set.
 */
#include "sdk/FacebookInitializer.h"

#include "platform/services/SocialService.h"
#include "sdk/Log.h"
#include "sdk/SdkServices.h"

namespace Kelm::Components {

void FacebookInitializer::Awake() {
    AutoSingletonMono<FacebookInitializer>::Awake();
    // Only the copy that claimed instance is kept across scene loads, so the base Awake has to run
    // first.
    if (instance == this) engine::DontDestroyOnLoad(gameObject());
}

void FacebookInitializer::Init() {
    auto* social = Core::SdkServices::Social();
    if (!social) {
        Log::Warn("No social SDK in this build", "Init");
        return;
    }
    social->SetLimitEventUsage(false);
    // The callback may come after this component is destroyed, so it holds a weak reference and
    // does nothing once that is empty.
    engine::WeakRef<FacebookInitializer> self(this);
    social->Init([self] {
        if (auto* s = self.get()) s->InitCallback();
    });
}

void FacebookInitializer::InitCallback() {
    auto* social = Core::SdkServices::Social();
    if (!social || !social->IsInitialized()) {
        Log::Error("Failed to initialize FacebookSDK.", "InitCallback");
        return;
    }
    didInit = true;
    social->ActivateApp();
}

void FacebookInitializer::OnApplicationPause(bool paused) {
    if (paused || !didInit) return;
    auto* social = Core::SdkServices::Social();
    if (!social) return;
    if (social->IsInitialized()) {
        social->ActivateApp();
    } else {
        engine::WeakRef<FacebookInitializer> self(this);
        social->Init([self] {
            if (auto* s = self.get()) s->InitCallback();
        });
    }
}

}  // namespace Kelm::Components
