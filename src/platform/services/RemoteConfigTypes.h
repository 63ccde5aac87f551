#pragma once
// Plain data shared by the remote-configuration service and its backends.
#include <chrono>
#include <map>
#include <string>

namespace engine {

// Result of the service's start-up check: can it be used at all?
enum class RemoteConfigDependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,  // switched off by the app
    UnavailableMissing = 2,   // no backend behind it (e.g. --remote-config none)
    UnavailableOther = 3,     // anything else; also the status before a check ended
};
const char* RemoteConfigDependencyStatusName(RemoteConfigDependencyStatus status);

// How a fetch task ended.
enum class RemoteConfigTaskOutcome {
    Completed = 0,  // ran to the end (the last fetch status says how it went)
    Canceled = 1,
    Faulted = 2,    // ended with an error (including a throttled fetch)
};
const char* RemoteConfigTaskOutcomeName(RemoteConfigTaskOutcome outcome);

// The service's last fetch status.
enum class RemoteConfigFetchStatus {
    Success = 0,
    Failure = 1,
    Pending = 2,  // a fetch was asked for while another was still running
};

enum class RemoteConfigFailureReason {
    None = 0,
    Error = 1,      // network, server or format error
    Throttled = 2,  // the server asked us to wait; see throttledEndTime
};

struct RemoteConfigInfo {
    RemoteConfigFetchStatus lastFetchStatus = RemoteConfigFetchStatus::Failure;
    RemoteConfigFailureReason lastFetchFailureReason = RemoteConfigFailureReason::None;
    std::chrono::system_clock::time_point fetchTime{};         // last successful fetch; epoch when never
    std::chrono::system_clock::time_point throttledEndTime{};  // meaningful when throttled
};

// What a backend answers to one fetch.
struct RemoteConfigFetchResult {
    RemoteConfigTaskOutcome outcome = RemoteConfigTaskOutcome::Faulted;
    RemoteConfigFetchStatus status = RemoteConfigFetchStatus::Failure;
    RemoteConfigFailureReason reason = RemoteConfigFailureReason::Error;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::map<std::string, std::string> values;  // key -> text; used only on success
    std::string error;                          // why it failed, for the log

    static RemoteConfigFetchResult Success(std::map<std::string, std::string> values);
    static RemoteConfigFetchResult Failure(std::string error);
    static RemoteConfigFetchResult Throttled(std::chrono::system_clock::time_point until);
    static RemoteConfigFetchResult Canceled();
};

// Text form of a time for log lines: "2026-01-01 12:00:00" (UTC).
std::string RemoteConfigTimeText(std::chrono::system_clock::time_point when);

}  // namespace engine
