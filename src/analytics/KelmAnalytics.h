#pragma once
// The publisher SDK's analytics hub. It keeps the persistent user record
// (install time, session count, level progress), counts sessions (a new one
// at launch and after every 1800 s of foreground play), samples performance,
// and turns the calls of the game and of the SDK into events. Every event goes
// two ways: to the analytics service through FirebaseHandler (name plus typed
// parameters) and, as a full record with the user/device/app envelope, to the
// server channel AnalyticsGRPC.
//
// Created on first use (an object "_Kelm_KelmAnalytics" that survives scene
// loads); the SDK start-up first touches it when the consent flow ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/AnalyticsGRPC.h"
#include "analytics/AnalyticsValue.h"
#include "analytics/FirebaseHandler.h"
#include "analytics/LevelStatus.h"
#include "analytics/LowPerformanceIndicator.h"
#include "analytics/SessionCounter.h"
#include "analytics/StepbackFillEvent.h"
#include "analytics/UserData.h"
#include "platform/routine/Routine.h"
#include "sdk/AdUnitType.h"
#include "sdk/AutoSingletonMono.h"

namespace engine {
struct AdInfo;
}

namespace Kelm::Core {

class KelmAnalytics : public Components::AutoSingletonMono<KelmAnalytics> {
public:
    static constexpr const char* kSingletonName = "KelmAnalytics";
    static constexpr const char* kZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";
    static constexpr double kRoutineSeconds = 5.0;
    using ExtraParams = PellamSDK::Analytics::AnalyticsParameters;

    KelmAnalytics();
    ~KelmAnalytics() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Level events. The level may be a number or a text; timeUnused is ignored.
    void LogLevelEvent(std::int32_t progress, std::int32_t level, Analytics::LevelStatus status, float timeUnused,
                       const ExtraParams& extraParams = {});
    void LogLevelEvent(std::int32_t progress, const std::string& level, Analytics::LevelStatus status, float timeUnused,
                       const ExtraParams& extraParams = {});
    // With the user record's Progress.
    void LogLevelEvent(std::int32_t level, Analytics::LevelStatus status, const ExtraParams& extraParams = {});
    void LogLevelEvent(const std::string& level, Analytics::LevelStatus status, const ExtraParams& extraParams = {});

    void LogGenericEvent(const std::string& key);
    void LogGenericEventWithParams(const std::string& key, const ExtraParams& extraParams);
    // Every paid impression (from the ad service).
    void LogImpression(Ads::AdUnitType type, const std::string& networkName, const std::string& placementId,
                       double revenue, const std::string& creativeId, const std::string& adUnitId,
                       const std::string& adFormat, const std::string& rewardedPlace);
    void LogRealtimeRevenue(double revenue);
    // An ad finished loading after loadTimeSeconds.
    void LogAdStatistics(Ads::AdUnitType type, float loadTimeSeconds, const engine::AdInfo& adInfo);
    void LogMissedOpportunity(Ads::AdUnitType type);
    // A show was asked for; a rewarded one with nothing loaded counts as missed
    // (RewardedVideoLoaded answers).
    void OnImpressionRequested(Ads::AdUnitType type);
    void LogRateUsChoice(std::int32_t session, std::int32_t level, std::int32_t choice);
    void LogLowPerformanceEvent(const std::string& level, float fps, std::int32_t threshold);
    void LogLowPerformanceEvent(std::int32_t level, float fps, std::int32_t threshold);
    void LogSessionDisruptEvent(float seconds);
    // Only for line-item or stepback sampling users.
    void LogLineItemEvent(const Analytics::StepbackFillEvent& fill, bool success);

    void SetAdvertisingIdentifier(const std::string& id);

    // Background bookkeeping (ignored until Init has run).
    void HandleApplicationOnBackground(bool pause);
    void OnApplicationResign() { HandleApplicationOnBackground(true); }
    void ApplicationWillEnterForeground() { HandleApplicationOnBackground(false); }

    std::string GetFCMToken() const { return _firebase ? _firebase->FcmToken() : ""; }
    std::string GetFirebaseInstanceId() const { return _firebase ? _firebase->InstanceId() : ""; }
    // The analytics service's handler (the ad service starts it when mediation is ready).
    Analytics::FirebaseHandler& Firebase() { return *_firebase; }

