#pragma once
// Boots the publisher SDK alone, headless: an empty scene with an event
// system, memory preferences, scripted outside services (consent form,
// social, attribution, ad mediation, platform facts) and a captured log.
// Start() creates the SDK object, as the app does before the first scene.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/DefaultPlatformInfo.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ScriptedAdMediationService.h"
#include "platform/services/ScriptedAttributionService.h"
#include "platform/services/ScriptedConsentFormService.h"
#include "platform/services/ScriptedSocialService.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/PrefValue.h"
#include "support/Harness.h"

namespace Kelm::Core {
class Kelm;
}

namespace burltest {

// Puts every SDK static back as a fresh process has it.
void ResetSdkProcessState();

struct SdkHarnessOptions {
    std::vector<engine::PrefEntry> prefsAtStart;
    // Settings records in place of the content files (nothing in the optional: the record is missing).
    std::vector<std::pair<std::string, std::optional<nlohmann::json>>> records;
    // Top-level values merged over a content record.
    std::vector<std::pair<std::string, nlohmann::json>> patches;
    bool acceptConsentWindow = true;  // a fresh device's window is accepted one frame after it opens
    bool withHttp = false;            // an HTTP client for the internet probe
    bool echoLog = false;
};

class SdkHarness {
public:
    explicit SdkHarness(SdkHarnessOptions options = {});
    ~SdkHarness();
    SdkHarness(const SdkHarness&) = delete;
    SdkHarness& operator=(const SdkHarness&) = delete;

    // Creates the SDK object (its start-up runs now); null when no engine runs.
    Kelm::Core::Kelm* Start();
    Kelm::Core::Kelm* kelm() const;

    Harness& h() { return *harness_; }
    engine::CaptureLogSink& log() { return harness_->log(); }
    std::vector<std::string> Lines() const { return harness_->log().Texts(); }
    // Index of the first line equal to `text` (or containing it when contains), -1 when absent.
    int LineIndex(const std::string& text, bool contains = false) const;

    engine::ScriptedConsentFormService& consentForm() { return consentForm_; }
    engine::ScriptedSocialService& social() { return social_; }
    engine::ScriptedAttributionService& attribution() { return attribution_; }
    engine::ScriptedAdMediationService& ads() { return *ads_; }
    engine::DefaultPlatformInfo& platform() { return platform_; }
    engine::RecordingUrlOpener& links() { return links_; }
    std::vector<engine::PrefEntry> Prefs() const;

    void StepFrames(int n) { harness_->StepFrames(n); }
    void StepSeconds(double s) { harness_->StepSeconds(s); }
    bool RunUntil(const std::function<bool()>& cond, double timeoutSeconds) {
        return harness_->RunUntil(cond, timeoutSeconds);
    }

private:
    SdkHarnessOptions options_;
    engine::ScriptedConsentFormService consentForm_;
    engine::ScriptedSocialService social_;
    engine::ScriptedAttributionService attribution_;
    std::shared_ptr<engine::ScriptedAdMediationService> ads_;
    engine::DefaultPlatformInfo platform_;
    engine::RecordingUrlOpener links_;
    std::unique_ptr<engine::HttpClient> http_;
    std::unique_ptr<Harness> harness_;
};

}  // namespace burltest
