/*
 * Keeps the stored user record and the state of the current session, and turns calls from the game
 * and the ad code into analytics events. Awake builds the state in a fixed order, and the Log
 * methods that report to _firebase need it to have run, since it creates that handler. Level,
 * generic, impression and ad events go to both AnalyticsServer and _firebase. Start-up,
 * low-performance, session-disrupt and line-item records go only to the server, and realtime
 * revenue only to the handler. A routine and the pause callbacks drive the session counter.
 */
#include "analytics/KelmAnalytics.h"

#include <chrono>

#include <fmt/format.h>

#include "analytics/Guid.h"
#include "analytics/StringUtils.h"
#include "analytics/events/AdLoadEvent.h"
#include "analytics/events/AppUpdateEvent.h"
#include "analytics/events/FirstOpenEvent.h"
#include "analytics/events/GenericEvent.h"
#include "analytics/events/GenericEventWithParams.h"
#include "analytics/events/ImpressionEvent.h"
#include "analytics/events/LevelEvent.h"
#include "analytics/events/LowPerformanceEvent.h"
#include "analytics/events/MissedOpportunityEvent.h"
#include "analytics/events/RateUsChoiceEvent.h"
#include "analytics/events/SessionDisruptEvent.h"
#include "analytics/events/SessionStartEvent.h"
#include "analytics/events/StepbackFill.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputLimits.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/PlatformInfo.h"
#include "sdk/Constants.h"
#include "sdk/EngineStorage.h"
#include "sdk/KelmCommandBuffer.h"
#include "sdk/KelmGameConfig.h"
#include "sdk/KelmHost.h"
#include "sdk/Log.h"
#include "sdk/SdkServices.h"

namespace Kelm::Core {
namespace {

using Analytics::LevelStatus;
using Components::Log;
using Internal::GameConfig::KelmGameConfig;
using Internal::Storage::EngineStorage;
using Internal::Utils::Constants;
namespace Events = Analytics::Events;

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// One more, held at the int limit: a stored record may already sit there.
int Saturated(int counter) { return engine::InputLimits::SaturatingAdd(counter, 1); }

int ConfigInt(const char* key) { return KelmGameConfig::Instance().GetIntValue(key); }

}  // namespace

// Fractions of a millisecond are cut off. Level durations and background times are differences
// between two of these readings.
std::int64_t KelmAnalytics::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Time::Now().time_since_epoch()).count();
}

// The session counter exists from construction on, while _firebase is made only in Awake.
KelmAnalytics::KelmAnalytics() {
    _lastEngagementSentTime = NowMs();
    _sessionCounter = std::make_unique<Scripts::Internal::Session::SessionCounter>(*this, 1800.0f);
}

KelmAnalytics::~KelmAnalytics() = default;

// The order matters: the record must be loaded before Init counts and reports the session, and
// Init must have run before the sampling check reads the session number.
void KelmAnalytics::Awake() {
    AutoSingletonMono<KelmAnalytics>::Awake();
    // The base Awake settles which object is the instance. A second copy leaves here with _didInit
    // false and _firebase null, so it neither subscribes nor counts a session.
    if (instance != this) return;  // a second copy stays inert
    engine::DontDestroyOnLoad(gameObject());
    _firebase = std::make_unique<Analytics::FirebaseHandler>();
    _sessionId = Scripts::Internal::Session::SessionCounter::GetNewSession();

    auto& config = KelmGameConfig::Instance();
    // The callback captures this, so OnDestroy has to unsubscribe it before the object goes away.
    configHandle_ = config.GameConfigFetched.Subscribe([this] { GameConfigFetched(); });
    subscribedToConfig_ = true;

    // Must be read before LoadUserData, which writes this key on a fresh install and would make a
    // first session look like a later one.
    isFirstSession_ = !EngineStorage::Instance().HasKey(Constants::AnalyticsData);
    LoadUserData();
    Init();
    engine::StartRoutine(*this, RoutineTasks());

    // The start-up fills the configuration before the consent flow ends, which is
    // usually before this object exists: the sampling decision is then taken now
    // rather than never.
    if (!config.GetDefaults().empty()) GameConfigFetched();
}

