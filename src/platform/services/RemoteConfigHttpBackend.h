#pragma once
// Remote values from an HTTP server: a GET that answers one JSON object of
// key -> value, with a 5-second time-out, run on the HTTP client's worker
// thread and answered on the main thread. A 429 answer throttles further
// fetches for its Retry-After seconds (60 when it names none).
#include <memory>
#include <string>

#include "platform/services/RemoteConfigBackend.h"

namespace engine {

class HttpClient;

class RemoteConfigHttpBackend : public RemoteConfigBackend {
public:
    static constexpr double kTimeoutSeconds = 5.0;
    static constexpr int kDefaultThrottleSeconds = 60;

    // The client must outlive the backend (or be shut down first).
    RemoteConfigHttpBackend(std::string url, HttpClient* http);
    ~RemoteConfigHttpBackend() override;

    RemoteConfigDependencyStatus CheckDependencies() override;
    void Fetch(std::function<void(RemoteConfigFetchResult)> done) override;
    std::string Describe() const override { return "url " + url_; }

private:
    std::string url_;
    HttpClient* http_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
