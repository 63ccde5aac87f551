/*
 * Brings the SDK up when its object awakes, then links the player's consent answer to the ads, the
 * analytics and the app's listeners. Control runs from Awake through StartUp to the fetched game
 * config, then into the consent flow, whose answer may come in a later frame. OnGDPRFlowComplete
 * then starts the ads and announces that the SDK is ready, once per object. Callbacks that may
 * outlast the object hold a weak reference and do nothing once it is gone. The store review runs
 * beside this as routines that fetch a ticket early and spend it on request.
 */
#include "sdk/startup/Kelm.h"

#include <memory>
#include <stdexcept>

#include "ads/KelmAds.h"
#include "analytics/AnalyticsServices.h"
#include "analytics/KelmAnalytics.h"
#include "analytics/KelmReview.h"
#include "analytics/StaticGameEventParameters.h"
#include "analytics/StaticNetworkEventParameters.h"
#include "analytics/StepbackFillEvent.h"
#include "analytics/events/AdExpiredEvent.h"
#include "consent/GDPRWindowController.h"
#include "consent/UserConsentManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/services/AttributionService.h"
#include "platform/services/DebugConsoleService.h"
#include "platform/services/PlatformInfo.h"
#include "platform/storage/Prefs.h"
#include "sdk/Constants.h"
#include "sdk/EngineStorage.h"
#include "sdk/FacebookInitializer.h"
#include "sdk/InfoDialogPanel.h"
#include "sdk/InternetConnectionUtils.h"
#include "sdk/KelmGameConfig.h"
#include "sdk/Log.h"
#include "sdk/NetworkUtils.h"
#include "sdk/RoutineRunner.h"
#include "sdk/SdkServices.h"
#include "sdk/Settings.h"
#include "sdk/utilities/DeviceUtils.h"