void KelmAnalytics::OnDestroy() {
    // The flag is set only by the copy that subscribed, so destroying an inert copy leaves the
    // live subscription alone.
    if (subscribedToConfig_) KelmGameConfig::Instance().GameConfigFetched.Unsubscribe(configHandle_);
    subscribedToConfig_ = false;
    AutoSingletonMono<KelmAnalytics>::OnDestroy();
}

// Ends in one of three ways: the stored record is read back, a damaged one is replaced in memory,
// or a missing one is created and saved at once. In each case hasUserData_ becomes true.
void KelmAnalytics::LoadUserData() {
    auto& storage = EngineStorage::Instance();
    if (storage.HasKey(Constants::AnalyticsData)) {
        try {
            // userData_ is assigned only if FromJson returns. When it throws, the error is logged
            // and control falls through to the replacement record below.
            userData_ = Analytics::UserData::FromJson(storage.GetString(Constants::AnalyticsData, ""));
            hasUserData_ = true;
            return;
        } catch (const std::exception& e) {
            Log::Exception(e, "LoadUserData");
        }
        // A damaged record cannot be read back, but this is not a first start
        // either: the player keeps a record with an id of its own, counted from
        // now, and the next save replaces the damaged text.
        userData_ = Analytics::UserData{};
        userData_.UserId = Analytics::Guid::NewGuidText();
        userData_.FirstTouchTimestamp = NowMs();
        hasUserData_ = true;
        // Nothing is saved here. The key still exists, so during start-up isFirstSession_ is false
        // and Init's IncreaseSessionNumber writes this record over the damaged text.
        return;
    }
    userData_ = Analytics::UserData{};
    userData_.UserId = Analytics::Guid::NewGuidText();
    userData_.Location = {};
    // The first session is counted here because Init raises the number only on later launches.
    userData_.AmountSession = 1;
    userData_.FirstTouchTimestamp = NowMs();
    userData_.PlayCount = 0;
    hasUserData_ = true;
    SaveUserData();
}

void KelmAnalytics::SaveUserData() {
    try {
        EngineStorage::Instance().SetString(Constants::AnalyticsData, userData_.ToJson());
    } catch (const std::exception&) {
        // The record in memory stays the one that counts.
    }
}

// Reports the launch: an update record if the version changed, then either the first open or a
// raised session number, then the session start.
void KelmAnalytics::Init() {
    auto& storage = EngineStorage::Instance();
    const std::string version = SdkServices::Platform().AppVersion();
    // With no stored version, as on a fresh install, there is nothing to compare and no update is
    // reported.
    if (storage.HasKey(Constants::AppVersion)) {
        std::string previous = storage.GetString(Constants::AppVersion, "");
        if (previous != version) AnalyticsServer.Send(Events::AppUpdateEvent(previous, version));
    }
    // Stored only after the comparison above; writing it earlier would make previous equal version
    // and hide each update.
    storage.SetString(Constants::AppVersion, version);

    Log::Info(fmt::format("Initializing Analytics. IsFirstSession: {0} Sessions: {1}", TrueFalse(isFirstSession_),
                          userData_.AmountSession),
              "Init");
    if (isFirstSession_)
        AnalyticsServer.Send(Events::FirstOpenEvent(userData_.FirstTouchTimestamp));
    else
        IncreaseSessionNumber();
    // Sent after the count is settled: a stored count of 4 is reported as 5, while a first launch
    // reports 1.
    AnalyticsServer.Send(Events::SessionStartEvent(_sessionId, userData_.AmountSession));
    Log::Info("User ID: " + userData_.UserId, "Init");
    // From here on the pause handling takes effect; until then it returns at once.
    _didInit = true;
}

