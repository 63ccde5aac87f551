/*
 * Builds named events out of key/value pairs and passes them to the analytics service. The level,
 * ad, stage, rate and revenue methods put their own pairs first, append the caller's where they
 * take some, and end in LogGenericEventWithParams, the one place that talks to the service. Level
 * events also carry state: a started-level count kept in the prefs and a stage timer that
 * LateUpdate advances. OnEnable has to load the count before the first "level_start", otherwise
 * counting begins at 0 and the stored number is overwritten with 1.
 */
#include "analytics/AnalyticsManager.h"

#include <variant>

#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsService.h"
#include "platform/storage/Prefs.h"

namespace PellamSDK::Analytics {

AnalyticsManager* AnalyticsManager::sInstance = nullptr;

namespace {
// Numbers stay numeric, while a bool or an empty value becomes text, spelled as
// AnalyticsValue::ToText spells it, so the service and the log line agree: true gives "True" in
// both. The visitor only borrows the key, which is fine because the visit ends before `pair` can
// go away.
engine::AnalyticsParameter ToServiceParameter(const AnalyticsPair& pair) {
    struct Visitor {
        const std::string& key;
        engine::AnalyticsParameter operator()(int v) const { return engine::AnalyticsParameter::Int(key, v); }
        engine::AnalyticsParameter operator()(long long v) const { return engine::AnalyticsParameter::Int(key, v); }
        engine::AnalyticsParameter operator()(float v) const { return engine::AnalyticsParameter::Float(key, v); }
        engine::AnalyticsParameter operator()(double v) const { return engine::AnalyticsParameter::Float(key, v); }
        engine::AnalyticsParameter operator()(std::monostate) const {
            return engine::AnalyticsParameter::Text(key, "null");
        }
        engine::AnalyticsParameter operator()(bool v) const {
            return engine::AnalyticsParameter::Text(key, v ? "True" : "False");
        }
        engine::AnalyticsParameter operator()(const std::string& v) const {
            return engine::AnalyticsParameter::Text(key, v);
        }
    };
    return std::visit(Visitor{pair.key}, pair.value.value);
}
}  // namespace

void AnalyticsManager::Awake() { sInstance = this; }

void AnalyticsManager::OnEnable() { _levelCount = engine::Prefs::GetInt(LevelCountKey, 0); }

void AnalyticsManager::OnDestroy() {
    // A manager woken later may already have taken the place; destroying the older one must not
    // clear it.
    if (sInstance == this) sInstance = nullptr;
}

void AnalyticsManager::LateUpdate() {
    // After every Update, so a stage that starts in this frame's Update has
    // this frame counted, and a finish in the next frame reads one frame.
    if (timerRunning_) _time += engine::Time::deltaTime();
}

void AnalyticsManager::SetLevelCount(int count) {
    _levelCount = count;
    engine::Prefs::SetInt(LevelCountKey, count);
    engine::Prefs::Save();
}

void AnalyticsManager::LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) {
    if (parameters.empty()) {
        if (analyticsService) analyticsService->LogEvent(key);
        return;
    }
    std::vector<engine::AnalyticsParameter> converted;
    converted.reserve(parameters.size());
    std::string line = "Firebase, parametered log event with key '" + key + "' sent. Parameters: ";
    for (const auto& pair : parameters) {
        converted.push_back(ToServiceParameter(pair));
        line += "[key: " + pair.key + ", value: " + pair.value.ToText() + "], ";
    }
    // The list is given away here, so the log text is put together in the loop above from the
    // caller's pairs.
    if (analyticsService) analyticsService->LogEvent(key, std::move(converted));
    engine::Log::Debug(line);
}

void AnalyticsManager::LogEvent(const std::string& key, const AnalyticsParameters& parameters) {
    LogGenericEventWithParams(key, parameters);
}

void AnalyticsManager::LogLevelEvent(const std::string& key, int levelNumber, const std::string& levelName,
                                     bool levelRandom, const std::string& levelType,
                                     const AnalyticsParameters& parameters) {
    // The count is copied before the increment below: the first start on a device sends 0 and
    // stores 1, and that level's finish then sends 1.
    AnalyticsParameters all{{"level_number", levelNumber},
                            {"level_name", levelName},
                            {"level_count", _levelCount},
                            {"level_random", levelRandom},
                            {"level_type", levelType}};
    // Appended without a check for duplicates: a caller's pair named "level_type" would travel
    // beside ours, not replace it.
    all.insert(all.end(), parameters.begin(), parameters.end());

    if (key == "level_start") {
        // A start while a stage is timed keeps the earlier start's timer.
        if (!timerRunning_) {
            _time = 0.0f;
            timerRunning_ = true;
        }
        // Counts a repeated start too, even though the timer is left alone.
        SetLevelCount(engine::InputLimits::SaturatingAdd(_levelCount, 1));
    } else if (key == "level_finish") {
        timerRunning_ = false;
        // Has to be read before the reset. Started in frame 1's Update and finished in frame 4's,
        // at 0.02 s a frame, it sends about 0.06; a finish with no start sends 0.
        all.push_back({"time", _time});
        _time = 0.0f;
    }
    LogGenericEventWithParams(key, all);
}

void AnalyticsManager::LogAdEvent(const std::string& key, const std::string& adType, const std::string& placement,
                                  const std::string& result, bool connection, const AnalyticsParameters& parameters) {
    AnalyticsParameters all{{"ad_type", adType}, {"placement", placement}, {"result", result}, {"connection", connection}};
    all.insert(all.end(), parameters.begin(), parameters.end());
    LogGenericEventWithParams(key, all);
}

void AnalyticsManager::LogStageEvent(const std::string& key, int stageNumber, const std::string& stageName,
                                     int stageCount, const AnalyticsParameters& parameters) {
    // The stage count is the caller's number; neither the stored level count nor the timer is
    // touched.
    AnalyticsParameters all{{"stage_number", stageNumber}, {"stage_name", stageName}, {"stage_count", stageCount}};
    all.insert(all.end(), parameters.begin(), parameters.end());
    LogGenericEventWithParams(key, all);
}

void AnalyticsManager::LogRateUsEvent(int result) { LogGenericEventWithParams("rate_us", {{"rate_result", result}}); }

void AnalyticsManager::LogAdRevenueEvent(double revenue, const std::string& countryCode,
                                         const std::string& networkName, const std::string& adUnitIdentifier) {
    // Written as a negated comparison so that NaN is dropped along with negatives; a revenue of
    // exactly 0 is still sent.
    if (!(revenue >= 0.0)) return;
    LogGenericEventWithParams("purchase", {{"value", revenue},
                                           {"currency", "USD"},
                                           {"location", countryCode},
                                           {"networkName", networkName},
                                           {"adUnitIdentifier", adUnitIdentifier}});
}

}  // namespace PellamSDK::Analytics
