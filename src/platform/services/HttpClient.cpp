/*
 * Runs HTTP exchanges on one worker thread and hands the answers to the main thread. Send queues a
 * request under the mutex and starts or wakes the worker; Run takes the queue, starts each
 * transfer, drives them all together and passes finished ones to Finish, which releases the curl
 * handle and delivers the answer. The mutex guards the queue, the stop flag and the publishing of
 * the curl pointers, while active transfers belong to the worker alone. Shutdown sets the stop
 * flag, joins the worker and only then frees the multi handle.
 */
#include "platform/services/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <deque>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/CurlLibrary.h"
#include "platform/services/HttpText.h"

#ifndef BURL_VERSION
// Has to be a string literal, because it is joined to "burl/" at compile time for the user agent.
#define BURL_VERSION "dev"
#endif

namespace engine {

struct HttpClient::Impl {
    // One request from Send to Deliver. Curl keeps raw pointers into it (the body, the error
    // buffer, the object itself), so it stays on the heap at a fixed address, and only the
    // unique_ptr moves between queue and active.
    struct Transfer {
        HttpRequest request;
        Callback onDone;
        HttpResponse response;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        // This flag and the next record why a callback aborted, since curl itself reports only a
        // general write error.
        bool tooLarge = false;
        bool tooManyHeaders = false;
        size_t headerBytes = 0;
    };

    std::string libraryName;
    // Shared with every posted answer, so an answer that drains after the client is destroyed can
    // still read it and skip its callback.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    mutable std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> queue;  // guarded by mutex
    bool stopping = false;                        // guarded by mutex
    // Set once by the worker when curl could not be loaded: later requests fail
    // at once with this text.
    std::string unavailable;                      // guarded by mutex
    // Atomic because InFlightCount reads it without the mutex.
    std::atomic<int> inFlight{0};
    // Both set by the worker once curl is loaded, under mutex; null before.
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::thread worker;                           // started by the first request

    // Worker-thread only.
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    void Deliver(std::unique_ptr<Transfer> t) {
        // Counted out before the hand-over: once the answer can run on the main
        // thread, nobody may still see it as in flight.
        inFlight.fetch_sub(1);
        MainThread::Post([alive = alive, cb = std::move(t->onDone), response = std::move(t->response)] {
            if (alive->load() && cb) cb(response);
        });
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // Checked before appending, so a body of exactly 16,777,216 bytes passes and one byte more
        // aborts. Returning fewer bytes than were offered is how a curl callback stops a transfer.
        if (t->response.body.size() + n > kMaxBodyBytes) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->response.body.append(data, n);
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // Headers of every answer on the way (redirects included) count together.
        t->headerBytes += n;
        if (t->headerBytes > kMaxHeaderBytes) {
            t->tooManyHeaders = true;
            return 0;  // aborts the transfer
        }
        std::string line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new answer (after a redirect or "100 Continue")
            return n;
        }
        auto colon = line.find(':');
        if (colon != std::string::npos)
            t->response.headers.push_back(
                {httptext::Trim(line.substr(0, colon)), httptext::Trim(line.substr(colon + 1))});
        return n;
    }

    // Sets up one transfer and adds it to the multi handle. On false the caller must still call
    // Release, since the easy handle and header list may already exist.
    bool Start(Transfer& t) {
        t.easy = curl->easy_init();
        if (!t.easy) return false;
        const HttpRequest& r = t.request;
        CURL* e = t.easy;
        curl->easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // The scheme test in Send sees only the first address; these two options hold curl to http
        // and https on redirects as well.
        curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for time-outs, which would not suit a process with several
        // threads.
        curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Loopback never goes through a proxy set in the environment.
        curl->easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // NaN, infinity, zero and negative values become 30 seconds. Rounding up keeps short
        // limits above zero, which curl would read as no limit: 0.0004 s gives 1 ms and 1.5 s
        // gives 1500 ms.
        double seconds = (std::isfinite(r.timeoutSeconds) && r.timeoutSeconds > 0) ? r.timeoutSeconds : 30.0;
        long ms = std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
        curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
        curl->easy_setopt(e, CURLOPT_USERAGENT, "burl/" BURL_VERSION);
        curl->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl->easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl->easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl->easy_setopt(e, CURLOPT_PRIVATE, &t);
        switch (r.method) {
            case HttpMethod::Get: curl->easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
            case HttpMethod::Head: curl->easy_setopt(e, CURLOPT_NOBODY, 1L); break;
            case HttpMethod::Post:
                curl->easy_setopt(e, CURLOPT_POST, 1L);
                // An explicit size lets the body contain zero bytes. Curl does not copy the body,
                // which therefore stays in the Transfer until Release.
                curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
                curl->easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
                // No waiting for "100 Continue" before sending a larger body.
                t.headerList = curl->slist_append(t.headerList, "Expect:");
                break;
        }
        for (auto& h : r.headers)
            t.headerList = curl->slist_append(t.headerList, (h.name + ": " + h.value).c_str());
        if (t.headerList) curl->easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        return curl->multi_add_handle(multi, e) == CURLM_OK;
    }