// Settles both sampling flags, from the configuration event or directly from Awake. They are only
// ever switched on here, so a player once selected stays selected for the rest of the run.
void KelmAnalytics::GameConfigFetched() {
    auto& storage = EngineStorage::Instance();
    if (storage.HasKey(Constants::WasStepbackSamplingUser)) {
        // With a limit of 10, session 9 still counts as a stepback sampling user. Session 10
        // deletes the key, so later launches skip this block.
        if (userData_.AmountSession < ConfigInt(KelmGameConfig::GlobalConfigKeys::StepbackSamplingResetInSessions))
            stepbackSamplingUser_ = true;
        else
            storage.Delete(Constants::WasStepbackSamplingUser);
    }
    int percentage = ConfigInt(KelmGameConfig::GlobalConfigKeys::LineItemSamplingPercentage);
    if (IsSelectedForSampling(percentage)) {
        lineItemSamplingUser_ = true;
        Log::Debug("CONGRATS! You have been selected as a line item sampling user", "GameConfigFetched");
    }
}

bool KelmAnalytics::IsSelectedForSampling(int percentage) {
    // No draw when the answer is certain: the game's seeded sequence stays as it was.
    if (percentage <= 0) return false;
    if (percentage >= 100) return true;
    // At 30 percent a draw of 29 selects the player and a draw of 30 does not.
    return engine::Random::Range(0, 100) < percentage;
}

// Changes only the id. The session number is raised separately by IncreaseSessionNumber, and no
// session start is sent from here.
void KelmAnalytics::StartNewSessionId() { _sessionId = Scripts::Internal::Session::SessionCounter::GetNewSession(); }

// Saved at once, so the count survives if the game is ended without notice.
void KelmAnalytics::IncreaseSessionNumber() {
    userData_.AmountSession = Saturated(userData_.AmountSession);
    SaveUserData();
}

engine::Routine KelmAnalytics::RoutineTasks() {
    while (true) {
        // The wait comes first, so the first check happens one full interval after Awake and not
        // during start-up.
        co_await engine::WaitForSeconds(kRoutineSeconds);
        _sessionCounter->Check();
        _lowPerfTicker.Tick(*this);
    }
}

// ---- levels ----

void KelmAnalytics::LevelBookkeeping(const std::string& level, LevelStatus status, float& duration) {
    // The host may not exist, in which case the command buffer is simply not told.
    if (auto* kelm = KelmHost::Current()) kelm->GetCommandBuffer().OnLevelEvent();
    duration = 0.0f;
    switch (status) {
        case LevelStatus::Start:
            // Background time from before this start must not be taken off the new level's
            // duration.
            _lastBackgroundTimeLostLevelEvent = 0;
            _lastLevelStartTime = NowMs();
            _lowPerfTicker.SetLevel(level);
            break;
        case LevelStatus::Success:
            userData_.PlayCount = Saturated(userData_.PlayCount);
            SaveUserData();
            sessionCompletedLevelCount_ = Saturated(sessionCompletedLevelCount_);
            userData_.SuccessfulLevels = Saturated(userData_.SuccessfulLevels);
            SaveUserData();
            userData_.Progress = Saturated(userData_.Progress);
            SaveUserData();
            // The failure count is a streak: it grows with each Fail and a Success on any level
            // ends it. It lives in memory only.
            sessionCurrentFailedLevelCount_ = 0;
            // Start at 100000 ms, a background stay of 4000 ms and success at 130000 ms give 26.0
            // s. The subtraction is done in 64-bit integers first, because a float cannot hold
            // epoch milliseconds exactly. Other statuses leave the duration at 0.
            duration = static_cast<float>(NowMs() - _lastLevelStartTime - _lastBackgroundTimeLostLevelEvent) / 1000.0f;
            break;
        case LevelStatus::Fail:
            sessionCurrentFailedLevelCount_ = Saturated(sessionCurrentFailedLevelCount_);
            break;
        default:
            break;
    }
}

