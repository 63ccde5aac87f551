#pragma once
// The SDK analytics' hand to the analytics service: one sending operation per
// service event, each building the event's typed parameters in a fixed order.
// Init runs when the ad-mediation SDK reports ready: it listens for push
// tokens (when the settings ask for push messages) and asks the service for
// its installation id.
#include <string>

#include "analytics/AnalyticsValue.h"
#include "analytics/LevelStatus.h"
#include "platform/core/Event.h"
#include "platform/services/AnalyticsTypes.h"
#include "sdk/AdUnitType.h"

namespace Kelm::Analytics {

class FirebaseHandler {
public:
    FirebaseHandler();  // reads the stored push token
    ~FirebaseHandler();
    FirebaseHandler(const FirebaseHandler&) = delete;
    FirebaseHandler& operator=(const FirebaseHandler&) = delete;

    void Init();
    bool DidInit() const { return didInit_; }

    void LogLevelEvent(std::int32_t progress, std::int32_t level, LevelStatus status, float duration,
                       const PellamSDK::Analytics::AnalyticsParameters& extraParams);
    void LogLevelEvent(std::int32_t progress, const std::string& level, LevelStatus status, float duration,
                       const PellamSDK::Analytics::AnalyticsParameters& extraParams);
    void LogGenericEvent(const std::string& key);
    void LogGenericEventWithParams(const std::string& key, const PellamSDK::Analytics::AnalyticsParameters& extraParams);
    // type + "_impression", then "realtime_ad_impression" (when the setting is 1),
    // "ad_impression", and "purchase" for a revenue of 0 or more.
    void LogAdImpression(Ads::AdUnitType type, const std::string& networkName, const std::string& placementId,
                         double revenue, const std::string& creativeId, const std::string& adUnitId,
                         const std::string& adFormat, const std::string& rewardedPlace);
    void LogAdStatistics(Ads::AdUnitType type, float loadTimeSeconds, bool isLat, const std::string& network);
    void LogMissedOpportunity(Ads::AdUnitType type);
    void LogRateUsChoice(std::int32_t showedSession, std::int32_t showedLevel, std::int32_t choice);
    void LogRealtimeRevenue(double revenue);

    void OnFirebaseTokenReceived(const std::string& token);

    const std::string& FcmToken() const { return _fcmToken; }
    const std::string& InstanceId() const { return _instanceId; }

    // The service parameter for one of the caller's values: integers as
    // integers, floats as floats, anything else as its text.
    static engine::AnalyticsParameter ToParameter(const std::string& key, const PellamSDK::Analytics::AnalyticsValue& value);

private:
    void Send(const std::string& name, std::vector<engine::AnalyticsParameter> parameters);
    void SendLevel(std::int32_t progress, engine::AnalyticsParameter level, LevelStatus status, float duration,
                   const PellamSDK::Analytics::AnalyticsParameters& extraParams);

    std::string _fcmToken;
    std::string _instanceId;
    bool didInit_ = false;
    engine::EventHandle tokenHandle_, messageHandle_;
};

}  // namespace Kelm::Analytics
