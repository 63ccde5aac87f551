/*
 * Fetches the values with one GET and turns the response into a throttled, failed or successful
 * result. The callback given to the client holds copies of the address and done plus a weak
 * reference to alive_, not the backend itself, so it can tell when the backend is gone and drop
 * the answer.
 */
#include "platform/services/RemoteConfigHttpBackend.h"

#include "platform/core/Time.h"
#include "platform/services/HttpClient.h"
#include "platform/services/RemoteConfigJson.h"

namespace engine {
namespace {
int RetryAfterSeconds(const std::string& text, int fallback) {
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and stoi cannot
    // overflow.
    if (text.empty() || text.size() > 9) return fallback;
    for (char c : text)
        if (c < '0' || c > '9') return fallback;  // an HTTP date is not worth parsing here
    return std::stoi(text);
}
}  // namespace

RemoteConfigHttpBackend::RemoteConfigHttpBackend(std::string url, HttpClient* http) : url_(std::move(url)), http_(http) {}

RemoteConfigHttpBackend::~RemoteConfigHttpBackend() { *alive_ = false; }

RemoteConfigDependencyStatus RemoteConfigHttpBackend::CheckDependencies() {
    if (!http_ || http_->IsShutDown()) return RemoteConfigDependencyStatus::UnavailableMissing;
    return RemoteConfigDependencyStatus::Available;
}

void RemoteConfigHttpBackend::Fetch(std::function<void(RemoteConfigFetchResult)> done) {
    if (!http_ || http_->IsShutDown()) {
        done(RemoteConfigFetchResult::Failure("no HTTP client"));
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    std::string url = url_;
    http_->Get(url_, kTimeoutSeconds, [alive, url, done](const HttpResponse& response) {
        auto token = alive.lock();
        if (!token || !*token) return;
        // Tested before ok, so that a 429 is reported as throttled with an end time rather than as
        // a plain failure. A header of "120" ends the throttling two minutes from now.
        if (response.statusCode == 429) {
            int seconds = RetryAfterSeconds(response.Header("Retry-After"), kDefaultThrottleSeconds);
            done(RemoteConfigFetchResult::Throttled(Time::Now() + std::chrono::seconds(seconds)));
            return;
        }
        if (!response.ok) {
            // A time-out comes first, then the client's own error text, and the bare status code
            // when there is neither.
            std::string why = response.timedOut ? "timed out"
                              : !response.error.empty()
                                  ? response.error
                                  : "HTTP status " + std::to_string(response.statusCode);
            done(RemoteConfigFetchResult::Failure(url + ": " + why));
            return;
        }
        std::string error;
        auto values = RemoteConfigJson::Parse(response.body, &error);
        if (!values) {
            done(RemoteConfigFetchResult::Failure(url + ": " + error));
            return;
        }
        done(RemoteConfigFetchResult::Success(std::move(*values)));
    });
}

}  // namespace engine