    // Also cleans up after a failed Start, so either pointer may be null. The handle leaves the
    // multi handle before it is destroyed, and the header list goes last because the handle refers
    // to it.
    void Release(Transfer& t) {
        if (t.easy) {
            curl->multi_remove_handle(multi, t.easy);
            curl->easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        curl->slist_free_all(t.headerList);
        t.headerList = nullptr;
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        active.erase(it);
        HttpResponse& resp = t->response;
        // CURLE_OK means that an answer arrived, whatever its status: a 404 gives ok = false,
        // statusCode = 404, its body and no error text.
        if (result == CURLE_OK) {
            long status = 0;
            curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            resp.statusCode = status;
            resp.ok = status >= 200 && status < 300;
        } else {
            resp.ok = false;
            resp.statusCode = 0;
            resp.timedOut = result == CURLE_OPERATION_TIMEDOUT;
            // The size flags come first so the caller sees the real reason; otherwise curl's
            // detailed message is used, or its general one if the buffer is empty.
            if (t->tooLarge)
                resp.error = fmt::format("answer larger than {} bytes", kMaxBodyBytes);
            else if (t->tooManyHeaders)
                resp.error = fmt::format("answer headers larger than {} bytes", kMaxHeaderBytes);
            else
                resp.error = t->errorBuffer[0] ? t->errorBuffer : curl->easy_strerror(result);
            // Drops a partial body so that it cannot be taken for a whole answer.
            resp.body.clear();
        }
        // Has to follow easy_getinfo and the error text above, because it destroys the handle.
        Release(*t);
        Deliver(std::move(t));
    }

    // Fails every queued request with the reason curl is unavailable; later ones
    // fail in Send. Called with mutex held.
    void FailQueued(const std::string& why) {
        // Set under the same mutex that Send holds, so a request is either in the queue now or
        // sees this text; none is left waiting.
        unavailable = why;
        for (auto& t : queue) {
            t->response.error = why;
            Deliver(std::move(t));
        }
        queue.clear();
    }

    void Run() {
        // Opening the library takes a few milliseconds (it relocates some thirty
        // others): done here, so the main thread never waits for it.
        const CurlLibrary& library = CurlLibrary::Get(libraryName);
        {
            std::lock_guard lock(mutex);
            // A shutdown during loading ends here, before a multi handle exists.
            if (stopping) return;
            if (!library.Loaded()) {
                FailQueued(library.Error());
                return;
            }
            multi = library.multi_init();
            if (!multi) {
                FailQueued("could not start " + library.Name());
                return;
            }
            curl = &library;
        }
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            {
                // Held only for the swap, so Send on the main thread does not wait for network
                // work.
                std::lock_guard lock(mutex);
                if (stopping) break;
                incoming.swap(queue);
            }
            for (auto& t : incoming) {
                if (!Start(*t)) {
                    t->response.error = "could not start the request";
                    Release(*t);
                    Deliver(std::move(t));
                    continue;
                }
                CURL* easy = t->easy;
                active[easy] = std::move(t);
            }
            int running = 0;
            curl->multi_perform(multi, &running);
            int left = 0;
            // Finish removes the handle, which invalidates msg; both of its fields are read before
            // the call, and msg is not used afterwards.
            while (CURLMsg* msg = curl->multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
            // Wakes early for socket activity, curl's own timers or a new request.
            curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by a shutdown are released without Deliver, so their callbacks never
        // run. Their handles must be gone before Shutdown cleans up the multi handle.
        for (auto& [easy, t] : active) Release(*t);
        active.clear();
    }
};

HttpClient::HttpClient() : HttpClient(CurlLibrary::kDefaultName) {}

// Only stores the name; nothing is loaded until a request starts the worker.
HttpClient::HttpClient(std::string curlLibrary) : impl_(std::make_unique<Impl>()) {
    impl_->libraryName = std::move(curlLibrary);
}

HttpClient::~HttpClient() { Shutdown(); }

// Can be called again: once stopped and joined, a further call returns early, which is what the
// destructor relies on after an explicit Shutdown.
void HttpClient::Shutdown() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping && !impl_->worker.joinable()) return;
        impl_->stopping = true;
        // Silences answers already posted but not yet drained.
        impl_->alive->store(false);
        if (impl_->multi) impl_->curl->multi_wakeup(impl_->multi);
    }
    // Joined outside the lock, because the worker takes the mutex on every pass and would
    // otherwise never reach its exit. After the join the remaining state has no other user.
    if (impl_->worker.joinable()) impl_->worker.join();
    impl_->queue.clear();
    // Dropped requests never pass through Deliver, so their count is cleared here.
    impl_->inFlight.store(0);
    if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
    impl_->multi = nullptr;
}

bool HttpClient::IsShutDown() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->stopping;
}

int HttpClient::InFlightCount() const { return impl_->inFlight.load(); }

void HttpClient::Send(HttpRequest request, Callback onDone) {
    auto t = std::make_unique<Impl::Transfer>();
    // Worked out before the request is moved from.
    const std::string refusal = httptext::RefusalOf(request);
    t->request = std::move(request);
    t->onDone = std::move(onDone);

    std::lock_guard lock(impl_->mutex);
    // After shutdown the request is dropped and onDone never runs, not even with an error.
    if (impl_->stopping) {
        Log::Warning("HttpClient: request after shutdown dropped: " + t->request.url);
        return;
    }
    // Counted in before any Deliver, which counts out again, so refused requests balance too.
    impl_->inFlight.fetch_add(1);
    if (!refusal.empty() || !impl_->unavailable.empty()) {
        t->response.error = refusal.empty() ? impl_->unavailable : refusal;
        impl_->Deliver(std::move(t));
        return;
    }
    impl_->queue.push_back(std::move(t));
    // A worker that has ended stays joinable until Shutdown, so a second one is never started. If
    // multi is still null the worker is loading curl and finds the request on its first pass;
    // otherwise the wake-up cuts its poll short.
    if (!impl_->worker.joinable())
        impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
    else if (impl_->multi)
        impl_->curl->multi_wakeup(impl_->multi);
}

}  // namespace engine
