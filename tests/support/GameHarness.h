#pragma once
// Boots the whole game headless on top of Harness: memory preferences, a
// scripted remote configuration, memory analytics and recording haptics.
// One GameHarness is one launch; pass the preferences of a launch to the next
// to play a second launch on the same device.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "platform/services/AnalyticsMemoryBackend.h"
#include "platform/services/RemoteConfigScriptedBackend.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/InGameDebugConsoleService.h"
#include "platform/services/ScriptedAdMediationService.h"
#include "platform/services/ScriptedHeaderBiddingService.h"
#include "platform/services/ScriptedHapticsService.h"
#include "platform/services/ScriptedPushMessagingService.h"
#include "platform/services/ScriptedReviewService.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/services/ScriptedAttributionService.h"
#include "platform/services/ScriptedConsentFormService.h"
#include "platform/services/ScriptedSocialService.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/PrefValue.h"
#include "support/Harness.h"

class GameData;
class GameManager;
class LevelManager;
class FirebaseController;
class ScrapeManager;
class CutManager;
class PaintManager;
class SignatureManager;
class FinishManager;
class OfferManager;
class GameContent;

namespace burltest {

// Puts the statics a real process starts with back (tuning values, the order
// flag, the debug level choice, the SDK singleton). GameHarness does this at
// every launch; tests that build the game scene themselves call it too.
void ResetGameProcessState();

struct GameHarnessOptions {
    std::uint64_t seed = 1;
    double fixedDt = 1.0 / 60.0;
    // The screen in pixels (a 9:16 phone unless told).
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool echoLog = false;
    // Preferences on the device before the launch (e.g. the previous launch's).
    std::vector<engine::PrefEntry> prefsAtStart;
    // The remote service: its dependency check, and how fetches are answered.
    engine::RemoteConfigDependencyStatus dependency = engine::RemoteConfigDependencyStatus::Available;
    // Answer every fetch at once with these values; unset: fetches wait for remote().Answer(...).
    std::optional<std::map<std::string, std::string>> remoteValues = std::map<std::string, std::string>{};
    // Use a real backend instead of the scripted one ("" the bundled file, "none", a path or a URL).
    std::optional<std::string> remoteConfigSource;
    // Keep the SDK's consent flow open until CompleteConsent().
    bool holdConsent = false;
    // Without "cons" in prefsAtStart the device starts as a player who accepted the consent
    // window on an earlier launch ("cons" = 1): no window, and the consent flow ends inside the
    // SDK's creation. freshConsent starts with no answer: the window opens.
    bool freshConsent = false;
    // The open window is accepted for the player one frame after it opens; false leaves it
    // for the test to press ("GDPRWindow/Panel/AcceptButton").
    bool acceptConsentWindow = true;
    bool withFpsCalculator = true;
    // Whether the scripted ad network fills rewarded loads by default. Off, so a
    // screen shows its "no video" look unless the test asks for videos (or
    // queues loads on ads()).
    bool adsFill = false;
    // Authored data to play with; null: the content folder.
    const GameContent* content = nullptr;
    // Where the game's and the SDK's events go (a real delivery backend, say); null:
    // analytics(), the memory backend.
    engine::AnalyticsService* analyticsService = nullptr;
    // The device's haptics (a real backend, say); null: haptics(), the recording one.
    engine::HapticsService* hapticsService = nullptr;
    // Facts of the device the SDK reads as it starts (its installer, say), set before the launch.
    std::function<void(engine::DefaultPlatformInfo&)> platformSetup;
};

class GameHarness {
public:
    explicit GameHarness(GameHarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Harness& h() { return *harness_; }
    engine::CaptureLogSink& log() { return harness_->log(); }
    // The scripted backend (not there with remoteConfigSource).
    engine::RemoteConfigScriptedBackend& remote() { return *backend_; }
    engine::RemoteConfigService& remoteConfig() { return *remoteConfig_; }
    engine::AnalyticsMemoryBackend& analytics() { return analytics_; }
    engine::ScriptedHapticsService& haptics() { return haptics_; }
    engine::ScriptedPushMessagingService& push() { return push_; }
    engine::ScriptedReviewService& review() { return review_; }
    // The ad network, header bidder and debug console of this launch (installed
    // as the current backends); script them before stepping frames.
    engine::ScriptedAdMediationService& ads() { return *ads_; }
    engine::ScriptedHeaderBiddingService& bidder() { return *bidder_; }
    engine::InGameDebugConsoleService& console() { return *console_; }
    // The SDK's outside services (set before the launch takes effect at the launch).
    engine::ScriptedConsentFormService& consentForm() { return consentForm_; }
    engine::ScriptedSocialService& social() { return social_; }
    engine::ScriptedAttributionService& attribution() { return attribution_; }
    engine::DefaultPlatformInfo& platform() { return platform_; }
    engine::RecordingUrlOpener& links() { return links_; }

    GameManager* game() const;
    LevelManager* levels() const;
    GameData& data() const;
    FirebaseController* fetcher() const;
    ScrapeManager* scrape() const;
    CutManager* cut() const;
    PaintManager* paint() const;
    SignatureManager* signature() const;
    FinishManager* finish() const;
    OfferManager* offers() const;
    GameState state() const;

    void StepFrames(int n) { harness_->StepFrames(n); }
    void StepSeconds(double s) { harness_->StepSeconds(s); }
    // Steps until the menu is shown; false on time-out.
    bool RunUntilMenu(double timeoutSeconds = 15.0);
    // Ends the SDK's first consent flow (with holdConsent).
    void CompleteConsent();
    // Ends the stage that is running now through its controller; false when
    // no stage runs.
    bool FinishCurrentStage();
    // From the menu: starts the level and finishes every stage; false when it
    // does not get back to the menu.
    bool PlayLevel();
    // Every stored preference now (to start the next launch with).
    std::vector<engine::PrefEntry> Prefs() const;

private:
    GameHarnessOptions options_;
    engine::AnalyticsMemoryBackend analytics_;
    engine::ScriptedHapticsService haptics_;
    engine::ScriptedPushMessagingService push_;
    engine::ScriptedReviewService review_;
    std::shared_ptr<engine::ScriptedAdMediationService> ads_;
    std::shared_ptr<engine::ScriptedHeaderBiddingService> bidder_;
    std::shared_ptr<engine::InGameDebugConsoleService> console_;
    engine::ScriptedConsentFormService consentForm_;
    engine::ScriptedSocialService social_;
    engine::ScriptedAttributionService attribution_;
    engine::DefaultPlatformInfo platform_;
    engine::RecordingUrlOpener links_;
    engine::RemoteConfigScriptedBackend* backend_ = nullptr;
    std::unique_ptr<engine::RemoteConfigService> remoteConfig_;
    std::unique_ptr<Harness> harness_;
};

}  // namespace burltest
