/*
 * Holds the SDK object and its one-time start-up. The first Instance call creates the component,
 * whose Awake claims instance and, unless tests hold it back, ends the consent flow inside that
 * same call. A listener added afterwards misses those events and has InitialConsentFlowCompleted
 * to go by.
 */
#include "sdk/Kelm.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/Prefs.h"

namespace Kelm::Core {

Kelm* Kelm::instance = nullptr;
bool Kelm::holdStartUpForTests = false;

Kelm* Kelm::Instance() {
    if (instance) return instance;
    auto* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    auto* object = engine->scene().CreateObject("_Kelm_Kelm");
    object->AddComponent<Kelm>();  // claims instance in Awake
    return instance;
}

bool Kelm::StoredConsent() { return engine::Prefs::GetInt("cons", 0) > 0; }

void Kelm::Awake() {
    if (instance) return;  // a second copy leaves the first in place
    instance = this;
    gameObject()->SetName("Kelm");
    engine::DontDestroyOnLoad(gameObject());
    if (!holdStartUpForTests) CompleteInitialConsentFlow();
}

void Kelm::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Kelm::OnApplicationQuit() {
    if (instance == this) instance = nullptr;
}

void Kelm::Init() { initialized_ = true; }

void Kelm::CompleteInitialConsentFlow() {
    if (_initialConsentFlowCompleted) return;
    OnConsentChanged.Invoke(StoredConsent());
    // Set between the two events: OnConsentChanged listeners still read the flow as open,
    // OnSDKInitComplete listeners as finished.
    _initialConsentFlowCompleted = true;
    OnSDKInitComplete.Invoke();
}

}  // namespace Kelm::Core
