#pragma once
// The SDK analytics' session clock. Play time is wall-clock time since the
// process started minus the time spent in the background; every 1800 seconds
// of play starts a new session (new id, session number + 1), and every check
// at a pause or resume records how long was played since the last record.
//
// Wall-clock rather than frame time: frames stop while the app is in the
// background, so frame time would never contain the background stay that is
// then subtracted, and play time would run short by every stay.
#include <cstdint>
#include <string>

namespace Kelm::Core {
class KelmAnalytics;
}

namespace Kelm::Scripts::Internal::Session {

class SessionCounter {
public:
    explicit SessionCounter(Core::KelmAnalytics& owner, float maxSessionDurationSeconds = 1800.0f)
        : owner_(owner), _maxSessionDurationSeconds(maxSessionDurationSeconds) {}

    static std::int64_t GetNewSession();  // a new session id (the SDK's id generator)

    double TotalSeconds() const;
    // Every 5 seconds: a new session once the limit of play has passed.
    void Run() { SwitchIfDue("Run"); }
    void Check() { Run(); }
    // At each pause or resume: a new session past the limit, else just a record of the play so far.
    void OnApplicationResignOrPause();
    void SendSession();
    void AddTimeSpentInBackground(std::int64_t seconds) { _timeSpentInBackground += seconds; }

    float LastSessionSentTime() const { return _lastSessionSentTime; }
    float MaxSessionDurationSeconds() const { return _maxSessionDurationSeconds; }
    std::int64_t TimeSpentInBackground() const { return _timeSpentInBackground; }

private:
    bool SwitchIfDue(const char* tag);

    Core::KelmAnalytics& owner_;
    float _lastSessionSentTime = 0.0f;
    float _maxSessionDurationSeconds;
    std::int64_t _timeSpentInBackground = 0;  // seconds
};

}  // namespace Kelm::Scripts::Internal::Session
