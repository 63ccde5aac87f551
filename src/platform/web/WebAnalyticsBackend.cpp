/*
 * Queues analytics events as ready JSON text, mirrors the queue into the browser's storage and
 * posts it in batches from the front. Deliver adds a row and either sends or sets a timer; Flush
 * sends one batch at a time; OnAnswer removes the rows or arranges another try, and sends the next
 * batch while rows remain. Timers and requests reach the backend only through the shared cell
 * self_, which the destructor empties, so a late callback finds null and does nothing.
 */
#include "platform/web/WebAnalyticsBackend.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/HttpClient.h"
#include "platform/web/BrowserStorage.h"

namespace engine {
namespace {

// 128 random bits from the browser's generator, as 32 hex digits.
EM_JS(void, burl_random_id, (char* out), {
    var b = new Uint8Array(16);
    crypto.getRandomValues(b);
    var s = "";
    for (var i = 0; i < 16; ++i) s += (b[i] < 16 ? "0" : "") + b[i].toString(16);
    stringToUTF8(s, out, 33);
});

EM_JS(int, burl_analytics_online, (), { return navigator.onLine ? 1 : 0; });

// The buffer takes the 32 hex digits and the closing zero, the 33 bytes the script is told it may
// write.
std::string NewEventId() {
    char id[33] = {};
    burl_random_id(id);
    return id;
}

}  // namespace

// batchLimit_ reads the member options_, so options_ has to stay declared before it in the class.
// The limit is at least 1 even for a batch size of 0, otherwise Flush would send empty batches.
WebAnalyticsBackend::WebAnalyticsBackend(Options options, HttpClient* http)
    : options_(std::move(options)), http_(http), self_(std::make_shared<WebAnalyticsBackend*>(this)),
      batchLimit_(std::max(1, options_.batchSize)) {
    // What the last visit left unsent.
    if (auto text = BrowserStorage::Get(kQueueItem)) {
        std::string error;
        auto doc = InputLimits::ParseJson(*text, JsonLimits{4u << 20, 16}, &error);
        if (doc && doc->is_array()) {
            // Rows without a text id are skipped; the others keep their stored id, so an event
            // sent again after a reload carries the same one.
            for (const auto& e : *doc)
                if (e.is_object() && e.contains("id") && e["id"].is_string()) queue_.push_back({e["id"], e.dump()});
        } else {
            Log::Warning("Analytics: the stored queue was unreadable (" + (doc ? std::string("not a list") : error) +
                         "); starting a new one");
            BrowserStorage::Remove(kQueueItem);
        }
    }
    if (!queue_.empty()) ScheduleFlush(options_.batchDelaySeconds);
}

WebAnalyticsBackend::~WebAnalyticsBackend() { *self_ = nullptr; }

// Has to follow each change of queue_, or a reload would bring back rows already acknowledged or
// lose new ones. An empty queue removes the item instead of storing "[]".
void WebAnalyticsBackend::Store() {
    std::string text = "[";
    for (size_t i = 0; i < queue_.size(); ++i) {
        if (i) text += ',';
        text += queue_[i].json;
    }
    text += ']';
    if (queue_.empty()) {
        BrowserStorage::Remove(kQueueItem);
    } else if (!BrowserStorage::Set(kQueueItem, text) && !warnedStore_) {
        warnedStore_ = true;
        Log::Warning("Analytics: the browser's storage refused the queue; unsent events last only this visit");
    }
}

void WebAnalyticsBackend::Deliver(const AnalyticsEvent& event) {
    std::string id = NewEventId();
    queue_.push_back({id, event.ToJson(id)});
    if (static_cast<int>(queue_.size()) > options_.maxQueuedEvents) {
        const size_t drop = queue_.size() - static_cast<size_t>(options_.maxQueuedEvents);
        // A batch on its way holds the front rows: drop only after them.
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(drop));
        Log::Warning("Analytics: the queue is full; dropped the " + std::to_string(drop) + " oldest event(s)");
    }
    Store();
    // With a request out, OnAnswer carries on with the queue; during a back-off its timer does.
    // Otherwise a full batch goes at once: with a limit of 100, the 99th event only sets the timer
    // and the 100th sends.
    if (inFlight_ || backoff_ > 0.0) return;
    if (QueuedCount() >= batchLimit_)
        Flush();
    else
        ScheduleFlush(options_.batchDelaySeconds);
}

