#pragma once
// Analytics of the browser build: events go in batches to a collector through
// the browser, with the same wire format and answers as the desktop's HTTP
// backend (POST {"events":[{"id","time","name","params"}...]}; 2xx
// acknowledges, 408/429/5xx and no answer retry with doubling back-off from
// 1 s to 60 s, 413 halves the batch, other 4xx drop the batch with a warning).
//
// The queue of events the collector has not acknowledged lives in the page's
// localStorage (one item, rewritten whole on every change), so a reload or a
// closed tab sends them on the next visit. localStorage holds a few megabytes
// at most: beyond maxQueuedEvents the oldest events are dropped. Timers are
// the browser's; nothing runs on a thread. While the browser says it has no
// network nothing is sent: the events wait, and go out when it comes back.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace engine {

class HttpClient;

class WebAnalyticsBackend : public AnalyticsService {
public:
    static constexpr const char* kQueueItem = "burl.analytics-queue";

    struct Options {
        std::string url;                 // the collector; http:// or https://
        int batchSize = 100;             // events per request at most
        double batchDelaySeconds = 0.5;  // to gather a batch before sending
        double minBackoffSeconds = 1.0;
        double maxBackoffSeconds = 60.0;
        double timeoutSeconds = 10.0;    // one request
        int maxQueuedEvents = 5000;
    };

    // http must outlive this backend.
    WebAnalyticsBackend(Options options, HttpClient* http);
    ~WebAnalyticsBackend() override;
    WebAnalyticsBackend(const WebAnalyticsBackend&) = delete;
    WebAnalyticsBackend& operator=(const WebAnalyticsBackend&) = delete;

    int QueuedCount() const { return static_cast<int>(queue_.size()); }
    long long AcknowledgedCount() const { return acknowledged_; }

    // Sends now whatever is queued, unless a request is on its way, collection is off or the
    // browser has no network (then the events wait in the queue for NetworkReturned).
    void Flush();
    // The browser has a network again: what waited goes out now, even inside a back-off
    // (the back-off goes on doubling if this try fails too).
    void NetworkReturned();

protected:
    void Deliver(const AnalyticsEvent& event) override;
    void OnCollectionSwitched(bool enabled) override;

private:
    struct Row {
        std::string id;
        std::string json;
    };
    void Store();
    void ScheduleFlush(double seconds);
    void OnAnswer(size_t count, long status, bool ok, bool transportError);

    Options options_;
    HttpClient* http_;
    std::vector<Row> queue_;
    std::shared_ptr<WebAnalyticsBackend*> self_;
    bool inFlight_ = false;
    bool timerSet_ = false;
    int batchLimit_;
    double backoff_ = 0.0;
    long long acknowledged_ = 0;
    bool warnedStore_ = false;
};

}  // namespace engine
