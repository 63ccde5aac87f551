/*
 * Declares the store behind the SDK's settings and the two sets of key names that address it.
 * Instance creates it empty; until Init has run, lookups find nothing, log a warning and give
 * their failure value. The plain getters look in remoteData and then defaults by the store's key,
 * while the WithOverride calls first ask the remote-configuration service by its own name for the
 * setting.
 */
#pragma once
// The SDK's settings store: string values by key with local defaults, and
// per-user overrides from the remote-configuration service for the settings
// that have a remote name. Typed getters never throw; they log and answer a
// failure value instead: -1 (int, double, float), false (bool), T{} (JSON).
//
//   KelmGameConfig::Instance().GetIntValueWithOverride(
//       KelmGameConfig::GlobalConfigKeys::RateUsShowLevel,
//       KelmGameConfig::FirebaseRemoteConfigGlobalConfigKeys::RateUsShowLevel);
#include <map>
#include <optional>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "sdk/AutoSingleton.h"
#include "sdk/Log.h"
#include "sdk/StepbackConfig.h"

namespace Kelm::Internal::GameConfig {

// One shared instance for the process. Nothing here locks the tables, so Init must not run while
// another thread reads them.
class KelmGameConfig : public Components::AutoSingleton<KelmGameConfig> {
public:
    // The store's own key of each setting.
    struct GlobalConfigKeys {
        // Each text here is a lookup key in the tables, and AddDefaults gives each one a default;
        // a new key without one makes GetValue warn unless remoteData holds it.
        static constexpr const char* EnableSrDebugger = "enable_sr_debugger";
        static constexpr const char* StepbackConfigId = "stepback_config_id";
        static constexpr const char* ForceLogLevel = "force_log_level";
        static constexpr const char* LogLevel = "log_level";
        static constexpr const char* UseCrossPromotion = "use_cross_promotion";
        static constexpr const char* LTVTrigger = "ltv_trigger";
        static constexpr const char* LTVConversionType = "ltv_conversion_type";
        static constexpr const char* LTVTriggerDelay = "ltv_trigger_delay";
        static constexpr const char* LTVPredictionFirstNSeconds = "ltv_prediction_first_n_seconds";
        static constexpr const char* EnableLTVPrediction = "enable_ltv_prediction";
        static constexpr const char* LineItemSamplingPercentage = "line_item_sampling_percentage";
        static constexpr const char* StepbackSamplingResetInSessions = "stepback_sampling_reset_in_sessions";
        static constexpr const char* RateUsTitleText = "rate_us_title_text";
        static constexpr const char* RateUsText = "rate_us_text";
        static constexpr const char* RateUsType = "rate_us_type";
        // With the default "4" and a text of "7" in the service, GetIntValueWithOverride gives 7
        // while GetIntValue still gives 4, as it does not ask the service.
        static constexpr const char* RateUsShowLevel = "rate_us_show_level";
        static constexpr const char* RateUsShowSession = "rate_us_show_session";
        static constexpr const char* FirebaseRemoteConfigCheck = "kelm_remote_config_check";
        static constexpr const char* StepbackAdTimeout = "stepback_ad_timeout";
        // This list and the three after it default to "[]", which GetJsonObject reads as an empty
        // list for a vector type. A broken text gives an empty one too, told apart only by the
        // log.
        static constexpr const char* StepbackExcludeNetworks = "stepback_exclude_networks";
        static constexpr const char* StepbackRewardedLatRestrictedNetworks = "stepback_rewarded_lat_restricted_networks";
        static constexpr const char* StepbackBannerLatRestrictedNetworks = "stepback_banner_lat_restricted_networks";
        static constexpr const char* StepbackInterstitialLatRestrictedNetworks =
            "stepback_interstitial_lat_restricted_networks";
        static constexpr const char* LowFPSThreshold = "low_fps_threshold";
        static constexpr const char* OptinConfigWhere = "optin_where";
        static constexpr const char* OptinConfigID = "optin_id";
        static constexpr const char* OptinConfigIDExisting = "optin_id_existing";
        static constexpr const char* ShowATT = "show_att";
        static constexpr const char* ATTiOSVersionCondition = "att_ios_version_condition";
        static constexpr const char* EnableCVT = "enable_cvt";
        static constexpr const char* DisableATTGDPRMechanism = "disable_att_gdpr_mechanism";
        static constexpr const char* UseRealtimeAdImpression = "use_realtime_ad_impression";
        static constexpr const char* ClientSideRevenueTracking = "client_side_adjust_revenue_tracking";
        static constexpr const char* DiggerVersion = "digger_version";
        static constexpr const char* DiggerLogsEnabled = "digger_logs_enabled";
        // Each format has the same seven settings. AddDefaults lists them in a fixed column order,
        // so a new one needs a column, a value and a higher loop count there.
        static constexpr const char* DiggerRewardedEnabled = "digger_rewarded_enabled";
        static constexpr const char* DiggerRewardedMode = "digger_rewarded_mode";
        static constexpr const char* DiggerRewardedStartMode = "digger_rewarded_start_mode";
        static constexpr const char* DiggerRewardedFirstSessionMode = "digger_rewarded_first_session_mode";
        static constexpr const char* DiggerRewardedStep = "digger_rewarded_step";
        // Holds a fraction by default, "0.1", so it needs GetDoubleValue or GetFloatValue;
        // GetIntValue would log and return -1.
        static constexpr const char* DiggerRewardedResetStep = "digger_rewarded_reset_step";
        static constexpr const char* DiggerRewardedStartStep = "digger_rewarded_start_step";
        // The banner settings, like the interstitial ones below, have no entry among the remote
        // names, unlike the rewarded ones.
        static constexpr const char* DiggerBannerEnabled = "digger_banner_enabled";
        static constexpr const char* DiggerBannerMode = "digger_banner_mode";
        static constexpr const char* DiggerBannerStartMode = "digger_banner_start_mode";
        static constexpr const char* DiggerBannerFirstSessionMode = "digger_banner_first_session_mode";
        static constexpr const char* DiggerBannerStep = "digger_banner_step";
        static constexpr const char* DiggerBannerResetStep = "digger_banner_reset_step";
        static constexpr const char* DiggerBannerStartStep = "digger_banner_start_step";
        static constexpr const char* DiggerInterstitialEnabled = "digger_interstitial_enabled";
        static constexpr const char* DiggerInterstitialMode = "digger_interstitial_mode";
        static constexpr const char* DiggerInterstitialStartMode = "digger_interstitial_start_mode";
        static constexpr const char* DiggerInterstitialFirstSessionMode = "digger_interstitial_first_session_mode";
        static constexpr const char* DiggerInterstitialStep = "digger_interstitial_step";
        static constexpr const char* DiggerInterstitialResetStep = "digger_interstitial_reset_step";
        static constexpr const char* DiggerInterstitialStartStep = "digger_interstitial_start_step";
    };
    // The same settings' names in the remote-configuration service; settings
    // without a remote name are not here and are never overridden.
    struct FirebaseRemoteConfigGlobalConfigKeys {
        // Differs from the store's "stepback_config_id". This and OptinConfigIDExisting are the
        // two settings named differently on the two sides, so the store's key cannot stand in for
        // the remote name.
        static constexpr const char* StepbackConfigId = "sb";
        static constexpr const char* RateUsTitleText = "rate_us_title_text";
        static constexpr const char* RateUsText = "rate_us_text";
        static constexpr const char* RateUsType = "rate_us_type";
        static constexpr const char* RateUsShowLevel = "rate_us_show_level";
        static constexpr const char* RateUsShowSession = "rate_us_show_session";
        static constexpr const char* FirebaseRemoteConfigCheck = "kelm_remote_config_check";
        static constexpr const char* OptinConfigWhere = "optin_where";
        static constexpr const char* OptinConfigID = "optin_id";
        // The store's key for this one is "optin_id_existing".
        static constexpr const char* OptinConfigIDExisting = "optin_id_e";
        static constexpr const char* ShowATT = "show_att";
        static constexpr const char* ATTiOSVersionCondition = "att_ios_version_condition";
        static constexpr const char* EnableCVT = "enable_cvt";
        static constexpr const char* DisableATTGDPRMechanism = "disable_att_gdpr_mechanism";
        static constexpr const char* UseRealtimeAdImpression = "use_realtime_ad_impression";
        static constexpr const char* ClientSideRevenueTracking = "client_side_adjust_revenue_tracking";
        static constexpr const char* DiggerVersion = "digger_version";
        static constexpr const char* DiggerLogsEnabled = "digger_logs_enabled";
        static constexpr const char* DiggerRewardedEnabled = "digger_rewarded_enabled";
        static constexpr const char* DiggerRewardedMode = "digger_rewarded_mode";
        static constexpr const char* DiggerRewardedStartMode = "digger_rewarded_start_mode";
        static constexpr const char* DiggerRewardedFirstSessionMode = "digger_rewarded_first_session_mode";
        static constexpr const char* DiggerRewardedStep = "digger_rewarded_step";
        static constexpr const char* DiggerRewardedResetStep = "digger_rewarded_reset_step";
        static constexpr const char* DiggerRewardedStartStep = "digger_rewarded_start_step";
    };