    void IncreaseSessionNumber();
    void SaveUserData();
    void LoadUserData();

    // State.
    const std::string& UserAttributionId() const { return userAttributionId_; }
    void SetUserAttributionId(const std::string& id) { userAttributionId_ = id; }
    const Analytics::UserData& GetUserData() const { return userData_; }
    bool HasUserData() const { return hasUserData_; }
    bool IsLAT() const { return isLAT_; }
    bool LineItemSamplingUser() const { return lineItemSamplingUser_; }
    bool StepbackSamplingUser() const { return stepbackSamplingUser_; }
    bool IsFirstSession() const { return isFirstSession_; }
    bool DidInit() const { return _didInit; }
    std::int64_t SessionId() const { return _sessionId; }
    void StartNewSessionId();
    std::int32_t SessionCompletedLevelCount() const { return sessionCompletedLevelCount_; }
    std::int32_t SessionCurrentFailedLevelCount() const { return sessionCurrentFailedLevelCount_; }
    std::int32_t SessionMissedRewardedCount() const { return sessionMissedRewardedCount_; }
    // Kept beside the others; nothing in this build counts them.
    std::int32_t SessionBannerCount() const { return 0; }
    std::int32_t SessionInterCount() const { return 0; }
    std::int32_t SessionRewardedCount() const { return 0; }
    std::int32_t SessionMissedInterCount() const { return 0; }
    std::int64_t LastAppWentIntoBackgroundTime() const { return lastAppWentIntoBackgroundTime_; }
    std::int64_t LastTimeSpentInBackground() const { return _lastTimeSpentInBackground; }
    std::int64_t LastBackgroundTimeLostLevelEvent() const { return _lastBackgroundTimeLostLevelEvent; }
    std::int64_t LastLevelStartTime() const { return _lastLevelStartTime; }
    std::int64_t LastEngagementSentTime() const { return _lastEngagementSentTime; }
    Scripts::Internal::Session::SessionCounter& GetSessionCounter() { return *_sessionCounter; }
    Analytics::LowPerformanceIndicator& LowPerformance() { return _lowPerfTicker; }

    // The server channel.
    Analytics::AnalyticsGRPC AnalyticsServer;

    // Whether the ad service has a rewarded video loaded (asked without reporting
    // a missed one). The ad service sits above the analytics: it sets this while
    // it exists. Unset, nothing counts as loaded.
    static inline std::function<bool()> RewardedVideoLoaded;

    // Whether a player is drawn as a sampling user at this percentage (0 never, 100 always).
    static bool IsSelectedForSampling(int percentage);

    // Now, in ms since the Unix epoch (the engine clock).
    static std::int64_t NowMs();

private:
    void Init();
    void GameConfigFetched();
    engine::Routine RoutineTasks();
    void LevelBookkeeping(const std::string& level, Analytics::LevelStatus status, float& duration);

    std::string userAttributionId_;
    Analytics::UserData userData_;
    bool hasUserData_ = false;
    std::int64_t _lastEngagementSentTime = 0;
    std::int64_t _lastBackgroundTimeLostLevelEvent = 0;
    std::int64_t _lastLevelStartTime = 0;
    std::int64_t _sessionId = 0;
    std::unique_ptr<Scripts::Internal::Session::SessionCounter> _sessionCounter;
    Analytics::LowPerformanceIndicator _lowPerfTicker;
    bool isLAT_ = false;
    std::int64_t _lastTimeSpentInBackground = 0;
    std::int64_t lastAppWentIntoBackgroundTime_ = 0;
    bool lineItemSamplingUser_ = false;
    bool stepbackSamplingUser_ = false;
    bool isFirstSession_ = false;
    std::int32_t sessionCompletedLevelCount_ = 0;
    std::int32_t sessionCurrentFailedLevelCount_ = 0;
    std::int32_t sessionMissedRewardedCount_ = 0;
    std::unique_ptr<Analytics::FirebaseHandler> _firebase;
    bool _didInit = false;
    engine::EventHandle configHandle_;
    bool subscribedToConfig_ = false;
};

}  // namespace Kelm::Core
