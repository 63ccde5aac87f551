/*
 * Measures play time and tells the owner when to record it or move to a new session. Each record
 * restarts the count, so the records add up without overlap.
 */
#include "analytics/SessionCounter.h"

#include <algorithm>

#include <fmt/format.h>

#include "analytics/EventParameter.h"
#include "analytics/KelmAnalytics.h"
#include "platform/core/Time.h"
#include "sdk/Log.h"
#include "sdk/SessionCounter.h"

namespace Kelm::Scripts::Internal::Session {

using Components::Log;

std::int64_t SessionCounter::GetNewSession() { return Kelm::Internal::Utils::SessionCounter::GetNewSession(); }

double SessionCounter::TotalSeconds() const {
    return engine::Time::realtimeSinceStartupAsDouble() - static_cast<double>(std::max<std::int64_t>(_timeSpentInBackground, 0));
}

bool SessionCounter::SwitchIfDue(const char* tag) {
    // The limit runs from the last record, including one made at a pause: after a record at 600 s,
    // the default 1800 s is reached at 2400 s.
    if (TotalSeconds() - _lastSessionSentTime < _maxSessionDurationSeconds) return false;
    int from = owner_.GetUserData().AmountSession;
    Log::Debug(fmt::format("We just switched to a new session. From {0} to {1}", from, from + 1), tag);
    owner_.IncreaseSessionNumber();
    owner_.StartNewSessionId();
    // The owner already has its new number and id when this record is logged.
    SendSession();
    return true;
}

void SessionCounter::OnApplicationResignOrPause() {
    // A switch has sent its own record, so each call logs exactly one.
    if (!SwitchIfDue("OnApplicationResignOrPause")) SendSession();
}

void SessionCounter::SendSession() {
    double total = TotalSeconds();
    float played = static_cast<float>(total - _lastSessionSentTime);
    _lastSessionSentTime = static_cast<float>(total);
    Log::Debug(fmt::format("You played for {0} seconds since the last time whilst spending {1} seconds in background. Nice!",
                           Analytics::InvariantText(played), _timeSpentInBackground),
               "SendSession");
    owner_.LogSessionDisruptEvent(played);
}

}  // namespace Kelm::Scripts::Internal::Session