void KelmAnalytics::LogLevelEvent(std::int32_t progress, std::int32_t level, LevelStatus status, float /*timeUnused*/,
                                  const ExtraParams& extraParams) {
    float duration = 0.0f;
    // Has to run before both sends: it fills in duration and raises PlayCount, so a success record
    // already includes the level just won.
    LevelBookkeeping(std::to_string(level), status, duration);
    AnalyticsServer.Send(Events::LevelEvent(level, progress, duration, status, userData_.PlayCount, extraParams));
    _firebase->LogLevelEvent(progress, level, status, duration, extraParams);
}

// Same steps as the number form, kept apart so that each channel receives the level in the type
// the caller used.
void KelmAnalytics::LogLevelEvent(std::int32_t progress, const std::string& level, LevelStatus status,
                                  float /*timeUnused*/, const ExtraParams& extraParams) {
    float duration = 0.0f;
    LevelBookkeeping(level, status, duration);
    AnalyticsServer.Send(Events::LevelEvent(level, progress, duration, status, userData_.PlayCount, extraParams));
    _firebase->LogLevelEvent(progress, level, status, duration, extraParams);
}

void KelmAnalytics::LogLevelEvent(std::int32_t level, LevelStatus status, const ExtraParams& extraParams) {
    // Progress is copied into the argument before the bookkeeping raises it. A level won at
    // Progress 7 is therefore reported with 7, while the record moves on to 8.
    LogLevelEvent(userData_.Progress, level, status, 0.0f, extraParams);
}

void KelmAnalytics::LogLevelEvent(const std::string& level, LevelStatus status, const ExtraParams& extraParams) {
    LogLevelEvent(userData_.Progress, level, status, 0.0f, extraParams);
}

// ---- custom events and ads ----

void KelmAnalytics::LogGenericEvent(const std::string& key) {
    AnalyticsServer.Send(Events::GenericEvent(key));
    _firebase->LogGenericEvent(key);
}

void KelmAnalytics::LogGenericEventWithParams(const std::string& key, const ExtraParams& extraParams) {
    AnalyticsServer.Send(Events::GenericEventWithParams(key, extraParams));
    _firebase->LogGenericEventWithParams(key, extraParams);
}

void KelmAnalytics::LogImpression(Ads::AdUnitType type, const std::string& networkName, const std::string& placementId,
                                  double revenue, const std::string& creativeId, const std::string& adUnitId,
                                  const std::string& adFormat, const std::string& rewardedPlace) {
    AnalyticsServer.Send(Events::ImpressionEvent(type, creativeId, networkName, placementId, revenue, rewardedPlace));
    _firebase->LogAdImpression(type, networkName, placementId, revenue, creativeId, adUnitId, adFormat, rewardedPlace);
}

void KelmAnalytics::LogRealtimeRevenue(double revenue) {
    Log::Debug("realtime_revenue: " + Analytics::InvariantText(revenue), "LogRealtimeRevenue");
    _firebase->LogRealtimeRevenue(revenue);
}

// The isLAT_ sent to both channels is the value set by the latest SetAdvertisingIdentifier call,
// or false before the first one.
void KelmAnalytics::LogAdStatistics(Ads::AdUnitType type, float loadTimeSeconds, const engine::AdInfo& adInfo) {
    AnalyticsServer.Send(
        Events::AdLoadEvent(type, loadTimeSeconds, adInfo, isLAT_, SessionRewardedCount(), sessionMissedRewardedCount_));
    _firebase->LogAdStatistics(type, loadTimeSeconds, isLAT_, adInfo.networkName);
}

void KelmAnalytics::LogMissedOpportunity(Ads::AdUnitType type) {
    AnalyticsServer.Send(Events::MissedOpportunityEvent(type));
    _firebase->LogMissedOpportunity(type);
}

void KelmAnalytics::OnImpressionRequested(Ads::AdUnitType type) {
    if (type != Ads::AdUnitType::Rewarded) return;
    // The hook is tested before it is called, since calling an empty std::function throws. An
    // unset hook therefore counts as nothing loaded.
    if (!RewardedVideoLoaded || !RewardedVideoLoaded()) sessionMissedRewardedCount_ = Saturated(sessionMissedRewardedCount_);
}

