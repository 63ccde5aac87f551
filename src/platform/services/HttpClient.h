#pragma once
// HTTP requests off the main thread. One worker thread drives every transfer
// (curl's multi interface, so slow requests do not hold up quick ones); each
// answer is handed back through MainThread::Post and its callback runs on the
// main thread. Only http:// and https:// addresses are fetched (redirects
// included); anything else is answered at once with an error, also through the
// main thread.
//
// libcurl is opened, and the worker started, by the first request that needs
// them (CurlLibrary); a client that never fetches anything costs nothing. If the
// library cannot be loaded, every request fails as if no server answered.
//
// Shutdown() (or destruction) stops the worker and joins it. Requests still
// queued or in flight are dropped, and no callback runs after Shutdown, even
// for answers already waiting in the main-thread queue.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Head, Post };

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;                  // http:// or https:// only
    std::vector<HttpHeader> headers;  // no CR or LF inside (refused otherwise)
    std::string body;                 // sent with Post
    double timeoutSeconds = 30.0;     // whole exchange, connecting included; <= 0 means 30
};

struct HttpResponse {
    bool ok = false;                  // an answer arrived and its status is 2xx
    long statusCode = 0;              // 0 when no answer arrived
    std::string body;                 // empty for Head
    std::vector<HttpHeader> headers;  // of the final answer, in arrival order
    std::string error;                // why the exchange failed; empty when an answer arrived
    bool timedOut = false;            // the time-out ended the exchange

    // First header with this name (any case), or "".
    std::string Header(const std::string& name) const;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Answers larger than this are cut off and reported as an error.
    static constexpr size_t kMaxBodyBytes = 16u * 1024u * 1024u;
    // The same for the headers of one exchange (all redirects together).
    static constexpr size_t kMaxHeaderBytes = 256u * 1024u;

    HttpClient();
    // Uses the curl library of this name instead of libcurl.so.4.
    explicit HttpClient(std::string curlLibrary);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, Callback onDone);
    void Get(const std::string& url, double timeoutSeconds, Callback onDone);
    void Head(const std::string& url, double timeoutSeconds, Callback onDone);
    void Post(const std::string& url, std::string body, std::vector<HttpHeader> headers, double timeoutSeconds,
              Callback onDone);

    void Shutdown();
    bool IsShutDown() const;

    // Requests sent whose answer has not yet been handed to the main thread.
    int InFlightCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
