#pragma once
// The publisher SDK's central object, as far as the game needs it today: the
// start-up notice, the consent notice and Init. Its start-up completes at
// once when it is created; the real sequence (configuration store, consent
// flow, ad service) replaces CompleteInitialConsentFlow's caller later.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Kelm::Core {

class Kelm : public engine::Component {
public:
    // The one instance; created on first read (an object "Kelm" that survives
    // scene loads) while an engine runs, else null.
    static Kelm* Instance();
    static Kelm* instance;

    // Tests that need the consent flow to end at a moment of their choosing
    // set this before the SDK object is created, then call CompleteInitialConsentFlow.
    static bool holdStartUpForTests;

    engine::Event<> OnSDKInitComplete;       // raised once, when the initial consent flow completed
    engine::Event<bool> OnConsentChanged;    // (hasUserConsent)

    bool InitialConsentFlowCompleted() const { return _initialConsentFlowCompleted; }
    bool Initialized() const { return initialized_; }
    // Marks the SDK initialised; may be called more than once.
    void Init();

    // End of the first consent flow: raises OnConsentChanged with the player's
    // answer, then OnSDKInitComplete. Runs at most once.
    void CompleteInitialConsentFlow();
    // The player's answer as the consent flow reads it: stored "cons" > 0.
    static bool StoredConsent();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    bool _initialConsentFlowCompleted = false;
    bool initialized_ = false;
};

}  // namespace Kelm::Core
