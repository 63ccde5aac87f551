#pragma once
// The remote-configuration service: defaults registered by the game, values
// fetched through a backend, and activation. Activated values are kept in the
// stored preferences, so what a launch activated is what the next launch
// starts from. Main thread only; every answer is delivered on the main thread,
// before the call returns when the answer is known at once.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/RemoteConfigBackend.h"
#include "platform/services/RemoteConfigValue.h"

namespace engine {

class RemoteConfigService {
public:
    explicit RemoteConfigService(std::unique_ptr<RemoteConfigBackend> backend);
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // Preference keys of the stored state.
    static constexpr const char* kActivatedKey = "RemoteConfig.Activated";  // JSON object key -> text
    static constexpr const char* kFetchTimeKey = "RemoteConfig.FetchTime";  // ms since the epoch

    void CheckAndFixDependencies(std::function<void(RemoteConfigDependencyStatus)> done);
    RemoteConfigDependencyStatus LastDependencyStatus() const { return dependencyStatus_; }

    // Replaces the defaults.
    void SetDefaults(std::vector<std::pair<std::string, std::string>> defaults, std::function<void()> done = {});

    // Fetches fresh values unless the last successful fetch is younger than
    // cacheExpirationSeconds (0 always fetches). While throttled, or while
    // another fetch runs, the fetch ends at once (throttled / pending).
    void Fetch(double cacheExpirationSeconds, std::function<void(RemoteConfigTaskOutcome)> done);
    bool IsFetching() const { return fetching_; }

    // Makes the last fetched values the active ones and stores them; done(true)
    // when there was something new to activate.
    void Activate(std::function<void(bool)> done = {});

    RemoteConfigInfo Info() const { return info_; }

    // Activated remote value, else the default, else empty text (Static).
    RemoteConfigValue GetValue(const std::string& key) const;
    // Every key with a default or an active value, sorted.
    std::vector<std::string> Keys() const;

    RemoteConfigBackend& backend() { return *backend_; }

private:
    void EnsureLoaded() const;
    void OnFetched(RemoteConfigFetchResult result, const std::function<void(RemoteConfigTaskOutcome)>& done);

    std::unique_ptr<RemoteConfigBackend> backend_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    RemoteConfigDependencyStatus dependencyStatus_ = RemoteConfigDependencyStatus::UnavailableOther;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    bool hasUnactivatedFetch_ = false;
    bool hasFetched_ = false;  // a fetch succeeded in this run
    bool fetching_ = false;
    std::chrono::system_clock::time_point throttledUntil_{};
    mutable RemoteConfigInfo info_;
    mutable bool loaded_ = false;
    mutable std::map<std::string, std::string> active_;
};

}  // namespace engine
