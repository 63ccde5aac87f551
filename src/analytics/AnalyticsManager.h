#pragma once
// The game's own analytics: turns an event name and a list of key/value pairs
// into one event of the analytics service, counts the levels started on this
// device ("Level_Count") and times the running stage.
//
// One per scene, reached through sInstance (null when the scene has none; the
// stages then simply send nothing). The service may be null too: events are
// then logged and dropped.
#include <string>

#include "analytics/AnalyticsValue.h"
#include "platform/core/Component.h"

namespace engine {
class AnalyticsService;
}

namespace PellamSDK::Analytics {

class AnalyticsManager : public engine::Component {
public:
    static constexpr const char* LevelCountKey = "Level_Count";

    static AnalyticsManager* sInstance;

    // Where events go; set by the scene builder.
    engine::AnalyticsService* analyticsService = nullptr;

    // Number of "level_start" events sent so far on this device.
    int LevelCount() const { return _levelCount; }
    // Seconds measured by the stage timer so far (0 when none runs).
    float StageTime() const { return _time; }
    bool IsStageTimerRunning() const { return timerRunning_; }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // An empty list sends the event without parameters.
    void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters = {});
    void LogEvent(const std::string& key, const AnalyticsParameters& parameters = {});
    // level_number, level_name, level_count (before this event), level_random,
    // level_type, the caller's pairs, and "time" on "level_finish".
    void LogLevelEvent(const std::string& key, int levelNumber, const std::string& levelName, bool levelRandom,
                       const std::string& levelType, const AnalyticsParameters& parameters = {});
    void LogAdEvent(const std::string& key, const std::string& adType, const std::string& placement,
                    const std::string& result, bool connection, const AnalyticsParameters& parameters = {});
    void LogStageEvent(const std::string& key, int stageNumber, const std::string& stageName, int stageCount,
                       const AnalyticsParameters& parameters = {});
    void LogRateUsEvent(int result);
    // "purchase" for one paid ad impression; impressions with a negative revenue are not reported.
    void LogAdRevenueEvent(double revenue, const std::string& countryCode, const std::string& networkName,
                           const std::string& adUnitIdentifier);

private:
    void SetLevelCount(int count);

    int _levelCount = 0;
    bool timerRunning_ = false;  // the stage timer
    float _time = 0.0f;          // seconds measured by the stage timer
};

}  // namespace PellamSDK::Analytics
