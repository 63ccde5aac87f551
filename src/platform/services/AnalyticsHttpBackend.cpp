#include "platform/services/AnalyticsHttpBackend.h"

#include <algorithm>
#include <fmt/format.h>
#include <random>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/HttpClient.h"

namespace engine {
namespace {

// Collector addresses may carry a key in their query; the log shows only where they go.
std::string Where(const std::string& url) {
    // Cuts at the first query or fragment mark, so "host/in?k=1" is logged as "host/in?...".
    auto q = url.find_first_of("?#");
    return q == std::string::npos ? url : url.substr(0, q) + "?...";
}

}  // namespace

AnalyticsHttpBackend::AnalyticsHttpBackend(Options options, HttpClient* http)
    : options_(std::move(options)), http_(http) {
    options_.batchSize = std::max(1, options_.batchSize);
    options_.minBackoffSeconds = std::max(0.01, options_.minBackoffSeconds);
    options_.maxBackoffSeconds = std::max(options_.minBackoffSeconds, options_.maxBackoffSeconds);
    batchLimit_ = options_.batchSize;
    clock_ = options_.clock;
    pollClock_ = clock_ != nullptr;
    if (!clock_) clock_ = std::make_shared<SystemClock>();

    std::random_device rd;
    for (auto& s : idState_) s = (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ reinterpret_cast<std::uintptr_t>(this);

    AnalyticsQueueStore::Options q;
    q.path = options_.folder / kQueueFileName;
    q.vfs = options_.vfs;
    store_ = std::make_unique<AnalyticsQueueStore>(q);
    timer_ = std::thread([this] { TimerLoop(); });
    int waiting = QueuedCount();
    if (waiting > 0) {
        Log::Info(fmt::format("Analytics: {} events from earlier runs wait for {}", waiting, Where(options_.url)));
        ScheduleFlush(0.0);
    }
}

AnalyticsHttpBackend::~AnalyticsHttpBackend() {
    *alive_ = false;
    {
        std::lock_guard lock(timerMutex_);
        stopTimer_ = true;
    }
    timerCv_.notify_all();
    if (timer_.joinable()) timer_.join();
}

std::string AnalyticsHttpBackend::NewEventId() {
    // xorshift128+ seeded from the device's entropy: 128 random bits per event,
    // so two installs (or two runs) never hand the collector the same id.
    static const char* hex = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int half = 0; half < 2; ++half) {
        std::uint64_t s1 = idState_[0];
        const std::uint64_t s0 = idState_[1];
        idState_[0] = s0;
        s1 ^= s1 << 23;
        idState_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
        std::uint64_t v = idState_[1] + s0;
        // Writes the lowest four bits first: a value of 0x2F gives "f2" and then fourteen zeros.
        // Two halves of 16 digits make the 32 characters.
        for (int i = 0; i < 16; ++i, v >>= 4) id.push_back(hex[v & 15]);
    }
    return id;
}

std::string AnalyticsHttpBackend::ToJson(const std::string& id, const AnalyticsEvent& event) {
    return event.ToJson(id);
}

void AnalyticsHttpBackend::TrimQueue() {
    int over = QueuedCount() - options_.maxQueuedEvents;
    if (over <= 0) return;
    store_->DropOldest(over);
    Log::Warning(fmt::format("Analytics: the event queue is full; the {} oldest events were dropped", over));
}

void AnalyticsHttpBackend::Deliver(const AnalyticsEvent& event) {
    std::string id = NewEventId();
    store_->Add(id, ToJson(id, event));
    TrimQueue();
    if (inFlight_ || backoff_ > 0.0) return;  // the answer (or the back-off) sends it
    if (QueuedCount() >= batchLimit_)
        Flush();
    else
        ScheduleFlush(options_.batchDelaySeconds);
}

void AnalyticsHttpBackend::OnCollectionSwitched(bool enabled) {
    // Sending stops in Flush while collection is off; a wake-up that came meanwhile
    // did nothing, so what waits is sent again from here (after the usual gathering
    // delay, or the back-off when the collector was failing).
    if (enabled && QueuedCount() > 0) ScheduleFlush(backoff_ > 0.0 ? backoff_ : options_.batchDelaySeconds);
}

void AnalyticsHttpBackend::Flush() {
    if (inFlight_ || !http_ || !IsAnalyticsCollectionEnabled()) return;
    if (backoff_ > 0.0 && Now() < nextAttemptAt_) {
        // One request per back-off step, whoever asks.
        ScheduleFlush(nextAttemptAt_ - Now());
        return;
    }
    std::vector<Row> rows = store_->Peek(batchLimit_);
    if (rows.empty()) return;
    std::string body = "{\"events\":[";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) body.push_back(',');
        body += rows[i].json;
    }
    body += "]}";
    inFlight_ = true;
    ++requests_;
    http_->Post(options_.url, std::move(body), {{"Content-Type", "application/json"}}, options_.timeoutSeconds,
                [this, alive = alive_, rows = std::move(rows)](const HttpResponse& r) mutable {
                    if (!*alive) return;
                    OnAnswer(std::move(rows), r.statusCode, r.ok, r.statusCode == 0, r.error);
                });
}