    // Listeners run inside Init with the defaults already loaded, so they may read settings at
    // once. One added after Init waits for the next Init.
    engine::Event<> GameConfigFetched;  // raised at the end of every Init

    // Fresh tables, the defaults, then GameConfigFetched (before returning).
    void Init();

    std::string GetValue(const std::string& key) const;
    std::string GetStringValue(const std::string& key) const { return GetValue(key); }
    int GetIntValue(const std::string& key) const;
    bool GetBoolValue(const std::string& key) const;
    double GetDoubleValue(const std::string& key) const;
    float GetFloatValue(const std::string& key) const;
    template <typename T>
    T GetJsonObject(const std::string& key) const;

    // Asks the service, not remoteData, and is false when there is no service, the lookup throws
    // or the text is empty.
    bool HasOverride(const std::string& key) const;
    // The store's key comes first and the service's name second. Both are plain strings, so a swap
    // compiles: for StepbackConfigId it would ask the service for "stepback_config_id" and fall
    // back to "sb", which has no default.
    int GetIntValueWithOverride(const std::string& kelmKey, const std::string& firebaseKey) const;
    std::string GetStringValueWithOverride(const std::string& kelmKey, const std::string& firebaseKey) const;
    bool HasStepbackRemoteConfigOverride() const;
    static Data::Responses::Stepback::StepbackConfig GetDefaultStepbackConfig();

