/*
 * Runs the SDK without the game by registering scripted services in its static slots and then
 * giving it an engine with a nearly empty scene. Nothing of the SDK is created until Start, so a
 * test can still script the services after construction. The statics are reset on both
 * construction and destruction, which keeps one test's state out of the next but allows only one
 * of these harnesses at a time.
 */
#include "support/SdkHarness.h"

#include "ads/KelmAds.h"
#include "consent/UserConsentManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/SettingsRecords.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "sdk/FacebookInitializer.h"
#include "sdk/startup/Kelm.h"
#include "sdk/Log.h"
#include "sdk/RoutineRunner.h"
#include "sdk/SdkServices.h"
#include "sdk/Settings.h"
#include "sdk/utilities/DeviceUtils.h"

namespace burltest {

void ResetSdkProcessState() {
    Kelm::Core::Kelm::instance = nullptr;
    Kelm::Core::Kelm::holdStartUpForTests = false;
    Kelm::Components::RoutineRunner::instance = nullptr;
    Kelm::Components::FacebookInitializer::instance = nullptr;
    Kelm::Core::SdkServices::Clear();
    Kelm::Core::KelmAds::ResetInstance();
    Kelm::Data::Settings::Reset();
    Kelm::Components::Log::SetLogLevel(Kelm::Components::LogLevel::Error);
    engine::SettingsRecords::ClearOverrides();
    PellamSDK::UserConsent::UserConsentManager::ResetInstance();
    PellamSDK::UserConsent::UserConsentManager::SetScriptedAnswer(PellamSDK::UserConsent::ConsentScript::None);
    Utilities::Utils::DeviceUtils::ResetCache();
    engine::AdMediationService::SetCurrent(nullptr);
}

SdkHarness::SdkHarness(SdkHarnessOptions options) : options_(std::move(options)) {
    // Must come first: it clears the overrides, the scripted consent answer and the ad service
    // that the following lines set.
    ResetSdkProcessState();
    for (auto& [name, record] : options_.records) engine::SettingsRecords::SetOverride(name, record);
    for (auto& [name, patch] : options_.patches) engine::SettingsRecords::SetPatch(name, patch);
    PellamSDK::UserConsent::UserConsentManager::SetScriptedAnswer(
        options_.acceptConsentWindow ? PellamSDK::UserConsent::ConsentScript::Accept
                                     : PellamSDK::UserConsent::ConsentScript::None);
    platform_.SetIsDebugBuild(false);
    ads_ = std::make_shared<engine::ScriptedAdMediationService>();
    engine::AdMediationService::SetCurrent(ads_);
    if (options_.withHttp) http_ = std::make_unique<engine::HttpClient>();
    // The SDK receives plain pointers to members of this harness, which keeps ownership. The HTTP
    // pointer is null unless withHttp was asked for.
    Kelm::Core::SdkServices::SetConsentForm(&consentForm_);
    Kelm::Core::SdkServices::SetSocial(&social_);
    Kelm::Core::SdkServices::SetAttribution(&attribution_);
    Kelm::Core::SdkServices::SetPlatform(&platform_);
    Kelm::Core::SdkServices::SetLinks(&links_);
    Kelm::Core::SdkServices::SetHttp(http_.get());

    HarnessOptions ho;
    ho.echoLog = options_.echoLog;
    // No build function is passed, so no scene is loaded and the event system is added by hand
    // below.
    harness_ = std::make_unique<Harness>(ho);
    // Written only now because the Harness constructor installs a new, empty store, yet still
    // before Start, so the SDK finds them at start-up.
    for (const auto& entry : options_.prefsAtStart) harness_->prefs().Set(entry.key, entry.value);
    harness_->scene().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
}

SdkHarness::~SdkHarness() {
    // HTTP work is stopped while the engine still exists. The engine then goes while the service
    // pointers are still valid, and the final reset drops those pointers before the members they
    // point to are destroyed.
    if (http_) http_->Shutdown();
    harness_.reset();
    ResetSdkProcessState();
}

Kelm::Core::Kelm* SdkHarness::Start() { return Kelm::Core::Kelm::Instance(); }
// Only reads the static pointer, so it stays null until something has created the SDK object.
Kelm::Core::Kelm* SdkHarness::kelm() const { return Kelm::Core::Kelm::instance; }

// Gives the first match only. Comparing two indexes checks the order of log lines, but test for -1
// first, since a missing line would otherwise count as earliest.
int SdkHarness::LineIndex(const std::string& text, bool contains) const {
    auto lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (contains ? lines[i].find(text) != std::string::npos : lines[i] == text) return static_cast<int>(i);
    return -1;
}

std::vector<engine::PrefEntry> SdkHarness::Prefs() const { return engine::Prefs::Entries(); }

}  // namespace burltest
