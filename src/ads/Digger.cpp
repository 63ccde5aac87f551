/*
 * Works out a price ceiling for rewarded ads from prices seen earlier and hands it to the
 * mediation SDK. SetRewardedCeiling saves the price of an impression, picks one stored price by
 * the configured mode and multiplies it by a step; SetFirstRewardedCeiling does the like before
 * the run's first impression, with a mode and step of its own. Prices live in EngineStorage and
 * outlast the run. Modes, steps, the version and the log switch are statics filled on first use,
 * so ResetForNewRun has to clear them when a new run starts in the same process.
 */
#include "ads/Digger.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "ads/AdsSdkLinks.h"
#include "platform/core/Log.h"
#include "platform/services/AdMediationService.h"
#include "sdk/EngineStorage.h"

namespace Kelm::Digger {
namespace {

using Internal::Storage::EngineStorage;

// Numbers in the adjuster's lines: shortest text that reads back the same
// ("20", "0.1", "12.5").
std::string Num(float v) { return fmt::format("{}", v); }

// Anything outside 1 to 6, such as 0 or 7, becomes Undefined. The cast relies on Mode's values
// matching this range, so a new mode needs the bound moved as well.
Mode ModeFrom(int v) { return v >= 1 && v <= 6 ? static_cast<Mode>(v) : Mode::Undefined; }

FirstSessionMode FirstSessionModeFrom(int v) {
    if (v == 1) return FirstSessionMode::Rescan;
    if (v == 2) return FirstSessionMode::Smart;
    return FirstSessionMode::Undefined;
}

// Undefined and Rescan have no stored price and give null, which GetRewardedCpm turns into 0.
const char* PriceKey(Mode mode) {
    switch (mode) {
        case Mode::LastImpression: return kLastSessionLastRewardedCpm;
        case Mode::FirstSessionFirstImpression: return kFirstSessionFirstRewardedCpm;
        case Mode::FirstSessionLastImpression: return kFirstSessionLastRewardedCpm;
        case Mode::LastSessionFirstImpression: return kLastSessionFirstRewardedCpm;
        case Mode::Highest: return kHighestRewardedCpm;
        default: return nullptr;
    }
}

// 0 stands for "no price stored yet", and the checks below rely on that.
float Stored(const char* key) { return EngineStorage::Instance().GetFloat(key, 0.0f); }
void Store(const char* key, float v) { EngineStorage::Instance().SetFloat(key, v); }

}  // namespace

std::string DisplayName(Mode mode) {
    switch (mode) {
        case Mode::Undefined: return "Undefined";
        case Mode::Rescan: return "Rescan";
        case Mode::LastImpression: return "Last Impression";
        case Mode::FirstSessionFirstImpression: return "First Session - First Impression";
        case Mode::FirstSessionLastImpression: return "First Session - Last Impression";
        case Mode::LastSessionFirstImpression: return "Last Session - First Impression";
        case Mode::Highest: return "Highest";
    }
    // Reached only by a value that is none of the enumerators.
    return "Unknown";
}

std::string DisplayName(FirstSessionMode mode) {
    switch (mode) {
        case FirstSessionMode::Undefined: return "Undefined";
        case FirstSessionMode::Rescan: return "Rescan";
        case FirstSessionMode::Smart: return "Smart";
    }
    return "Unknown";
}

// ---- Digger -------------------------------------------------------------

int Digger::_version = 0;
bool Digger::_logConfigFetched = false;
bool Digger::_logsEnabled = false;

int Digger::ConfigInt(const std::string& key) { return Kelm::Ads::links::ConfigInt(key); }
std::string Digger::ConfigString(const std::string& key) { return Kelm::Ads::links::ConfigString(key); }

// 0 means "not read yet", so a configured version of 0 is asked for again on each call, while any
// other value is kept.
int Digger::GetVersion() {
    if (_version == 0) {
        _version = ConfigInt("digger_version");
        Log("WELCOME TO DIGGER VERSION: " + std::to_string(_version));
    }
    return _version;
}

void Digger::Log(const std::string& message) {
    if (!_logConfigFetched) {
        // Raised before the configuration is read, so a log call made during that read doesn't
        // start it again. Log and LogError share the flag, and the switch then holds until
        // ResetForNewRun.
        _logConfigFetched = true;
        _logsEnabled = ConfigInt("digger_logs_enabled") == 1;
    }
    if (_logsEnabled) engine::Log::Info("[DIGGER]: " + message);
}

void Digger::LogError(const std::string& message) {
    if (!_logConfigFetched) {
        _logConfigFetched = true;
        _logsEnabled = ConfigInt("digger_logs_enabled") == 1;
    }
    if (_logsEnabled) engine::Log::Error("[DIGGER]: " + message);
}

// Reads the whole text as one number or returns the fallback. " +12.5 " is trimmed, loses its sign
// and gives 12.5; "-.5" gives -0.5; "1.5x", "+-5" and an empty text give the fallback. The decimal
// point is a dot whatever the locale, since from_chars ignores it.
float Digger::ParseFloat(const std::string& text, float fallback) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    bool negative = false;
    // from_chars refuses a leading plus, so the sign is taken off here and put back at the end.
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    float value = 0.0f;
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal.
    bool plain = first < last && (std::isdigit(static_cast<unsigned char>(*first)) || *first == '.');
    auto [ptr, ec] = plain ? std::from_chars(first, last, value, std::chars_format::general)
                           : std::from_chars_result{first, std::errc::invalid_argument};
    // Stopping before the end counts as failure too: in "0x10" the parse ends after the "0", and
    // the text is refused.
    if (!plain || ec != std::errc() || ptr != last) {
        std::string why = ec == std::errc::result_out_of_range ? "Value was either too large or too small for a Single."
                                                              : "Input string was not in a correct format.";
        Log("failed to parse string (" + text + ") into float:  " + why);
        return fallback;
    }
    return negative ? -value : value;
}

