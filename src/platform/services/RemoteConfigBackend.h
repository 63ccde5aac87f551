#pragma once
// Where remote values come from (a local file, an HTTP server, nothing).
// The service keeps defaults, activation, persistence and throttling; a
// backend only answers "is it usable" and "what are the values now".
#include <functional>
#include <string>

#include "platform/services/RemoteConfigTypes.h"

namespace engine {

class RemoteConfigBackend {
public:
    virtual ~RemoteConfigBackend() = default;

    virtual RemoteConfigDependencyStatus CheckDependencies() = 0;
    // Calls done exactly once, on the main thread: at once, or from a later
    // frame through MainThread::Post. Never called after the backend is gone.
    virtual void Fetch(std::function<void(RemoteConfigFetchResult)> done) = 0;
    // Short text for log lines ("file content/remote_config.json").
    virtual std::string Describe() const = 0;
};

}  // namespace engine