    // Both accessors hand out the live map; Init clears it, which ends any iterator or element
    // reference taken from it.
    const std::map<std::string, std::string>& GetRemoteData() const { return remoteData; }
    const std::map<std::string, std::string>& GetDefaults() const { return defaults; }
    // Every default key in the order AddDefaults adds them.
    const std::vector<std::string>& DefaultKeyOrder() const { return defaultOrder_; }

    // Strict number parses shared by the getters: blanks around the text are
    // allowed, anything else throws std::invalid_argument / std::out_of_range.
    static int ParseInt32(const std::string& text);
    // Also takes an exponent, so "1e3" is 1000. The decimal mark is a dot whatever the locale,
    // since from_chars ignores it.
    static double ParseDouble(const std::string& text);

private:
    // Instance builds the object with new T(), which the private constructor allows only through
    // this friend.
    friend class Components::AutoSingleton<KelmGameConfig>;
    KelmGameConfig() = default;
    void AddDefaults();
    void Add(const std::string& key, const std::string& value);
    std::optional<std::string> RemoteText(const std::string& key) const;

    // Sorted by key, which is why defaultOrder_ records the order of adding.
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> remoteData;
    // Holds each key of defaults once; Add is the one place that extends both, and Init clears
    // them together.
    std::vector<std::string> defaultOrder_;
};

// A template body has to be visible where it is instantiated, so it stays in the header. T needs a
// default constructor and a JSON conversion.
template <typename T>
T KelmGameConfig::GetJsonObject(const std::string& key) const {
    std::string text = GetValue(key);
    if (text.empty()) return T{};
    try {
        // Both steps sit in the try: malformed text fails in parse, while "30" read as a vector
        // parses and then fails in get.
        return nlohmann::json::parse(text).get<T>();
    } catch (const std::exception& e) {
        Components::Log::Exception(e, "GetJsonObject");
        return T{};
    }
}

}  // namespace Kelm::Internal::GameConfig
