/*
 * Keeps fetched, active and default values apart and moves them between stages. Fetch gets values
 * from the backend into fetched_, Activate copies them to active_ and stores them in Prefs, and
 * GetValue looks in active_ before defaults_. So a fetch changes no value that GetValue returns
 * until Activate runs. Stored values and the last fetch time are loaded lazily by EnsureLoaded,
 * and the outcome of a fetch is kept in info_ and passed to done.
 */
#include "platform/services/RemoteConfigService.h"

#include <nlohmann/json.hpp>

#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"

namespace engine {
namespace {
long long ToMs(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
}  // namespace

RemoteConfigService::RemoteConfigService(std::unique_ptr<RemoteConfigBackend> backend) : backend_(std::move(backend)) {}

// Answers that arrive later see this through the weak token taken in Fetch and are dropped before
// they touch this object.
RemoteConfigService::~RemoteConfigService() { *alive_ = false; }

void RemoteConfigService::EnsureLoaded() const {
    if (loaded_) return;
    loaded_ = true;
    active_.clear();
    std::string text = Prefs::GetString(kActivatedKey, "");
    if (!text.empty()) {
        // Stored by us, but still read as outside data: a broken text is dropped, not trusted.
        std::string error;
        auto j = InputLimits::ParseJson(text, InputLimits::kRemoteSettings, &error);
        if (j && j->is_object()) {
            // Activate writes strings, so entries of another type are skipped.
            for (auto& [key, value] : j->items())
                if (value.is_string()) active_[key] = value.get<std::string>();
        } else {
            Log::Warning("RemoteConfig: stored active values are unreadable; starting from the defaults");
        }
    }
    std::string ms = Prefs::GetString(kFetchTimeKey, "");
    if (!ms.empty()) {
        // A time the clock types can hold, and not later than now: anything
        // else (a damaged record, a clock that was far ahead) counts as never
        // fetched.
        long long stamp = -1;
        try {
            std::size_t used = 0;
            stamp = std::stoll(ms, &used);
            // stoll reads "12abc" as 12 and stops, so a partly used text is refused too.
            if (used != ms.size()) stamp = -1;
        } catch (...) {
            stamp = -1;
        }
        const long long now = ToMs(Time::Now());
        if (stamp >= 0 && stamp <= now) {
            info_.fetchTime = std::chrono::system_clock::time_point(std::chrono::milliseconds(stamp));
        } else {
            Log::Warning(InputLimits::BadValueMessage("RemoteConfig", kFetchTimeKey, ms,
                                                      "0.." + std::to_string(now), "never fetched"));
        }
    }
}

void RemoteConfigService::CheckAndFixDependencies(std::function<void(RemoteConfigDependencyStatus)> done) {
    dependencyStatus_ = backend_->CheckDependencies();
    if (done) done(dependencyStatus_);
}

void RemoteConfigService::SetDefaults(std::vector<std::pair<std::string, std::string>> defaults,
                                      std::function<void()> done) {
    // The new list replaces the old defaults entirely; when a key occurs twice, the later value
    // wins.
    defaults_.clear();
    for (auto& [key, value] : defaults) defaults_[key] = std::move(value);
    if (done) done();
}

void RemoteConfigService::Fetch(double cacheExpirationSeconds, std::function<void(RemoteConfigTaskOutcome)> done) {
    EnsureLoaded();
    // A second call during a fetch does not wait for it: done gets Completed at once, with the
    // status Pending telling the caller that values are still on the way.
    if (fetching_) {
        info_.lastFetchStatus = RemoteConfigFetchStatus::Pending;
        info_.lastFetchFailureReason = RemoteConfigFailureReason::None;
        if (done) done(RemoteConfigTaskOutcome::Completed);
        return;
    }
    auto now = Time::Now();
    if (now < throttledUntil_) {
        info_.lastFetchStatus = RemoteConfigFetchStatus::Failure;
        info_.lastFetchFailureReason = RemoteConfigFailureReason::Throttled;
        info_.throttledEndTime = throttledUntil_;
        if (done) done(RemoteConfigTaskOutcome::Faulted);
        return;
    }
    // An expiration of 0 or less skips this and goes to the backend. With 3600, a call 1800
    // seconds after a successful fetch is answered without one. hasFetched_ is set by OnFetched,
    // not by loading a stored time, so a time from an earlier run is not enough here.
    if (cacheExpirationSeconds > 0 && hasFetched_ &&
        now - info_.fetchTime < std::chrono::duration<double>(cacheExpirationSeconds)) {
        info_.lastFetchStatus = RemoteConfigFetchStatus::Success;
        info_.lastFetchFailureReason = RemoteConfigFailureReason::None;
        if (done) done(RemoteConfigTaskOutcome::Completed);
        return;
    }
    // Set before the call because a backend may answer inside Fetch; set afterwards, it would stay
    // true once OnFetched had cleared it, and later fetches would be taken as pending.
    fetching_ = true;
    std::weak_ptr<bool> alive = alive_;
    backend_->Fetch([this, alive, done](RemoteConfigFetchResult result) {
        auto token = alive.lock();
        if (!token || !*token) return;
        OnFetched(std::move(result), done);
    });
}

void RemoteConfigService::OnFetched(RemoteConfigFetchResult result,
                                    const std::function<void(RemoteConfigTaskOutcome)>& done) {
    // Cleared before done runs, so done may start another fetch.
    fetching_ = false;
    info_.lastFetchStatus = result.status;
    info_.lastFetchFailureReason = result.reason;
    if (result.status == RemoteConfigFetchStatus::Success && result.outcome == RemoteConfigTaskOutcome::Completed) {
        fetched_ = std::move(result.values);
        hasUnactivatedFetch_ = true;
        hasFetched_ = true;
        info_.fetchTime = Time::Now();
        Prefs::SetString(kFetchTimeKey, std::to_string(ToMs(info_.fetchTime)));
        Prefs::Save();
    } else if (result.reason == RemoteConfigFailureReason::Throttled) {
        throttledUntil_ = result.throttledEndTime;
        info_.throttledEndTime = result.throttledEndTime;
    } else if (result.status == RemoteConfigFetchStatus::Failure) {
        Log::Warning("RemoteConfig: fetch from " + backend_->Describe() + " failed: " + result.error);
    }
    if (done) done(result.outcome);
}

void RemoteConfigService::Activate(std::function<void(bool)> done) {
    EnsureLoaded();
    bool activated = false;
    if (hasUnactivatedFetch_) {
        hasUnactivatedFetch_ = false;
        // False when the fetched values equal the active ones, although the set is still written.
        activated = active_ != fetched_;
        active_ = fetched_;
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        for (auto& [key, value] : active_) j[key] = value;
        // Invalid UTF-8 would make dump throw by default; replace substitutes it in the stored
        // text.
        Prefs::SetString(kActivatedKey, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        Prefs::Save();
    }
    if (done) done(activated);
}

RemoteConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    EnsureLoaded();
    if (auto it = active_.find(key); it != active_.end()) return {it->second, RemoteConfigValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteConfigValueSource::Default};
    return {};
}

std::vector<std::string> RemoteConfigService::Keys() const {
    EnsureLoaded();
    // The map merges keys found in both sets and gives them back in sorted order.
    std::map<std::string, bool> all;
    for (auto& [k, v] : defaults_) all[k] = true;
    for (auto& [k, v] : active_) all[k] = true;
    std::vector<std::string> out;
    for (auto& [k, v] : all) out.push_back(k);
    return out;
}

}  // namespace engine