// Clears only what is held in memory; the stored prices stay, as the next run needs them.
void Digger::ResetForNewRun() {
    _version = 0;
    _logConfigFetched = false;
    _logsEnabled = false;
    Rewarded::ResetForNewRun();
}

// ---- Rewarded -----------------------------------------------------------

bool Rewarded::_firstRewardedImpression = true;
Mode Rewarded::_rewardedMode = Mode::Undefined;
Mode Rewarded::_rewardedStartMode = Mode::Undefined;
FirstSessionMode Rewarded::_rewardedFirstSessionMode = FirstSessionMode::Undefined;
float Rewarded::_rewardedStep = 0.0f;
float Rewarded::_rewardedResetStep = 0.0f;
float Rewarded::_rewardedStartStep = 0.0f;

void Rewarded::ResetForNewRun() {
    _firstRewardedImpression = true;
    _rewardedMode = Mode::Undefined;
    _rewardedStartMode = Mode::Undefined;
    _rewardedFirstSessionMode = FirstSessionMode::Undefined;
    _rewardedStep = _rewardedResetStep = _rewardedStartStep = 0.0f;
}

// Any value but 0 turns it on, whereas the log switch needs exactly 1. The setting is asked for on
// each call, unlike the modes and steps, which are kept.
bool Rewarded::IsEnabled() { return Digger::ConfigInt("digger_rewarded_enabled") != 0 && Digger::VersionMatches(); }

// Only a valid mode is kept. While the configuration gives none, each call asks again, so a value
// that arrives later is still picked up; after that it is fixed for the run.
Mode Rewarded::GetMode() {
    if (_rewardedMode == Mode::Undefined) _rewardedMode = ModeFrom(Digger::ConfigInt("digger_rewarded_mode"));
    return _rewardedMode;
}

Mode Rewarded::GetStartMode() {
    if (_rewardedStartMode == Mode::Undefined)
        _rewardedStartMode = ModeFrom(Digger::ConfigInt("digger_rewarded_start_mode"));
    return _rewardedStartMode;
}

FirstSessionMode Rewarded::GetFirstSessionMode() {
    if (_rewardedFirstSessionMode == FirstSessionMode::Undefined)
        _rewardedFirstSessionMode = FirstSessionModeFrom(Digger::ConfigInt("digger_rewarded_first_session_mode"));
    return _rewardedFirstSessionMode;
}

// 0 marks a step not read yet, and text that can't be parsed gives the default. A configured "0"
// is read again each time and makes the ceiling 0, which is then not set. The other two steps work
// the same way.
float Rewarded::GetStep() {
    if (_rewardedStep == 0.0f)
        _rewardedStep = Digger::ParseFloat(Digger::ConfigString("digger_rewarded_step"), Digger::DefaultStep);
    return _rewardedStep;
}

float Rewarded::GetResetStep() {
    if (_rewardedResetStep == 0.0f)
        _rewardedResetStep =
            Digger::ParseFloat(Digger::ConfigString("digger_rewarded_reset_step"), Digger::DefaultResetStep);
    return _rewardedResetStep;
}

float Rewarded::GetStartStep() {
    if (_rewardedStartStep == 0.0f)
        _rewardedStartStep =
            Digger::ParseFloat(Digger::ConfigString("digger_rewarded_start_step"), Digger::DefaultStartStep);
    return _rewardedStartStep;
}

// With prices 5, 8 and 3 in a first session, both "first" keys end at 5, both "last" keys at 3 and
// the highest at 8. In later sessions the two first-session keys are left alone. The caller must
// lower _firstRewardedImpression only after this returns, or the run's first price would be
// missed.
void Rewarded::SetRewardedCpm(float cpm) {
    Digger::Log("Saving current rewarded CPM: " + Num(cpm));
    if (Kelm::Ads::links::IsFirstSession()) {
        if (Stored(kFirstSessionFirstRewardedCpm) == 0.0f) Store(kFirstSessionFirstRewardedCpm, cpm);
        Store(kFirstSessionLastRewardedCpm, cpm);
    }
    // Written on the run's first price only, so the next run reads this run's first.
    if (_firstRewardedImpression) Store(kLastSessionFirstRewardedCpm, cpm);
    Store(kLastSessionLastRewardedCpm, cpm);
    if (cpm > Stored(kHighestRewardedCpm)) Store(kHighestRewardedCpm, cpm);
    // EngineStorage flushes every write; nothing is left to flush here.
}

