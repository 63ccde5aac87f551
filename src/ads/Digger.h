#pragma once
// The floor-price adjuster of the rewarded unit. It remembers what loaded
// rewarded videos were worth (CPM: US dollars per thousand impressions) in five
// stored prices, picks one of them by a remotely set mode, multiplies it by a
// step and hands the result to the mediation SDK as the unit's price ceiling
// ("mCv4b"). The unit calls it before every load and after every loaded video.
// It is off unless the SDK configuration turns it on; prices are recorded
// either way so that turning it on later has something to go by.
//
// Every failure is logged and swallowed: the unit then loads without a new ceiling.
#include <string>

namespace Kelm::Digger {

enum class Mode : int {
    Undefined = 0,
    Rescan = 1,
    LastImpression = 2,
    FirstSessionFirstImpression = 3,
    FirstSessionLastImpression = 4,
    LastSessionFirstImpression = 5,
    Highest = 6,
};

enum class FirstSessionMode : int { Undefined = 0, Rescan = 1, Smart = 2 };

// "Last Impression", "Highest", ...; "Unknown" for a number outside the list.
std::string DisplayName(Mode mode);
std::string DisplayName(FirstSessionMode mode);

// Stored reference prices (32-bit floats, 0 when missing).
inline constexpr const char* kHighestRewardedCpm = "digger_highest_rewarded_cpm";
inline constexpr const char* kLastSessionLastRewardedCpm = "digger_last_session_last_rewarded_cpm";
inline constexpr const char* kLastSessionFirstRewardedCpm = "digger_last_session_first_rewarded_cpm";
inline constexpr const char* kFirstSessionFirstRewardedCpm = "digger_first_session_first_rewarded_cpm";
inline constexpr const char* kFirstSessionLastRewardedCpm = "digger_first_session_last_rewarded_cpm";

class Digger {
public:
    static constexpr float DefaultStep = 2.0f;
    static constexpr float DefaultStartStep = 3.0f;
    static constexpr float DefaultResetStep = 0.1f;

    // "digger_version", read once (again while it reads 0).
    static int GetVersion();
    static bool VersionMatches() { return GetVersion() == 1; }

    // "[DIGGER]: " + message to the engine log, while "digger_logs_enabled" is 1.
    static void Log(const std::string& message);
    static void LogError(const std::string& message);

    // Invariant-culture float: blanks around, sign, decimal point and exponent
    // allowed. On failure logs why and returns `fallback`.
    static float ParseFloat(const std::string& text, float fallback);

    // What a setting reads (the SDK configuration with its remote override).
    static int ConfigInt(const std::string& key);
    static std::string ConfigString(const std::string& key);

    // Puts everything read or remembered for this run back to its start.
    static void ResetForNewRun();

    static int _version;
    static bool _logConfigFetched;
    static bool _logsEnabled;
};

// The rewarded format's state for the run.
class Rewarded {
public:
    // Before every load request of the rewarded unit.
    static void SetFirstRewardedCeiling(const std::string& adUnit);
    // After every loaded video, with its CPM.
    static void SetRewardedCeiling(const std::string& adUnit, float cpm);

    static void SetRewardedCpm(float cpm);
    static float GetRewardedCpm(Mode mode);
    static float ValidateRewardedCpm(float cpm);

    static bool IsEnabled();
    static Mode GetMode();
    static Mode GetStartMode();
    static FirstSessionMode GetFirstSessionMode();
    static float GetStep();
    static float GetResetStep();
    static float GetStartStep();

    static void ResetForNewRun();

    static bool _firstRewardedImpression;
    static Mode _rewardedMode;
    static Mode _rewardedStartMode;
    static FirstSessionMode _rewardedFirstSessionMode;
    static float _rewardedStep;
    static float _rewardedResetStep;
    static float _rewardedStartStep;

private:
    static void SetCeiling(const std::string& adUnit, float ceiling);
};

}  // namespace Kelm::Digger
