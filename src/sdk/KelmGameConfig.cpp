/*
 * Keeps the SDK's settings as text and turns them into numbers or flags at each read. Init fills
 * the table with built-in defaults, and a lookup prefers the remote entry for a key over its
 * default. The typed getters share one parse-or-fallback path, so bad text ends in a log entry and
 * a fallback value, not an exception. The override getters ask the remote config service first and
 * drop back to the table. Init has to run before the first read, since until then the defaults are
 * missing.
 */
#include "sdk/KelmGameConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/services/RemoteConfigService.h"
#include "sdk/SdkServices.h"

namespace Kelm::Internal::GameConfig {
namespace {
using Components::Log;

// The result is a view into the argument, so that string must outlive it. The casts to unsigned
// char matter because isspace is undefined for negative char values, which UTF-8 bytes can
// produce.
std::string_view Trimmed(const std::string& text) {
    std::string_view v(text);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
}

// The whole text (spaces around it and a leading '+' allowed) as a number; throws
// out_of_range past what T holds and invalid_argument for anything else.
template <typename T>
T ParseNumber(const std::string& text, const char* tooLarge) {
    std::string_view v = Trimmed(text);
    // from_chars does not accept a leading plus sign, so it is removed here.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    T value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec == std::errc::result_out_of_range) throw std::out_of_range(tooLarge + text);
    // The end check rejects partly numeric text: reading "12abc" or "3.5" as an int stops after
    // the digits, short of the end, and throws.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        throw std::invalid_argument("Input string was not in a correct format: \"" + text + "\"");
    return value;
}

// A stored text read as a number: `fallback` when there is none or it does not read
// (the reason goes to the log under `where`).
template <typename T, typename Parse>
T ParsedValue(const std::string& text, T fallback, const char* where, Parse parse) {
    // Empty text counts as "not set" and returns the fallback without a log entry, unlike text
    // that fails to parse.
    if (text.empty()) return fallback;
    try {
        return parse(text);
    } catch (const std::exception& e) {
        Log::Exception(e, where);
        return fallback;
    }
}
}  // namespace

int KelmGameConfig::ParseInt32(const std::string& text) {
    return ParseNumber<int>(text, "Value was either too large or too small for an Int32: ");
}

double KelmGameConfig::ParseDouble(const std::string& text) {
    return ParseNumber<double>(text, "Value was either too large or too small: ");
}

void KelmGameConfig::Add(const std::string& key, const std::string& value) {
    // emplace leaves an existing key alone, so the first default added for a key wins and
    // defaultOrder_ lists each key once, in order of insertion.
    if (defaults.emplace(key, value).second) defaultOrder_.push_back(key);
}

void KelmGameConfig::AddDefaults() {
    using K = GlobalConfigKeys;
    Add(K::EnableSrDebugger, "0");
    Add(K::StepbackConfigId, "0");
    Add(K::ForceLogLevel, "0");
    Add(K::LogLevel, "0");
    Add(K::UseCrossPromotion, "0");
    Add(K::LTVTrigger, "0");
    Add(K::LTVConversionType, "1");
    Add(K::LTVTriggerDelay, "2");
    Add(K::LTVPredictionFirstNSeconds, "3600");
    Add(K::EnableLTVPrediction, "0");
    Add(K::LineItemSamplingPercentage, "0");
    Add(K::StepbackSamplingResetInSessions, "3");
    Add(K::RateUsTitleText, "Like the game?");
    Add(K::RateUsText, "Please rate us");
    Add(K::RateUsType, "1");
    Add(K::RateUsShowLevel, "4");
    Add(K::RateUsShowSession, "-1");
    Add(K::FirebaseRemoteConfigCheck, "0");
    Add(K::StepbackAdTimeout, "30");
    Add(K::StepbackExcludeNetworks, "[]");
    Add(K::StepbackRewardedLatRestrictedNetworks, "[]");
    Add(K::StepbackBannerLatRestrictedNetworks, "[]");
    Add(K::StepbackInterstitialLatRestrictedNetworks, "[]");
    Add(K::LowFPSThreshold, "0");
    Add(K::OptinConfigWhere, "0");
    Add(K::OptinConfigID, "");
    Add(K::OptinConfigIDExisting, "");
    Add(K::ShowATT, "0");
    Add(K::ATTiOSVersionCondition, "0");
    Add(K::EnableCVT, "0");
    Add(K::DisableATTGDPRMechanism, "0");
    Add(K::UseRealtimeAdImpression, "1");
    Add(K::ClientSideRevenueTracking, "0");
    Add(K::DiggerVersion, "1");
    Add(K::DiggerLogsEnabled, "1");
    // The floor-price adjuster's three formats share one shape of settings.
    const char* formats[][8] = {
        {K::DiggerRewardedEnabled, K::DiggerRewardedMode, K::DiggerRewardedStartMode, K::DiggerRewardedFirstSessionMode,
         K::DiggerRewardedStep, K::DiggerRewardedResetStep, K::DiggerRewardedStartStep, nullptr},
        {K::DiggerBannerEnabled, K::DiggerBannerMode, K::DiggerBannerStartMode, K::DiggerBannerFirstSessionMode,
         K::DiggerBannerStep, K::DiggerBannerResetStep, K::DiggerBannerStartStep, nullptr},
        {K::DiggerInterstitialEnabled, K::DiggerInterstitialMode, K::DiggerInterstitialStartMode,
         K::DiggerInterstitialFirstSessionMode, K::DiggerInterstitialStep, K::DiggerInterstitialResetStep,
         K::DiggerInterstitialStartStep, nullptr},
    };
    // Matched to the keys by position: index 4 gives each format's step "2", index 5 its reset
    // step "0.1" and index 6 its start step "3". The loop stops before the closing nullptr, so a
    // new setting needs a key in each row, a value here and a higher loop bound.
    const char* values[] = {"0", "1", "1", "1", "2", "0.1", "3"};
    for (auto& keys : formats)
        for (int i = 0; i < 7; ++i) Add(keys[i], values[i]);
}

// The maps are emptied first because Add never overwrites. The event comes last, so its listeners
// already see the full defaults. Calling this again discards all remote entries.
void KelmGameConfig::Init() {
    defaults.clear();
    remoteData.clear();
    defaultOrder_.clear();
    AddDefaults();
    GameConfigFetched.Invoke();
}

// A remote entry hides the default even when its text is empty; GetIntValue then returns -1, not
// the default's number.
std::string KelmGameConfig::GetValue(const std::string& key) const {
    if (auto it = remoteData.find(key); it != remoteData.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    Log::Warn("Requested key " + key + " was neither in Remote or defaults", "GetValue");
    return "";
}

// A result of -1 can be a failure or a real value: the default of RateUsShowSession is itself
// "-1".
int KelmGameConfig::GetIntValue(const std::string& key) const {
    return ParsedValue(GetValue(key), -1, "GetIntValue", [](const std::string& t) { return ParseInt32(t); });
}

// Only the integer 1 is true. "2" gives false quietly, while "true" fails to parse, is logged and
// gives false.
bool KelmGameConfig::GetBoolValue(const std::string& key) const {
    return ParsedValue(GetValue(key), false, "GetBoolValue", [](const std::string& t) { return ParseInt32(t) == 1; });
}

double KelmGameConfig::GetDoubleValue(const std::string& key) const {
    return ParsedValue(GetValue(key), -1.0, "GetDoubleValue", [](const std::string& t) { return ParseDouble(t); });
}

// Parsed as a double first, so "1e39" is caught by the range check, logged and read as -1.
float KelmGameConfig::GetFloatValue(const std::string& key) const {
    return ParsedValue(GetValue(key), -1.0f, "GetFloatValue",
                       [](const std::string& t) {
                           double d = ParseDouble(t);
                           // Finite but past a float: converting it would be undefined.
                           if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                               throw std::out_of_range("Value was either too large or too small for a Single: " + t);
                           // Infinity and NaN pass the check above and convert to their float
                           // counterparts.
                           return static_cast<float>(d);
                       });
}

// Nothing is returned when there is no service or its read throws; an empty text is still
// returned, and HasOverride is what treats it as absent.
std::optional<std::string> KelmGameConfig::RemoteText(const std::string& key) const {
    auto* remote = Core::SdkServices::RemoteConfig();
    if (!remote) return std::nullopt;
    try {
        return remote->GetValue(key).StringValue();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool KelmGameConfig::HasOverride(const std::string& key) const {
    auto text = RemoteText(key);
    return text && !text->empty();
}

// With remote text "7" the result is 7; with "7.5" a warning is logged and the table's value for
// kelmKey is used, with GetIntValue's own -1 fallback.
int KelmGameConfig::GetIntValueWithOverride(const std::string& kelmKey, const std::string& firebaseKey) const {
    if (HasOverride(firebaseKey)) {
        try {
            return ParseInt32(*RemoteText(firebaseKey));
        } catch (const std::exception&) {
            // A remote text that is not a whole number is no override: the store's value stands.
            Log::Warn("Remote value of " + firebaseKey + " is not an integer; using " + kelmKey,
                      "GetIntValueWithOverride");
        }
    }
    return GetIntValue(kelmKey);
}

std::string KelmGameConfig::GetStringValueWithOverride(const std::string& kelmKey, const std::string& firebaseKey) const {
    if (HasOverride(firebaseKey)) return *RemoteText(firebaseKey);
    return GetValue(kelmKey);
}

// Any integer other than -1 counts as an override, including 0. Empty or non-integer text throws
// in the parser and gives false, without a log entry.
bool KelmGameConfig::HasStepbackRemoteConfigOverride() const {
    auto text = RemoteText(FirebaseRemoteConfigGlobalConfigKeys::StepbackConfigId);
    if (!text) return false;
    try {
        return ParseInt32(*text) != -1;
    } catch (const std::exception&) {
        return false;
    }
}

// Built from literals without consulting the table, so the timeout of 30 here and the
// StepbackAdTimeout default in AddDefaults have to be changed separately.
Data::Responses::Stepback::StepbackConfig KelmGameConfig::GetDefaultStepbackConfig() {
    Data::Responses::Stepback::StepbackConfig c;
    c.AdTimeout = 30;
    c.EnableLogging = false;
    c.IsUserLat = false;
    c.BannerCPMThresholds = {{0.0, 3000}};
    c.InterstitialCPMThresholds = {{0.0, 3000}};
    c.RewardedCPMThresholds = {{0.0, 3000}};
    return c;
}

}  // namespace Kelm::Internal::GameConfig
