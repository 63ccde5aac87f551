/*
 * Counts each fetch, then answers it at once from autoAnswer or queues its callback for Answer to
 * serve in order.
 */
#include "platform/services/RemoteConfigScriptedBackend.h"

namespace engine {

void RemoteConfigScriptedBackend::Fetch(std::function<void(RemoteConfigFetchResult)> done) {
    ++fetchCount;
    if (autoAnswer) {
        done(*autoAnswer);
        return;
    }
    waiting_.push_back(std::move(done));
}

bool RemoteConfigScriptedBackend::Answer(RemoteConfigFetchResult result) {
    if (waiting_.empty()) return false;
    auto done = std::move(waiting_.front());
    // Removed before the call, so the queue is already up to date if done starts a new Fetch.
    waiting_.pop_front();
    done(std::move(result));
    return true;
}

}  // namespace engine
