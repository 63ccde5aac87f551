#pragma once
// A backend under a test's control: the dependency status to report, and
// fetches that wait until the test answers them (or are answered at once
// with a prepared result).
#include <deque>
#include <functional>
#include <optional>

#include "platform/services/RemoteConfigBackend.h"

namespace engine {

class RemoteConfigScriptedBackend : public RemoteConfigBackend {
public:
    RemoteConfigDependencyStatus dependencyStatus = RemoteConfigDependencyStatus::Available;
    // When set, every fetch is answered with it at once; otherwise fetches wait for Answer().
    std::optional<RemoteConfigFetchResult> autoAnswer;

    RemoteConfigDependencyStatus CheckDependencies() override {
        ++checkCount;
        return dependencyStatus;
    }
    void Fetch(std::function<void(RemoteConfigFetchResult)> done) override;
    std::string Describe() const override { return "scripted"; }

    // Fetches waiting for an answer.
    int PendingFetches() const { return static_cast<int>(waiting_.size()); }
    // Answers the oldest waiting fetch; false when none waits.
    bool Answer(RemoteConfigFetchResult result);

    int checkCount = 0;
    int fetchCount = 0;

private:
    std::deque<std::function<void(RemoteConfigFetchResult)>> waiting_;
};

}  // namespace engine
