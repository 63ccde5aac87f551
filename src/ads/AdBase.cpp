/*
 * Waits out failed loads before asking for an ad again. StartBackoff turns _retryCount into a
 * delay and starts the Backoff coroutine, which sleeps and then calls the derived class's Request.
 * Each live coroutine uses this object, so its handle stays in pending_ until it ends or is
 * stopped.
 */
#include "ads/AdBase.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ads/AdsSdkLinks.h"
#include "sdk/Log.h"
#include "sdk/RoutineRunner.h"

namespace Kelm::Ads {

using Components::RoutineRunner;

AdBase::AdBase(std::string adUnit, bool autoFetch) : _autoFetch(autoFetch), _adUnit(std::move(adUnit)) {}

// UnregisterEvents is not called from here: in a base destructor a virtual call no longer reaches
// the derived class, so Destroy has to run earlier for that.
AdBase::~AdBase() {
    // Delayed requests hold this unit; none may outlive it.
    for (auto h : pending_) engine::StopRoutine(h);
}

bool AdBase::IsBackoffPending() const {
    return std::any_of(pending_.begin(), pending_.end(), [](engine::RoutineHandle h) { return h.IsRunning(); });
}

void AdBase::StartBackoff() {
    if (destroyed_) return;
    // The count is only read here: 0 gives ln 1 = 0 and no wait, 2 gives about 1.10 s.
    double delay = std::log(static_cast<double>(_retryCount) + 1.0);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](engine::RoutineHandle h) { return !h.IsRunning(); }),
                   pending_.end());
    auto* runner = RoutineRunner::Instance();
    if (!runner) {
        // No frame loop to wait on: only an immediate request can happen.
        if (delay <= 0.0) Request();
        return;
    }
    engine::RoutineHandle h = runner->Begin(Backoff(delay));
    if (h.IsRunning()) pending_.push_back(h);
    _runner = h;
}

engine::Routine AdBase::Backoff(double delay) {
    if (delay > 0.0) {
        Components::Log::Debug(fmt::format("Backing off for {}s: {}", delay, links::ShownUnit(_adUnit)), "Backoff");
        co_await engine::WaitForSeconds(delay);
        Components::Log::Debug(fmt::format("Requesting ad {} after {}s", links::ShownUnit(_adUnit), delay), "Backoff");
    }
    Request();
}

void AdBase::ResetBackoff() {
    // Stops the newest back-off only; older ones stay in pending_.
    if (_runner) engine::StopRoutine(_runner);
    _runner = {};
    _retryCount = 0;
}

void AdBase::Destroy() {
    for (auto h : pending_) engine::StopRoutine(h);
    pending_.clear();
    ResetBackoff();
    UnregisterEvents();
    destroyed_ = true;
}

}  // namespace Kelm::Ads
