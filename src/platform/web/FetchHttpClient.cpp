// engine::HttpClient for the browser build: every request goes through the
// browser (emscripten's fetch, an XMLHttpRequest underneath), so the page's
// origin rules apply and nothing needs a thread. The browser calls back on the
// main thread between frames; the answer is still handed over through
// MainThread::Post, so callbacks run at the same point of the frame as on the
// desktop. Limits and refusals are the desktop client's.
#include "platform/services/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/services/HttpText.h"
#include "platform/core/MainThread.h"

namespace {
// Whether the browser says it has a network at all.
EM_JS(int, burl_fetch_online, (), { return navigator.onLine ? 1 : 0; });
}  // namespace

namespace engine {
namespace {

// "Name: value\r\n" lines as the browser gives them.
std::vector<HttpHeader> ParseHeaders(const std::string& text) {
    std::vector<HttpHeader> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        out.push_back({httptext::Trim(line.substr(0, colon)), httptext::Trim(line.substr(colon + 1))});
    }
    return out;
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        HttpRequest request;
        Callback onDone;
        std::shared_ptr<Impl*> owner;  // points at null once the client is shut down
        std::vector<std::string> headerText;
        std::vector<const char*> headerList;  // name, value, ..., null
        double started = 0.0;                 // ms, emscripten_get_now
    };

    std::shared_ptr<Impl*> self;
    bool stopping = false;
    int inFlight = 0;

    // Hands the answer to the main-thread queue; nothing runs once the client is gone.
    static void Deliver(const std::shared_ptr<Impl*>& owner, Callback onDone, HttpResponse response) {
        if (!*owner) return;
        (*owner)->inFlight = std::max(0, (*owner)->inFlight - 1);
        MainThread::Post([owner, cb = std::move(onDone), response = std::move(response)] {
            if (*owner && cb) cb(response);
        });
    }

    static void Finished(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        HttpResponse response;
        response.statusCode = fetch->status;
        if (fetch->status == 0) {
            const double elapsed = (emscripten_get_now() - t->started) / 1000.0;
            response.timedOut = elapsed + 0.05 >= t->request.timeoutSeconds;
            response.error = response.timedOut ? "timed out" : "no answer (network error or refused by the browser)";
        } else {
            const size_t headerLength = emscripten_fetch_get_response_headers_length(fetch);
            if (headerLength > kMaxHeaderBytes) {
                response.error = "answer headers too large";
            } else if (fetch->numBytes > kMaxBodyBytes) {
                response.error = "answer too large";
            } else {
                std::string headers(headerLength, '\0');
                if (headerLength > 0) {
                    emscripten_fetch_get_response_headers(fetch, headers.data(), headerLength);
                    headers.resize(std::strlen(headers.c_str()));
                }
                response.headers = ParseHeaders(headers);
                if (t->request.method != HttpMethod::Head && fetch->data && fetch->numBytes > 0)
                    response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            }
            response.ok = response.error.empty() && fetch->status >= 200 && fetch->status < 300;
        }
        if (!response.error.empty()) response.ok = false;
        emscripten_fetch_close(fetch);
        Deliver(t->owner, std::move(t->onDone), std::move(response));
        delete t;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { impl_->self = std::make_shared<Impl*>(impl_.get()); }

HttpClient::~HttpClient() { Shutdown(); }

void HttpClient::Shutdown() {
    if (impl_->stopping) return;
    impl_->stopping = true;
    // Requests still out finish in the browser; their answers find no client and are dropped.
    *impl_->self = nullptr;
    impl_->inFlight = 0;
}

bool HttpClient::IsShutDown() const { return impl_->stopping; }

int HttpClient::InFlightCount() const { return impl_->inFlight; }

void HttpClient::Send(HttpRequest request, Callback onDone) {
    const std::string refusal = httptext::RefusalOf(request);
    if (impl_->stopping) {
        Log::Warning("HttpClient: request after shutdown dropped: " + request.url);
        return;
    }
    ++impl_->inFlight;
    if (!refusal.empty()) {
        HttpResponse response;
        response.error = refusal;
        Impl::Deliver(impl_->self, std::move(onDone), std::move(response));
        return;
    }
    if (!burl_fetch_online()) {
        // A request the browser would only fail (and log as an error): answered as no answer at once.
        HttpResponse response;
        response.error = "the browser has no network";
        Impl::Deliver(impl_->self, std::move(onDone), std::move(response));
        return;
    }

    auto* t = new Impl::Transfer;
    t->request = std::move(request);
    t->onDone = std::move(onDone);
    t->owner = impl_->self;
    if (t->request.timeoutSeconds <= 0) t->request.timeoutSeconds = 30.0;
    for (const auto& h : t->request.headers) {
        t->headerText.push_back(h.name);
        t->headerText.push_back(h.value);
    }
    for (const auto& s : t->headerText) t->headerList.push_back(s.c_str());
    t->headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const char* method = t->request.method == HttpMethod::Head ? "HEAD"
                                                               : (t->request.method == HttpMethod::Post ? "POST" : "GET");
    std::strcpy(attr.requestMethod, method);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(t->request.timeoutSeconds * 1000.0);
    attr.requestHeaders = t->headerList.size() > 1 ? t->headerList.data() : nullptr;
    if (t->request.method == HttpMethod::Post) {
        attr.requestData = t->request.body.data();
        attr.requestDataSize = t->request.body.size();
    }
    attr.userData = t;
    attr.onsuccess = &Impl::Finished;
    attr.onerror = &Impl::Finished;
    t->started = emscripten_get_now();
    emscripten_fetch(&attr, t->request.url.c_str());
}

}  // namespace engine