void AnalyticsHttpBackend::OnAnswer(std::vector<Row> rows, long status, bool ok, bool transportError,
                                    const std::string& error) {
    inFlight_ = false;
    if (ok) {
        // The store forgets them even when its file fails meanwhile (memory takes over without them).
        store_->Remove(rows);
        acknowledged_ += static_cast<long long>(rows.size());
        if (failures_ > 0) Log::Info("Analytics: the collector answers again; sending the queued events");
        failures_ = 0;
        backoff_ = 0.0;
        // After a 413 the size grows back by an eighth per full batch, staying
        // under the size that was refused; that size is tried again only after
        // a long run of accepted batches (the collector's limit may have moved).
        if (static_cast<int>(rows.size()) >= batchLimit_ && batchLimit_ < options_.batchSize) {
            int grown = batchLimit_ + std::max(1, batchLimit_ / 8);
            if (refusedSize_ > 0 && ++acceptedSinceRefusal_ < kRetryRefusedSizeAfter)
                grown = std::min(grown, refusedSize_ - 1);
            else
                refusedSize_ = 0;
            batchLimit_ = std::clamp(grown, batchLimit_, options_.batchSize);
        }
        if (QueuedCount() > 0) Flush();
        return;
    }
    if (status == 413 && rows.size() > 1) {
        refusedSize_ = static_cast<int>(rows.size());
        acceptedSinceRefusal_ = 0;
        batchLimit_ = std::max(1, refusedSize_ / 2);
        Flush();
        return;
    }
    bool retry = transportError || status == 408 || status == 429 || status >= 500 || status < 400;
    if (!retry) {
        store_->Remove(rows);
        rejected_ += static_cast<long long>(rows.size());
        Log::Warning(fmt::format("Analytics: the collector refused {} events (HTTP {}); they are dropped",
                                 rows.size(), status));
        if (QueuedCount() > 0) Flush();
        return;
    }
    ++failures_;
    backoff_ = backoff_ <= 0.0 ? options_.minBackoffSeconds : std::min(backoff_ * 2.0, options_.maxBackoffSeconds);
    nextAttemptAt_ = Now() + backoff_;
    // One line when the collector goes away, not one per retry.
    if (failures_ == 1) {
        std::string why = transportError ? error : fmt::format("HTTP {}", status);
        Log::Warning(fmt::format("Analytics: could not reach {} ({}); {} events stay queued and are retried",
                                 Where(options_.url), why, QueuedCount()));
    }
    ScheduleFlush(backoff_);
}

void AnalyticsHttpBackend::ScheduleFlush(double seconds) {
    double when = Now() + std::max(0.0, seconds);
    {
        std::lock_guard lock(timerMutex_);
        if (due_ && *due_ <= when) return;  // an earlier wake-up is already set
        due_ = when;
    }
    timerCv_.notify_all();
}

void AnalyticsHttpBackend::TimerLoop() {
    std::unique_lock lock(timerMutex_);
    while (!stopTimer_) {
        if (!due_) {
            timerCv_.wait(lock);
            continue;
        }
        double left = *due_ - Now();
        if (left > 0.0) {
            // A clock of the caller's may jump at any moment: look again soon.
            double wait = pollClock_ ? std::min(left, 0.005) : left;
            timerCv_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        due_.reset();
        MainThread::Post([this, alive = alive_] {
            if (*alive) Flush();
        });
    }
}

void AnalyticsHttpBackend::DeliverPending(double maxWaitSeconds) {
    auto end = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(maxWaitSeconds));
    if (!IsAnalyticsCollectionEnabled() || !http_) return;
    int failuresAtStart = failures_;
    Flush();
    while (std::chrono::steady_clock::now() < end) {
        MainThread::Drain();
        if (!inFlight_) {
            // A collector that is being backed off from gets no extra try at exit.
            if (QueuedCount() == 0 || failures_ > failuresAtStart || (backoff_ > 0.0 && Now() < nextAttemptAt_)) break;
            Flush();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    MainThread::Drain();
    int left = QueuedCount();
    if (left > 0) Log::Info(fmt::format("Analytics: {} events stay queued for the next launch", left));
}

}  // namespace engine