void WebAnalyticsBackend::ScheduleFlush(double seconds) {
    if (timerSet_) return;
    timerSet_ = true;
    // The timer takes one plain pointer, so it gets a heap copy of the shared pointer, which the
    // callback takes over and frees. The copy keeps the cell alive, not the backend.
    auto* handle = new std::shared_ptr<WebAnalyticsBackend*>(self_);
    emscripten_set_timeout(
        [](void* user) {
            std::unique_ptr<std::shared_ptr<WebAnalyticsBackend*>> owner(
                static_cast<std::shared_ptr<WebAnalyticsBackend*>*>(user));
            // Run at the main-thread step of the next frame, like every outside answer.
            MainThread::Post([owner = *owner] {
                if (WebAnalyticsBackend* self = *owner) {
                    // Cleared before Flush so that a new timer can be set from here on.
                    self->timerSet_ = false;
                    self->Flush();
                }
            });
        },
        seconds * 1000.0, handle);
}

void WebAnalyticsBackend::OnCollectionSwitched(bool enabled) {
    // What waited while collection was off goes out again.
    if (enabled && !queue_.empty()) ScheduleFlush(backoff_ > 0.0 ? backoff_ : options_.batchDelaySeconds);
}

void WebAnalyticsBackend::Flush() {
    // Returning here sets no new timer. The rows stay queued until an answer, a new event,
    // collection being switched on or NetworkReturned starts sending again.
    if (inFlight_ || queue_.empty() || !IsAnalyticsCollectionEnabled() || !burl_analytics_online()) return;
    // The rows stay in the queue until they are answered for. With 250 queued and a limit of 100,
    // the batches are 100, 100 and 50.
    const size_t count = std::min(queue_.size(), static_cast<size_t>(batchLimit_));
    std::string body = "{\"events\":[";
    for (size_t i = 0; i < count; ++i) {
        if (i) body += ',';
        body += queue_[i].json;
    }
    body += "]}";
    inFlight_ = true;
    std::weak_ptr<WebAnalyticsBackend*> weak = self_;
    http_->Post(options_.url, std::move(body), {{"Content-Type", "application/json"}}, options_.timeoutSeconds,
                [weak, count](const HttpResponse& r) {
                    auto owner = weak.lock();
                    // Both checks count: the cell may be gone, or still be held by a pending timer
                    // with null inside.
                    if (!owner || !*owner) return;
                    (*owner)->OnAnswer(count, r.statusCode, r.ok, r.statusCode == 0);
                });
}

void WebAnalyticsBackend::NetworkReturned() { Flush(); }

void WebAnalyticsBackend::OnAnswer(size_t count, long status, bool ok, bool transportError) {
    inFlight_ = false;
    count = std::min(count, queue_.size());
    const bool retry = transportError || status == 408 || status == 429 || status >= 500;
    if (ok) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
        acknowledged_ += static_cast<long long>(count);
        backoff_ = 0.0;
        batchLimit_ = std::max(1, options_.batchSize);
        Store();
        if (!queue_.empty()) Flush();
        return;
    }
    // Too large a body: try again at once with half the rows, 100, 50, 25, 12, 6, 3, 1. The
    // smaller limit holds until a batch is accepted. A single row that is still too large falls
    // through to the back-off below.
    if (status == 413 && batchLimit_ > 1) {
        batchLimit_ = std::max(1, batchLimit_ / 2);
        Flush();
        return;
    }
    if (retry || status == 413) {
        // With the default options the waits run 1, 2, 4, 8, 16, 32 and then 60 seconds; an
        // accepted batch sets them back to 0.
        backoff_ = backoff_ <= 0.0 ? options_.minBackoffSeconds : std::min(backoff_ * 2.0, options_.maxBackoffSeconds);
        Log::Warning("Analytics: the collector did not take the batch (" +
                     (transportError ? std::string("no answer") : "status " + std::to_string(status)) +
                     "); trying again in " + std::to_string(static_cast<int>(backoff_)) + " s");
        // ScheduleFlush ignores a call while this is set, so it is cleared for the back-off's own
        // timer to be made.
        timerSet_ = false;
        ScheduleFlush(backoff_);
        return;
    }
    Log::Warning("Analytics: the collector refused a batch of " + std::to_string(count) + " event(s) (status " +
                 std::to_string(status) + "); dropped");
    // Kept at the front, a refused batch would hold up the rows behind it, since Flush starts
    // there each time.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
    Store();
    if (!queue_.empty()) Flush();
}

}  // namespace engine
