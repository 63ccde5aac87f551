/*
 * Builds one complete launch of the game without a display, drives it through its stages and tears
 * it down again. The constructor clears process-wide state, stores the device's preferences,
 * installs scripted services in the global registries and only then loads the scene. Accessors
 * look up live objects in that scene, and the stage helpers read the current game state to decide
 * which controller to finish. Since the registries are global and hold pointers to members of the
 * harness, two harnesses must not be alive at the same time.
 */
#include "support/GameHarness.h"

#include "ui/ColorShopPanel.h"
#include "ui/StorePanel.h"

#include "app/GameScene.h"
#include "economy/OfferManager.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/HapticHelper.h"
#include "game/LevelManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/RemoteConfigServiceFactory.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"
#include "sdk/startup/Kelm.h"
#include "consent/UserConsentManager.h"
#include "platform/services/SettingsRecords.h"
#include "sdk/FacebookInitializer.h"
#include "sdk/RoutineRunner.h"
#include "sdk/SdkServices.h"
#include "sdk/Settings.h"
#include "sdk/utilities/DeviceUtils.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "stages/SignatureManager.h"
#include "ui/ChallengePanel.h"
#include "ui/LoadingPanel.h"
#include "ads/AdManager.h"
#include "analytics/AnalyticsServices.h"
#include "analytics/KelmAnalytics.h"
#include "analytics/KelmReview.h"
#include "analytics/RateUsPanelMiddle.h"
#include "analytics/StaticEventParameters.h"
#include "ads/Digger.h"
#include "ads/KelmAds.h"
#include "ads/RewardedAd.h"
#include "ads/_AdManager.h"
#include "debug/SROptions.h"