namespace Kelm::Core {

using Components::Log;
using Internal::GameConfig::KelmGameConfig;
using PellamSDK::UserConsent::UserConsentManager;

namespace {
KelmHost* CurrentKelm() { return Kelm::instance; }
KelmHost* ObtainKelm() { return Kelm::Instance(); }
// The ad service and the analytics find this object from the moment the program loads.
[[maybe_unused]] const bool g_hostLinked = (KelmHost::SetLookups(&CurrentKelm, &ObtainKelm), true);

// Settings the start-up cannot go on without.
Data::Settings& RequireSettings() {
    auto* s = Data::Settings::Instance();
    // Inside StartUp this is caught and logged, but from GetAdUnitId or InitAppsFlyer it reaches
    // the caller.
    if (!s) throw std::runtime_error("The SDK settings record \"KelmSettings\" is missing from content/settings");
    return *s;
}
}  // namespace

Kelm::Kelm() = default;

// A key that was never written reads as 0, so a player who has not answered counts as not having
// consented.
bool Kelm::StoredConsent() { return engine::Prefs::GetInt(UserConsentManager::PlayerPrefsConsentKey, 0) > 0; }

void Kelm::Awake() {
    // 1. Claim the instance; a second copy leaves the first in place and does nothing.
    Components::AutoSingletonMono<Kelm>::Awake();
    if (instance != this) return;
    StartUp();
}

void Kelm::OnDestroy() {
    // The event belongs to the consent manager, not to this object, so the subscription has to be
    // given back here. Clearing the handle lets the check in StartUp subscribe afresh.
    if (storedConsentHandle_) UserConsentManager::StoredConsentChanged().Unsubscribe(storedConsentHandle_);
    storedConsentHandle_ = {};
    Components::AutoSingletonMono<Kelm>::OnDestroy();
}

// Until the first consent flow is complete the ads have not been started, so the answer is only
// remembered for OnGDPRFlowComplete. Listeners of OnConsentChanged hear it right away in both
// cases.
void Kelm::OnStoredConsentChanged(bool hasConsent) {
    // Collection and the ad network follow the answer at once: data must not keep
    // flowing for the rest of the run after the player withdrew.
    if (_initialConsentFlowCompleted)
        KelmAds::Instance().UpdateConsentStatus(hasConsent);
    else
        consentRaisedDuringStartUp_ = hasConsent;
    OnConsentChanged.Invoke(hasConsent);
}

void Kelm::StartUp() {
    // All steps run in this frame; a failing step ends the sequence there, as the
    // start-up has no way to retry (the game then waits on its loading screen).
    try {
        // 2.
        engine::DontDestroyOnLoad(gameObject());
        gameObject()->SetName("Kelm");
        // Subscribed before the consent flow can start, so an answer given during the flow is not
        // missed. The check keeps it to one subscription if these steps run again.
        if (!storedConsentHandle_) {
            engine::WeakRef<Kelm> me(this);
            storedConsentHandle_ = UserConsentManager::StoredConsentChanged().Subscribe([me](bool hasConsent) {
                if (auto* k = me.get()) k->OnStoredConsentChanged(hasConsent);
            });
        }
        // 3.
        Internal::Storage::EngineStorage::Instance();
        // 4.
        auto& storage = Internal::Storage::EngineStorage::Instance();
        // The first source that has a level wins: this run's own, then the stored one, then the
        // settings record. A stored number is clamped to the enum, so 5 becomes 3 and -1 becomes
        // 0.
        Components::LogLevel level;
        if (auto forRun = SdkServices::RunLogLevel()) {
            level = *forRun;  // asked for on the command line: this run only
        } else if (storage.HasKey(Internal::Utils::Constants::ConfigLogLevel)) {
            int stored = storage.GetInt(Internal::Utils::Constants::ConfigLogLevel, 0);
            level = static_cast<Components::LogLevel>(stored < 0 ? 0 : (stored > 3 ? 3 : stored));
        } else {
            // The record is needed only on this branch. If it is missing, the exception ends the
            // start-up before the config is set up, so the consent flow does not begin.
            level = RequireSettings().LogLevel;
        }
        Log::SetLogLevel(level);
        // 5.
        auto& config = KelmGameConfig::Instance();
        // Drops an earlier subscription first, as two would run the consent step twice for one
        // fetch.
        if (configFetchedHandle_) config.GameConfigFetched.Unsubscribe(configFetchedHandle_);
        engine::WeakRef<Kelm> self(this);
        configFetchedHandle_ = config.GameConfigFetched.Subscribe([self] {
            if (auto* k = self.get()) k->GameConfigFetched();
        });
        // 6. Raises GameConfigFetched at once: the consent flow starts inside this call.
        config.Init();
        // 7.
        if (auto* facebook = Components::FacebookInitializer::Instance()) facebook->Init();
        // 8.
        if (auto* runner = Components::RoutineRunner::Instance()) {
            // Both loops run without end on the runner and touch only static data, no member of
            // this object. Keep it so: the runner does not tie them to this object's lifetime.
            runner->Begin(InternetConnectionRoutine());
            runner->Begin(GameDataRoutine());
        }
        // 9.
        KelmAds::Instance().AdsRequested.Subscribe([self] {
            if (auto* k = self.get()) k->AdsRequested();
        });
        KelmReview::Instance();  // the rate-us prompt's object lives from start-up
        FetchReviewInfo();
        CreateInfoDialogPanel();
        // The store the game was installed from, found once and kept ("INSTALLED_STORENAME"):
        // a build side-loaded on a desktop or opened in a browser has none ("Unknown").
        const std::string store = Utilities::Utils::DeviceUtils::StoreName();
        Log::Info("Install store: " + store + (Utilities::Utils::DeviceUtils::IsAppLive() ? ", live" : ", not live"),
                  "StartUp");
    } catch (const std::exception& e) {
        // Steps that finished before the failure stay in effect; those after it are skipped.
        Log::Exception(e, "Awake");
    }
}

void Kelm::GameConfigFetched() {
    Log::Info("<--", "GameConfigFetched");
    OnBeforeAdsInit();
}

void Kelm::OnBeforeAdsInit() {
    Log::Info("<--", "OnBeforeAdsInit");
    engine::WeakRef<Kelm> self(this);
    // Throws when the consent settings are missing; the start-up stops here.
    UserConsentManager::Instance().HandleGdpr([self] {
        auto* k = self.get();
        if (!k) return;
        if (holdStartUpForTests) {
            // The answer is only marked as received; CompleteInitialConsentFlow later carries on
            // from here.
            k->consentAnswerHeld_ = true;
            return;
        }
        k->OnGDPRFlowComplete();
    });
}

void Kelm::CompleteInitialConsentFlow() {
    // Goes straight on when nothing is held back, or when the answer has already come and was
    // parked by the callback in OnBeforeAdsInit.
    if (!holdStartUpForTests || consentAnswerHeld_) {
        consentAnswerHeld_ = false;
        OnGDPRFlowComplete();
        return;
    }
    // The consent flow is still open (a window or a form): end it as a player would.
    auto& consent = UserConsentManager::Instance();
    // On this path the hold is on, so the flow's own callback can at most set consentAnswerHeld_.
    // The direct call below is what completes the start-up, with or without an open window.
    if (auto* window = consent.Window()) window->PressAccept();
    OnGDPRFlowComplete();
}

void Kelm::OnGDPRFlowComplete() {
    // The flow's callback and CompleteInitialConsentFlow can both arrive here; only the first to
    // finish starts the ads and raises the ready event.
    if (_initialConsentFlowCompleted) return;
    auto* consent = UserConsentManager::NullableInstance();
    // The comparison below relies on consentRaisedDuringStartUp_ being optional: when empty it
    // differs from both true and false, so listeners get their first answer. If the window already
    // raised true and the answer is true, nothing is raised again.
    bool hasConsent = consent ? consent->hasUserConsent() : StoredConsent();
    // Listeners already heard an answer given during the flow (the window's accept).
    if (consentRaisedDuringStartUp_ != hasConsent) OnConsentChanged.Invoke(hasConsent);
    consentRaisedDuringStartUp_.reset();
    Log::Info(std::string("<-- NeedsConsent: ") + (hasConsent ? "True" : "False"), "OnGDPRFlowComplete");
    if (auto* analytics = KelmAnalytics::Instance()) analytics->SetAdvertisingIdentifier("");
    InitAds(0);
    // Set after InitAds, so that OnStoredConsentChanged passes changes to the ads only once they
    // are started, and before the ready event, so its listeners find the flow complete.
    _initialConsentFlowCompleted = true;
    OnSdkInitComplete();
}

void Kelm::OnSdkInitComplete() {
    Log::Info("<--", "OnSdkInitComplete");
    OnSDKInitComplete.Invoke();
}

void Kelm::Init() {
    initialized_ = true;
    Log::Info("<--", "Init");
    if (!Internal::Utils::InternetConnectionUtils::IsConnected()) {
        if (auto* runner = Components::RoutineRunner::Instance()) {
            // Init may be called again while the loop is still polling; this check keeps a second
            // loop from starting beside it.
            if (!checkRoutine_.IsRunning()) checkRoutine_ = runner->Begin(CheckInternetConnection());
        }
    }
}

void Kelm::InitAds(int mode) {
    Log::Info("<--", "InitAds");
    KelmAds::Instance().Init(mode);
}

void Kelm::InitAppsFlyer() {
    auto& settings = RequireSettings();
    const std::string& key = settings.AppsFlyerDevKey;
    const std::string& appId = settings.AppsFlyerAndroidAppId;
    // Without a key there is nothing to start, and this is not treated as an error.
    if (key.empty()) return;
    engine::Log::Info("[AppsFlayer] Init start");
    // Follows the level in the settings record, not the one the logger is running at: Warning,
    // Info and Debug all turn it on.
    bool debug = settings.LogLevel != Components::LogLevel::Error;
    auto* attribution = SdkServices::Attribution();
    if (!attribution) {
        Log::Warn("No attribution SDK in this build", "InitAppsFlyer");
        return;
    }
    // Start comes last, so that the key, the app id and both debug switches are in place before
    // the service begins its work.
    attribution->Init(key, appId);
    attribution->SetDebug(debug);
    attribution->StartAdRevenue();
    attribution->SetAdRevenueDebug(debug);
    attribution->Start();
}

std::optional<std::string> Kelm::GetAppsFlyerId() {
    auto* attribution = SdkServices::Attribution();
    // No service and a service that throws look the same to the caller: no id.
    if (!attribution) return std::nullopt;
    try {
        return attribution->AttributionId();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Kelm::GetAdUnitId(Ads::AdUnitType type) const {
    auto& s = RequireSettings();
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added ad type. The throw below catches numbers cast from outside the enum.
    switch (type) {
        case Ads::AdUnitType::Banner: return s.AndroidBannerAdUnitId;
        case Ads::AdUnitType::Interstitial: return s.AndroidInterstitialAdUnitId;
        case Ads::AdUnitType::Rewarded: return s.AndroidRewardedVideoAdUnitId;
        case Ads::AdUnitType::AppOpen: return s.AndroidAOAdUnitId;
    }
    throw std::invalid_argument("Invalid Ad Unit");
}

void Kelm::RequestAdvertisingIdentifier(std::function<void(std::string)> callback) {
    // The platform answers on the main thread already; the empty answer becomes the zero id.
    SdkServices::Platform().RequestAdvertisingId([callback = std::move(callback)](std::string id) {
        if (id.empty()) id = kZeroAdvertisingId;
        // Calling an empty std::function would throw, so a missing callback is skipped.
        if (callback) callback(id);
    });
}

std::string Kelm::PrivacyPolicyLink() const { return UserConsentManager::Instance().ConsentSettings().privacyLink; }
std::string Kelm::TermsOfServiceLink() const { return UserConsentManager::Instance().ConsentSettings().termsLink; }

void Kelm::ShowGDPR(const std::string& languageCode) {
    auto& consent = UserConsentManager::Instance();
    // An empty code is passed on as no language at all, not as a language named "".
    consent.ShowGdprWithoutConsentWithLanguage(languageCode.empty() ? std::nullopt
                                                                    : std::optional<std::string>(languageCode));
}

bool Kelm::NeedShowCMPButton() {
    try {
        return UserConsentManager::Instance().NeedShowCMPButton();
    } catch (const std::exception& e) {
        Log::Exception(e, "NeedShowCMPButton");
        // If the consent manager fails, the button stays hidden and the caller's menu still opens.
        return false;
    }
}

void Kelm::ShowCMP() {
    try {
        auto& consent = UserConsentManager::Instance();
        // Taken before the form opens, because the form may change the answer.
        // HandleGdprConsentResult needs the old value to tell whether anything changed.
        bool initial = consent.hasUserConsent();
        engine::WeakRef<Kelm> self(this);
        consent.ShowCMPFromSettings([self, initial](bool shown) {
            if (auto* k = self.get(); k && shown) k->HandleGdprConsentResult(initial);
        });
    } catch (const std::exception& e) {
        Log::Exception(e, "ShowCMP");
    }
}

void Kelm::HandleGdprConsentResult(bool initialConsent) {
    bool now = UserConsentManager::Instance().hasUserConsent();
    // The ads are told only about a real change, while listeners are told each time the form was
    // shown. From true to false does both; from true to true raises only the event.
    if (now != initialConsent) KelmAds::Instance().UpdateConsentStatus(now);
    OnConsentChanged.Invoke(now);
}

void Kelm::CreateInfoDialogPanel() {
    engine::Engine* running = engine::Engine::Current();
    // With no engine running there is no scene to build in. No panel is made, and
    // ShowInfoDialogPanel then logs an error instead of showing the message.
    if (!running) return;
    engine::GameObject* root = Components::InfoDialogPanel::BuildTemplate(running->scene());
    _infoDialogPanel = root->GetComponent<Components::InfoDialogPanel>();
    _infoDialogPanel->Initialize();
    // The panel must outlive the scene it was built in, since _infoDialogPanel keeps pointing at
    // it.
    engine::DontDestroyOnLoad(root);
}

void Kelm::ShowInfoDialogPanel(const std::string& message) {
    if (!_infoDialogPanel) {
        engine::Log::Error("Info Dialog Panel not initialized. Canceling show info message request.");
        return;
    }
    _infoDialogPanel->ShowInfoMessage(message);
}

void Kelm::FetchReviewInfo() { engine::StartRoutine(*this, GetReviewInfoAndroid()); }
void Kelm::StartAndroidReview() { engine::StartRoutine(*this, StartReview()); }

// Asks the store for a review ticket ahead of time, so that StartReview can open the sheet without
// waiting for one. The routine checks for the answer once per frame.
engine::Routine Kelm::GetReviewInfoAndroid() {
    _reviewManager = Analytics::AnalyticsServices::Review();
    if (!_reviewManager) {
        Log::Error(engine::ReviewErrorCodeName(engine::ReviewErrorCode::StoreNotFound), "GetReviewInfoAndroid");
        co_return;
    }
    // The answer lands in shared state: the routine may be gone by the time it comes.
    struct Answer {
        bool done = false;
        engine::ReviewErrorCode code = engine::ReviewErrorCode::NoError;
        std::optional<engine::ReviewInfo> info;
    };
    auto answer = std::make_shared<Answer>();
    _reviewManager->RequestReviewFlow([answer](engine::ReviewErrorCode c, std::optional<engine::ReviewInfo> i) {
        answer->code = c;
        answer->info = std::move(i);
        answer->done = true;
    });
    while (!answer->done) co_await engine::NextFrame();
    if (answer->code != engine::ReviewErrorCode::NoError) {
        Log::Error(engine::ReviewErrorCodeName(answer->code), "GetReviewInfoAndroid");
        co_return;
    }
    // Reached only on success. After an error _reviewInfo keeps what it had, and if that is
    // nothing, StartReview stops at its warning.
    _reviewInfo = std::move(answer->info);
}

engine::Routine Kelm::StartReview() {
    if (!_reviewInfo || !_reviewManager) {
        Log::Warn("StartReview - No Review Info", "StartReview");
        co_return;
    }
    // A copy kept by the routine itself, so the launch does not depend on _reviewInfo staying
    // unchanged while it waits.
    engine::ReviewInfo ticket = *_reviewInfo;
    struct Answer {
        bool done = false;
        engine::ReviewErrorCode code = engine::ReviewErrorCode::NoError;
    };
    auto answer = std::make_shared<Answer>();
    _reviewManager->LaunchReviewFlow(ticket, [answer](engine::ReviewErrorCode c) {
        answer->code = c;
        answer->done = true;
    });
    while (!answer->done) co_await engine::NextFrame();
    // A ticket serves for one launch, so it is dropped whether that launch worked or not. Only a
    // successful launch goes on to fetch the next one.
    _reviewInfo.reset();
    if (answer->code != engine::ReviewErrorCode::NoError) {
        Log::Info(std::string("StartReview - ") + engine::ReviewErrorCodeName(answer->code), "StartReview");
        co_return;
    }
    engine::StartRoutine(*this, GetReviewInfoAndroid());
}

void Kelm::ToggleSRDebugger(bool enabled) {
    if (SdkServices::Platform().IsEditor()) return;
    auto* console = engine::DebugConsoleService::Current();
    // Called only when the state would change, so repeating the same request has no effect on the
    // console.
    if (console && console->IsTriggerEnabled() != enabled) console->SetTriggerEnabled(enabled);
}

// The number itself is not kept; the call only logs a status that does not parse as an integer.
void Kelm::ATTAuthorizationStatusChanged(const std::string& status) {
    try {
        (void)KelmGameConfig::ParseInt32(status);
    } catch (const std::exception&) {
        engine::Log::Exception("Unable to parse ATT status");
    }
}

void Kelm::OnLineItemFilled(const std::string& json) {
    Log::Debug("<-- " + json, "OnLineItemFilled");
    auto* analytics = KelmAnalytics::Instance();
    // The event goes out if the user is in either sample. Being in neither returns before the JSON
    // is parsed, and JSON that yields no event is dropped without a log line.
    if (!analytics || (!analytics->LineItemSamplingUser() && !analytics->StepbackSamplingUser())) return;
    if (auto fill = Analytics::StepbackFillEvent::FromJson(json)) analytics->LogLineItemEvent(*fill, true);
}

void Kelm::OnLineItemFailed(const std::string& json) {
    auto* analytics = KelmAnalytics::Instance();
    if (!analytics || (!analytics->LineItemSamplingUser() && !analytics->StepbackSamplingUser())) return;
    // Same path as OnLineItemFilled; the false marks the line item as not filled.
    if (auto fill = Analytics::StepbackFillEvent::FromJson(json)) analytics->LogLineItemEvent(*fill, false);
}

void Kelm::OnLineItemExpired(const std::string& data) {
    Log::Debug("<-- " + data, "OnLineItemExpired");
    // Expiry has no sampling check, unlike the two events above.
    if (auto* analytics = KelmAnalytics::Instance())
        analytics->AnalyticsServer.Send(Analytics::Events::AdExpiredEvent::FromData(data, analytics->IsLAT()));
}

void Kelm::TriggerOnPause() {
    Log::Debug("--> applicationWillResignActive", "TriggerOnPause");
    // Reads the instance field instead of calling Instance(), and needs DidInit(), so going to the
    // background is reported only by analytics that are already up.
    if (auto* analytics = KelmAnalytics::instance; analytics && analytics->DidInit())
        analytics->HandleApplicationOnBackground(true);
}

void Kelm::ApplicationWillEnterForeground() {
    Log::Debug("--> applicationWillEnterForeground", "ApplicationWillEnterForeground");
    if (auto* analytics = KelmAnalytics::Instance()) analytics->HandleApplicationOnBackground(false);
}

void Kelm::ApplicationWillTerminate() { Log::Debug("--> applicationWillTerminate", "ApplicationWillTerminate"); }

// Checks at once, then once per real second until the first success, when the routine ends and
// Init may start a new one. Real time keeps it going while game time is stopped.
engine::Routine Kelm::CheckInternetConnection() {
    Log::Info("Checking internet connection...", "CheckInternetConnection");
    while (true) {
        if (Internal::Utils::InternetConnectionUtils::IsConnected()) {
            Log::Info("Connected to the internet!", "CheckInternetConnection");
            co_return;
        }
        Log::Warn("Not connected...", "CheckInternetConnection");
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

engine::Routine Kelm::InternetConnectionRoutine() {
    while (true) {
        // The wait comes first, so both flags keep their earlier values for the first second.
        co_await engine::WaitForSecondsRealtime(1.0);
        Analytics::StaticNetworkEventParameters::IsConnectedToInternet =
            Internal::Utils::InternetConnectionUtils::IsConnected();
        Analytics::StaticNetworkEventParameters::IsConnectedViaWifi = Internal::Utils::NetworkUtils::IsConnectedViaWifi();
    }
}

engine::Routine Kelm::GameDataRoutine() {
    while (true) {
        co_await engine::WaitForSecondsRealtime(8.0);
        // Despite the name AvgFps, this is one frame's rate sampled every 8 seconds, not a mean: a
        // frame of 0.02 seconds gives 50. A zero frame time would divide by zero, so it leaves the
        // last value in place.
        float dt = engine::Time::unscaledDeltaTime();
        if (dt > 0.0f) Analytics::StaticGameEventParameters::AvgFps = 1.0f / dt;
    }
}

}  // namespace Kelm::Core
