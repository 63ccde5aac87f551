#pragma once
// No remote configuration at all: the dependency check fails, so the game runs
// on its built-in defaults (and on values activated in earlier launches).
#include "platform/services/RemoteConfigBackend.h"

namespace engine {

class RemoteConfigUnavailableBackend : public RemoteConfigBackend {
public:
    RemoteConfigDependencyStatus CheckDependencies() override { return RemoteConfigDependencyStatus::UnavailableMissing; }
    void Fetch(std::function<void(RemoteConfigFetchResult)> done) override {
        done(RemoteConfigFetchResult::Failure("remote configuration is unavailable"));
    }
    std::string Describe() const override { return "none"; }
};

}  // namespace engine
