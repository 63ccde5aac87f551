#pragma once
// Sends events in batches to a collector over HTTP, keeping every event that
// the collector has not yet acknowledged in an on-disk queue
// (analytics-queue.db in the data folder).
//
// Delivery is at-least-once from here and exactly-once at the collector: each
// event gets an id when it is queued, the id travels with every retry, and the
// collector drops ids it has already stored. An event leaves the queue only
// after a 2xx answer for the batch that carried it, so a crash or kill -9 at
// any moment leaves it either still queued (and sent again on the next launch)
// or acknowledged.
//
// The queue is SQLite with a full sync on every commit. We weighed an
// append-only file with a separate "acknowledged up to" mark: cheaper per
// event, but a torn last line after a crash and compaction of the file are
// ours to get right, where SQLite already gives a commit that lands whole.
//
// Wire format: POST <url> with Content-Type application/json and the body
//   {"events":[{"id":"5f0c...","time":1767225600000,"name":"level_event","params":[...]}, ...]}
// (params as in the JSON-lines file). Answers: 2xx acknowledges the whole
// batch; 408, 429, 5xx and transport errors are retried with doubling back-off
// (1 s up to 60 s), and while a back-off runs no request at all goes out, so a
// failing collector sees at most one request per step. 413 halves the batch
// size and the smaller size stays: after each accepted batch it grows back by
// an eighth, staying under the refused size until 64 batches have gone
// through. A single event that is still too large, and any other 4xx, means
// the collector will never take that batch, which is dropped with a warning
// rather than blocking every later event.
//
// The queue file's own failures (see AnalyticsQueueStore) never lose events:
// they wait in memory for the run, and a batch the collector took is never
// sent again in the same run.
//
// While data collection is off nothing is queued (the service drops the event
// before it gets here) and nothing is sent, not even events queued earlier.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/services/AnalyticsService.h"
#include "platform/storage/AnalyticsQueueStore.h"

namespace engine {

class HttpClient;

class AnalyticsHttpBackend : public AnalyticsService {
public:
    static constexpr const char* kQueueFileName = "analytics-queue.db";

    struct Options {
        std::string url;                  // the collector; http:// or https://
        std::filesystem::path folder;     // where the queue file lives
        int batchSize = 100;              // events per request at most
        double batchDelaySeconds = 0.5;   // real time to gather a batch before sending
        double minBackoffSeconds = 1.0;
        double maxBackoffSeconds = 60.0;
        double timeoutSeconds = 10.0;     // one request
        int maxQueuedEvents = 50000;      // beyond this the oldest events are dropped
        // Where batch delays and back-off steps are timed; null = the system's steady clock.
        std::shared_ptr<const Clock> clock;
        const char* vfs = nullptr;        // SQLite VFS of the queue file; null = the default one
    };

    // http must outlive this backend.
    AnalyticsHttpBackend(Options options, HttpClient* http);
    ~AnalyticsHttpBackend() override;
    AnalyticsHttpBackend(const AnalyticsHttpBackend&) = delete;
    AnalyticsHttpBackend& operator=(const AnalyticsHttpBackend&) = delete;

    // False once the queue file has failed: events are then kept in memory for
    // this run only (and still sent).
    bool IsPersistent() const { return store_->IsPersistent(); }
    const std::filesystem::path& queuePath() const { return store_->path(); }
    const AnalyticsQueueStore& queue() const { return *store_; }

    int QueuedCount() const { return store_->Count(); }  // events not yet acknowledged
    bool IsSending() const { return inFlight_; }
    long long AcknowledgedCount() const { return acknowledged_; }  // this run
    long long DroppedByCollectorCount() const { return rejected_; }
    int FailedAttempts() const { return failures_; }  // since the last success
    double CurrentBackoffSeconds() const { return backoff_; }
    int BatchLimit() const { return batchLimit_; }  // events the next request carries at most
    long long RequestCount() const { return requests_; }  // this run

    // Sends now whatever is queued, unless a request is already on its way or
    // collection is off. Called by the backend itself; tools may call it too.
    void Flush();

    // Before the program ends: keeps sending until the queue is empty, a
    // request fails, or maxWaitSeconds of real time have passed, running the
    // main-thread queue meanwhile (call it on the main thread while the scene is
    // still there). Whatever is left stays queued for the next launch.
    void DeliverPending(double maxWaitSeconds);

    // The JSON object sent for one queued event.
    static std::string ToJson(const std::string& id, const AnalyticsEvent& event);

protected:
    void Deliver(const AnalyticsEvent& event) override;
    void OnCollectionSwitched(bool enabled) override;

private:
    using Row = AnalyticsQueueStore::Row;

    void TrimQueue();
    std::string NewEventId();
    double Now() const { return clock_->MonotonicSeconds(); }

    void OnAnswer(std::vector<Row> rows, long status, bool ok, bool transportError, const std::string& error);
    void ScheduleFlush(double seconds);
    void TimerLoop();

    Options options_;
    HttpClient* http_;
    std::shared_ptr<const Clock> clock_;
    std::unique_ptr<AnalyticsQueueStore> store_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    bool inFlight_ = false;
    int batchLimit_;
    int refusedSize_ = 0;  // the last batch size answered 413 (0: none this run)
    int acceptedSinceRefusal_ = 0;
    static constexpr int kRetryRefusedSizeAfter = 64;
    double backoff_ = 0.0;
    double nextAttemptAt_ = 0.0;  // on clock_: no request before this while backing off
    int failures_ = 0;
    long long requests_ = 0;
    long long acknowledged_ = 0;
    long long rejected_ = 0;
    std::uint64_t idState_[2] = {0, 0};

    // A small timer thread: it only wakes the main thread (MainThread::Post)
    // when a batch delay or back-off has run out on clock_ (looked at every few
    // milliseconds when the clock is not the system's).
    std::thread timer_;
    std::mutex timerMutex_;
    std::condition_variable timerCv_;
    std::optional<double> due_;  // on clock_
    bool pollClock_ = false;
    bool stopTimer_ = false;
};

}  // namespace engine
