/*
 * Gives enumerators their names, builds the fetch results that backends answer with, and prints
 * times as UTC text. Each result builder sets outcome, status and reason together, so the three
 * agree. Values and throttle end keep their empty defaults unless the builder for that case fills
 * them.
 */
#include "platform/services/RemoteConfigTypes.h"

#include <ctime>

namespace engine {

// With no default branch, a compiler that checks enum switches can report an enumerator added
// without a name.
const char* RemoteConfigDependencyStatusName(RemoteConfigDependencyStatus status) {
    switch (status) {
        case RemoteConfigDependencyStatus::Available: return "Available";
        case RemoteConfigDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case RemoteConfigDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case RemoteConfigDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a number outside the enumerators, such as 7 cast to the type.
    return "UnavailableOther";
}

const char* RemoteConfigTaskOutcomeName(RemoteConfigTaskOutcome outcome) {
    switch (outcome) {
        case RemoteConfigTaskOutcome::Completed: return "Completed";
        case RemoteConfigTaskOutcome::Canceled: return "Canceled";
        case RemoteConfigTaskOutcome::Faulted: return "Faulted";
    }
    return "Faulted";
}

RemoteConfigFetchResult RemoteConfigFetchResult::Success(std::map<std::string, std::string> values) {
    RemoteConfigFetchResult r;
    r.outcome = RemoteConfigTaskOutcome::Completed;
    r.status = RemoteConfigFetchStatus::Success;
    r.reason = RemoteConfigFailureReason::None;
    r.values = std::move(values);
    return r;
}

RemoteConfigFetchResult RemoteConfigFetchResult::Failure(std::string error) {
    RemoteConfigFetchResult r;
    r.outcome = RemoteConfigTaskOutcome::Faulted;
    r.status = RemoteConfigFetchStatus::Failure;
    r.reason = RemoteConfigFailureReason::Error;
    r.error = std::move(error);
    return r;
}

// Shares its outcome and status with an ordinary error; the reason is what marks the end time as
// meaningful.
RemoteConfigFetchResult RemoteConfigFetchResult::Throttled(std::chrono::system_clock::time_point until) {
    RemoteConfigFetchResult r;
    r.outcome = RemoteConfigTaskOutcome::Faulted;
    r.status = RemoteConfigFetchStatus::Failure;
    r.reason = RemoteConfigFailureReason::Throttled;
    r.throttledEndTime = until;
    r.error = "throttled";
    return r;
}

// Apart from the error text, the outcome alone marks a cancel, since the failure reasons have no
// value for it.
RemoteConfigFetchResult RemoteConfigFetchResult::Canceled() {
    RemoteConfigFetchResult r;
    r.outcome = RemoteConfigTaskOutcome::Canceled;
    r.status = RemoteConfigFetchStatus::Failure;
    r.reason = RemoteConfigFailureReason::Error;
    r.error = "canceled";
    return r;
}

std::string RemoteConfigTimeText(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    // Fills the caller's own tm, so no static buffer is shared as with gmtime.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace engine