void KelmAnalytics::LogRateUsChoice(std::int32_t session, std::int32_t level, std::int32_t choice) {
    auto& c = KelmGameConfig::Instance();
    using K = KelmGameConfig::GlobalConfigKeys;
    using F = KelmGameConfig::FirebaseRemoteConfigGlobalConfigKeys;
    // The server record gets the choice as a yes or no (1 is yes, any other number no) plus the
    // prompt settings in force. The handler gets the raw number.
    AnalyticsServer.Send(Events::RateUsChoiceEvent(session, level, choice == 1,
                                                   c.GetIntValueWithOverride(K::RateUsShowLevel, F::RateUsShowLevel),
                                                   c.GetIntValueWithOverride(K::RateUsShowSession, F::RateUsShowSession),
                                                   c.GetIntValueWithOverride(K::RateUsType, F::RateUsType)));
    _firebase->LogRateUsChoice(session, level, choice);
}

void KelmAnalytics::LogLowPerformanceEvent(const std::string& level, float fps, std::int32_t threshold) {
    AnalyticsServer.Send(Events::LowPerformanceEvent(level, fps, threshold));
}

void KelmAnalytics::LogLowPerformanceEvent(std::int32_t level, float fps, std::int32_t threshold) {
    AnalyticsServer.Send(Events::LowPerformanceEvent(level, fps, threshold));
}

void KelmAnalytics::LogSessionDisruptEvent(float seconds) { AnalyticsServer.Send(Events::SessionDisruptEvent(seconds)); }

void KelmAnalytics::LogLineItemEvent(const Analytics::StepbackFillEvent& fill, bool success) {
    // Both flags start false, so line-item events are dropped until GameConfigFetched has selected
    // this player.
    if (!lineItemSamplingUser_ && !stepbackSamplingUser_) return;
    auto type = Internal::Utils::StringUtils::ParseLineItemAdType(fill.AdType)
                    .value_or(static_cast<Ads::AdUnitType>(-1));  // an unknown type is written as ""
    AnalyticsServer.Send(Events::StepbackFill(type, fill, isLAT_, success));
}

// The id is saved with the user record, but isLAT_ is held in memory only and has to be set again
// in each run.
void KelmAnalytics::SetAdvertisingIdentifier(const std::string& id) {
    isLAT_ = id == kZeroAdvertisingId;
    Log::Debug(fmt::format("Set IDFA to {0} IsLAT: {1}", id, TrueFalse(isLAT_)), "SetAdvertisingIdentifier");
    userData_.AdvertisingIdentifier = id;
    SaveUserData();
}

// ---- background ----

void KelmAnalytics::HandleApplicationOnBackground(bool pause) {
    if (!_didInit) return;
    std::int64_t now = NowMs();
    if (pause) {
        lastAppWentIntoBackgroundTime_ = now;
        _sessionCounter->OnApplicationResignOrPause();
        return;
    }
    // Zero means no pause has been recorded yet. Without this check, a first return to the
    // foreground would count all the time since 1970 as background.
    if (lastAppWentIntoBackgroundTime_ < 1) return;
    std::int64_t background = now - lastAppWentIntoBackgroundTime_;
    _lastTimeSpentInBackground = background;
    _lastBackgroundTimeLostLevelEvent = background;
    _lastEngagementSentTime = now;
    // Whole seconds, rounded down: 4999 ms counts as 4. The two members above keep the full
    // milliseconds.
    std::int64_t seconds = background / 1000;
    Log::Debug(fmt::format("Time spent in background: {0} seconds", seconds), "HandleApplicationOnBackground");
    _sessionCounter->AddTimeSpentInBackground(seconds);
}

void KelmAnalytics::OnApplicationPause(bool paused) {
    if (!_didInit || instance != this) return;
    HandleApplicationOnBackground(paused);
    // Runs after the handler, so on a return the counter already knows the time spent in the
    // background when it checks the session.
    _sessionCounter->Check();
}

}  // namespace Kelm::Core