float Rewarded::GetRewardedCpm(Mode mode) {
    const char* key = PriceKey(mode);
    return key ? Stored(key) : 0.0f;
}

// Replaces a price that fell too far below the best one. With a highest of 20 and a reset step of
// 0.5 the limit is 10: a price of 8 gives 20, while 10 or 12 is kept. With no highest stored the
// price passes unchanged.
float Rewarded::ValidateRewardedCpm(float cpm) {
    float highest = Stored(kHighestRewardedCpm);
    if (highest > 0.0f && cpm < highest * GetResetStep()) return highest;
    return cpm;
}

void Rewarded::SetCeiling(const std::string& adUnit, float ceiling) {
    auto* sdk = engine::AdMediationService::Current();
    // Both callers catch this and log it, so a missing service costs only the ceiling.
    if (!sdk) throw std::runtime_error("the mediation SDK is not there");
    sdk->SetRewardedAdExtraParameter(adUnit, "mCv4b", fmt::format("{}", ceiling));
    Digger::Log("Setting CPM ceiling for rewarded to: " + Num(ceiling));
}

// The price is saved before the enabled check, so history builds up even while the feature is off.
// For example, with mode LastImpression, a highest of 20, a reset step of 0.5 and a step of 1.5, a
// price of 8 is stored, raised to 20 by ValidateRewardedCpm, and gives a ceiling of 30.
void Rewarded::SetRewardedCeiling(const std::string& adUnit, float cpm) {
    Digger::Log("Trying to set ceiling for rewarded Ad Unit: " + Kelm::Ads::links::ShownUnit(adUnit));
    if (cpm > 0.0f) {
        try {
            SetRewardedCpm(cpm);
            // Skipped when saving throws, so the next price still counts as the run's first.
            _firstRewardedImpression = false;
        } catch (const std::exception& e) {
            Digger::LogError(std::string("failed to set current rewarded cpm to environment: ") + e.what());
        }
    } else {
        // An impression without a positive price is not stored, yet it still ends the "first
        // impression" state.
        _firstRewardedImpression = false;
    }
    // A separate try, so a failed save doesn't keep the ceiling from being set.
    try {
        if (!IsEnabled()) return;
        Mode mode = GetMode();
        if (mode == Mode::Undefined || mode == Mode::Rescan) {
            Digger::Log("Digger is quitting for rewarded because its mode: " + DisplayName(mode));
            return;
        }
        float p = ValidateRewardedCpm(GetRewardedCpm(mode));
        float ceiling = p * GetStep();
        Digger::Log("Ceiling for rewarded is: " + Num(ceiling) + " with CPM: " + Num(p));
        if (ceiling > 0.0f) SetCeiling(adUnit, ceiling);
    } catch (const std::exception& e) {
        Digger::LogError(std::string("failed to set rewarded extra parameter: ") + e.what());
    }
}

// Has an effect only until SetRewardedCeiling has handled an impression, as that lowers
// _firstRewardedImpression.
void Rewarded::SetFirstRewardedCeiling(const std::string& adUnit) {
    Digger::Log("Trying to set ceiling for first rewarded Ad Unit: " + Kelm::Ads::links::ShownUnit(adUnit));
    try {
        bool enabled = IsEnabled();
        Mode startMode = GetStartMode();
        if (!_firstRewardedImpression) {
            Digger::Log("Not the first rewarded impression, returning...");
            return;
        }
        if (!enabled) {
            Digger::Log("Digger is disabled for rewarded, returning...");
            return;
        }
        if (Kelm::Ads::links::IsFirstSession()) {
            FirstSessionMode fsm = GetFirstSessionMode();
            if (fsm == FirstSessionMode::Smart)
                Digger::Log("Setting ceiling for first rewarded impression of first session with ad unit: " + Kelm::Ads::links::ShownUnit(adUnit));
            else
                Digger::Log("Digger is quitting for rewarded because its mode: " + DisplayName(fsm));
            return;
        }
        if (startMode == Mode::Undefined || startMode == Mode::Rescan) {
            Digger::Log("Digger is quitting for rewarded because its mode: " + DisplayName(startMode));
            return;
        }
        // The stored price is used as it is, without ValidateRewardedCpm: 12 with a start step of
        // 1.25 gives 15. If nothing was stored the product is 0 and no ceiling is set.
        float p = GetRewardedCpm(startMode);
        float ceiling = p * GetStartStep();
        Digger::Log("Ceiling for the first rewarded is: " + Num(ceiling) + " with CPM: " + Num(p));
        if (ceiling > 0.0f) SetCeiling(adUnit, ceiling);
    } catch (const std::exception& e) {
        Digger::LogError(std::string("failed to set first rewarded extra parameter: ") + e.what());
    }
}

}  // namespace Kelm::Digger