namespace burltest {
// Runs at the start of the GameHarness constructor and at the end of its destructor, so neither an
// earlier test nor this launch leaks state into the next one. A new static that the game changes
// while running needs a line here too.
void ResetGameProcessState() {
    FirebaseController::ResetToDefaults();
    ChallengePanel::IsChallengeAccepted = false;
    ChallengePanel::sendChallenge = false;
    LoadingPanel::IsLoadingFinished = false;
    PellamSDK::Ads::AdManager::rewardedAvailable = false;
    PellamSDK::Ads::AdManager::rewardedPlacement.clear();
    LevelManager::SRChooseLevel = false;
    LevelManager::DebugChosenLevel = [] { return 0; };
    GameManager::LoadingFinishedEvent.Clear();
    // Singleton pointers are only dropped, not deleted: this function does not own the objects.
    // That is why the destructor takes the harness down before calling it.
    Kelm::Core::Kelm::instance = nullptr;
    Kelm::Core::Kelm::holdStartUpForTests = false;
    Kelm::Components::RoutineRunner::instance = nullptr;
    Kelm::Components::FacebookInitializer::instance = nullptr;
    // The constructor registers addresses of GameHarness members here, so they must be cleared
    // before those members are destroyed.
    Kelm::Core::SdkServices::Clear();
    Kelm::Data::Settings::Reset();
    engine::SettingsRecords::ClearOverrides();
    PellamSDK::UserConsent::UserConsentManager::ResetInstance();
    // A headless process answers the consent window by script unless told otherwise.
    PellamSDK::UserConsent::UserConsentManager::SetScriptedAnswer(PellamSDK::UserConsent::ConsentScript::Accept);
    Utilities::Utils::DeviceUtils::ResetCache();
    HapticHelper::SetService(nullptr);
    Kelm::Core::KelmAds::ResetInstance();
    Kelm::Digger::Digger::ResetForNewRun();
    Kelm::Ads::RewardedAd::OnRewardedLoaded.Clear();
    PellamSDK::Ads::AdManager::OnRewardedReady.Clear();
    PellamSDK::Ads::_AdManager::rewardedAvailable = false;
    PellamSDK::Ads::_AdManager::OnRewardedReady.Clear();
    SROptions::ResetForNewRun();
    engine::AdMediationService::SetCurrent(nullptr);
    engine::HeaderBiddingService::SetCurrent(nullptr);
    engine::DebugConsoleService::SetCurrent(nullptr);
    Kelm::Core::KelmAnalytics::instance = nullptr;
    Kelm::Core::KelmReview::instance = nullptr;
    Kelm::UI::RateUS::RateUsPanelMiddle::instance = nullptr;
    Kelm::Analytics::AnalyticsServices::Clear();
    Kelm::Analytics::StaticEventParameters::Reset();
}

namespace {
// Searches on each call instead of caching, so the accessors below follow whatever the scene holds
// at that moment.
template <typename T>
T* FindIn(const engine::Scene& scene) {
    return scene.FindObjectOfType<T>(true);
}
}  // namespace

GameHarness::GameHarness(GameHarnessOptions options) : options_(std::move(options)) {
    // Has to come first: it would wipe the services, the consent script and the hold flag that are
    // set further down.
    ResetGameProcessState();
    // Whether the option is set decides, not its text. On this branch backend_ stays null, so
    // remote() must not be used.
    if (options_.remoteConfigSource) {
        remoteConfig_ = engine::MakeRemoteConfigService(*options_.remoteConfigSource, nullptr);
    } else {
        auto backend = std::make_unique<engine::RemoteConfigScriptedBackend>();
        backend->dependencyStatus = options_.dependency;
        // The default is a map that is present but empty, so fetches succeed at once with no
        // values. Only an unset option leaves them waiting.
        if (options_.remoteValues)
            backend->autoAnswer = engine::RemoteConfigFetchResult::Success(*options_.remoteValues);
        // The raw pointer is taken before the move hands ownership to the service. It stays usable
        // through remote() as long as remoteConfig_ keeps the backend.
        backend_ = backend.get();
        remoteConfig_ = std::make_unique<engine::RemoteConfigService>(std::move(backend));
    }

    HarnessOptions ho;
    ho.screenWidth = options_.screenWidth;
    ho.screenHeight = options_.screenHeight;
    ho.seed = options_.seed;
    ho.fixedDt = options_.fixedDt;
    ho.echoLog = options_.echoLog;
    harness_ = std::make_unique<Harness>(ho);  // no scene yet: the device's preferences go in first
    for (const auto& entry : options_.prefsAtStart) harness_->prefs().Set(entry.key, entry.value);
    bool answered = false;
    // Any stored "cons" entry counts as an answer, whatever its value, and is kept as it is, even
    // with freshConsent. The accepted value is written only when there is no entry and
    // freshConsent is off.
    for (const auto& entry : options_.prefsAtStart) answered = answered || entry.key == "cons";
    if (!answered && !options_.freshConsent) harness_->prefs().Set("cons", engine::PrefValue::Int(1));

    Kelm::Core::Kelm::holdStartUpForTests = options_.holdConsent;
    // The automatic answer needs both conditions: the defaults (accept true, hold false) give
    // Accept, while holdConsent = true gives None even if acceptConsentWindow is still true. This
    // replaces the Accept that the reset put in.
    PellamSDK::UserConsent::UserConsentManager::SetScriptedAnswer(
        options_.acceptConsentWindow && !options_.holdConsent ? PellamSDK::UserConsent::ConsentScript::Accept
                                                              : PellamSDK::UserConsent::ConsentScript::None);
    Kelm::Core::SdkServices::SetConsentForm(&consentForm_);
    Kelm::Core::SdkServices::SetSocial(&social_);
    Kelm::Core::SdkServices::SetAttribution(&attribution_);
    // The callback fills in platform_ before it is registered and before the scene loads, so the
    // SDK finds the facts in place when it starts.
    if (options_.platformSetup) options_.platformSetup(platform_);
    Kelm::Core::SdkServices::SetPlatform(&platform_);
    Kelm::Core::SdkServices::SetLinks(&links_);
    Kelm::Core::SdkServices::SetRemoteConfig(remoteConfig_.get());
    // The same service goes to the SDK here and to the game through GameServices below, so events
    // from both land in one place.
    engine::AnalyticsService* events = options_.analyticsService ? options_.analyticsService : &analytics_;
    Kelm::Analytics::AnalyticsServices::SetAnalytics(events);
    Kelm::Analytics::AnalyticsServices::SetPush(&push_);
    Kelm::Analytics::AnalyticsServices::SetReview(&review_);
    ads_ = std::make_shared<engine::ScriptedAdMediationService>();
    if (!options_.adsFill) {
        // Only the default answer is changed to no fill.
        engine::ScriptedLoad none;
        none.fill = false;
        ads_->SetDefaultLoad(none);
    }
    bidder_ = std::make_shared<engine::ScriptedHeaderBiddingService>();
    console_ = std::make_shared<engine::InGameDebugConsoleService>();
    engine::AdMediationService::SetCurrent(ads_);
    engine::HeaderBiddingService::SetCurrent(bidder_);
    engine::DebugConsoleService::SetCurrent(console_);
    GameServices services;
    services.remoteConfig = remoteConfig_.get();
    services.analytics = events;
    services.haptics = options_.hapticsService ? options_.hapticsService : &haptics_;
    services.withFpsCalculator = options_.withFpsCalculator;
    services.content = options_.content;
    // services is captured by value because the local is gone once the constructor returns, while
    // the builder stays registered. The pointers inside it still refer to this harness or to
    // objects from the options.
    engine::SceneManager::RegisterBuilder(0, [services](engine::Scene& scene) { BuildGameScene(scene, services); });
    // Loading comes last so that the scene finds preferences, consent settings and services ready
    // when it is built.
    engine::SceneManager::LoadScene(0);
}

GameHarness::~GameHarness() {
    // The scene goes first, while the services it may still use exist. The reset then drops the
    // global pointers before the members they refer to are destroyed, which happens after this
    // body.
    harness_.reset();
    ResetGameProcessState();
}

GameManager* GameHarness::game() const { return GameManager::Instance(); }
LevelManager* GameHarness::levels() const { return FindIn<LevelManager>(harness_->scene()); }
// Needs a live GameManager with its data set; neither pointer is checked.
GameData& GameHarness::data() const { return *game()->gameData; }
FirebaseController* GameHarness::fetcher() const { return FindIn<FirebaseController>(harness_->scene()); }
ScrapeManager* GameHarness::scrape() const { return FindIn<ScrapeManager>(harness_->scene()); }
CutManager* GameHarness::cut() const { return FindIn<CutManager>(harness_->scene()); }
PaintManager* GameHarness::paint() const { return FindIn<PaintManager>(harness_->scene()); }
SignatureManager* GameHarness::signature() const { return FindIn<SignatureManager>(harness_->scene()); }
FinishManager* GameHarness::finish() const { return FindIn<FinishManager>(harness_->scene()); }
OfferManager* GameHarness::offers() const { return FindIn<OfferManager>(harness_->scene()); }
// Reports None while there is no GameManager, so RunUntilMenu can poll without a null check of its
// own.
GameState GameHarness::state() const { return game() ? game()->CurrentGameState() : GameState::None; }

bool GameHarness::RunUntilMenu(double timeoutSeconds) {
    return harness_->RunUntil([this] { return state() == GameState::Menu; }, timeoutSeconds);
}

void GameHarness::CompleteConsent() {
    if (auto* kelm = Kelm::Core::Kelm::Instance()) kelm->CompleteInitialConsentFlow();
}

// Finishes at most one stage and steps no frames itself. The caller steps between calls so the
// game can react, as PlayLevel does. Menu and None, like other states not listed, fall to the
// default and give false.
bool GameHarness::FinishCurrentStage() {
    switch (state()) {
        case GameState::Scrape: {
            // Scraping starts only once the store that opened before it is closed.
            if (auto* store = harness_->scene().FindObjectOfType<StorePanel>(true); store && store->IsShown())
                store->HidePanel();
            scrape()->FinishGameplayNow();
            return true;
        }
        case GameState::Cut: cut()->FinishGameplayNow(); return true;
        case GameState::Paint: {
            // Painting starts only once the colour shop that opened by itself is closed.
            if (auto* shop = harness_->scene().FindObjectOfType<ColorShopPanel>(true); shop && shop->IsShown())
                shop->HidePanel();
            paint()->FinishGameplayNow();
            return true;
        }
        case GameState::Signature: signature()->FinishGameplayNow(); return true;
        case GameState::Finish: finish()->PostFinishGameplay(); return true;
        default: return false;
    }
}

bool GameHarness::PlayLevel() {
    if (state() != GameState::Menu) return false;
    game()->StartGameplay();
    // The limit stops a level that never returns to the menu from looping forever. Five stage
    // states are handled, so at one round each a level uses five of the eight. If the rounds run
    // out, the final check gives false.
    for (int guard = 0; guard < 8 && state() != GameState::Menu; ++guard) {
        // Gives the game a frame to act on StartGameplay or on the previous finish before the
        // state is read.
        StepFrames(1);
        if (!FinishCurrentStage()) return false;
    }
    // One more frame, so success means that the menu is still the state after an update and not
    // just right after the last finish.
    StepFrames(1);
    return state() == GameState::Menu;
}

// Returned by value, so the list can outlive this harness and go into the prefsAtStart of the next
// one.
std::vector<engine::PrefEntry> GameHarness::Prefs() const { return engine::Prefs::Entries(); }

}  // namespace burltest
