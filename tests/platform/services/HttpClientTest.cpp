/*
 * Runs HttpClient against a real server on the loopback address, set up anew for each test.
 * Requests are answered on other threads, but callbacks are queued for the main thread and run
 * when the test drains that queue, either through PumpUntil or by hand after WaitForQueued. The
 * handlers note each request, so a test can also show that one never reached the server. One mutex
 * guards that record and the flag that lets the slow handler go. The tests cover answers, error
 * reports, timeouts, refused addresses and headers, redirects and shutdown.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/MainThread.h"
#include "platform/services/HttpClient.h"
#include "support/PumpMainThread.h"

using engine::HttpClient;
using engine::HttpResponse;
using engine::MainThread;
using Clock = std::chrono::steady_clock;

namespace {

// Owns the server, its thread and the client. Handlers are registered before listening starts, and
// TearDown takes the parts down in the opposite direction, client first.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::MarkCurrentThreadAsMain();
        MainThread::Clear();
        server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_header("X-Burl", "yes");
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            // Noted before the handler blocks, so a test can tell that the slow request has
            // arrived while it is still unanswered.
            Record(req);
            std::unique_lock lock(mutex_);
            // Waiting gives up the mutex, so other handlers can record in the meantime. The hold
            // ends after 5 seconds at the latest, or earlier when TearDown sets release_.
            released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/to-file", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = 302;
            res.set_header("Location", "file:///etc/hostname");
        });
        server_.Get("/to-hello", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = 302;
            res.set_header("Location", "/hello");
        });
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // Sends the received token back under another name, which lets the test see from the
            // answer that its request header arrived.
            res.set_header("X-Got", req.get_header_value("X-Token"));
            res.set_content(req.body, "application/json");
        });
        server_.Get("/many-headers", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // The values alone come to 4000 * 80 = 320000 bytes, well above the 262144 the client
            // accepts.
            for (int i = 0; i < 4000; ++i) res.set_header("X-Filler-" + std::to_string(i), std::string(80, 'x'));
            res.set_content("body", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());
    }
    void TearDown() override {
        // The order matters: the client ends its requests first, then the slow handler is
        // released, and only then is the server stopped and joined. Without the release the join
        // could wait out the handler's 5 seconds.
        client_.Shutdown();
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        // SetUp may have failed before the thread was started, and TearDown still runs then.
        if (thread_.joinable()) thread_.join();
        MainThread::Clear();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Called on server threads, hence the lock. An entry looks like "HEAD /hello".
    void Record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        methods_.push_back(req.method + " " + req.path);
    }
    std::vector<std::string> Methods() {
        std::lock_guard lock(mutex_);
        // The copy is made while the lock is held, so callers can compare it while handlers go on
        // recording.
        return methods_;
    }

    // Drains the main-thread queue until pred holds or the time is up.
    static bool PumpUntil(const std::function<bool()>& pred, double seconds = 5.0) {
        return burltest::PumpMainThreadUntil(pred, seconds);
    }
    // Waits, without draining, until something is queued for the main thread.
    static bool WaitForQueued(int count = 1, double seconds = 5.0) {
        // Leaves the queue untouched, so a test can look at the moment when an answer is there but
        // its callback has not run.
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (MainThread::PendingCount() < count && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Asks again because the loop also ends when the time is up.
        return MainThread::PendingCount() >= count;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<std::string> methods_;
    // Declared last and so destroyed first, before the server and the mutex.
    HttpClient client_;
};

TEST_F(HttpClientTest, AnswerArrivesOnMainThreadOnlyThroughDrain) {
    std::optional<HttpResponse> got;
    std::thread::id calledOn;
    client_.Get(Url("/hello"), 5.0, [&](const HttpResponse& r) {
        got = r;
        calledOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(WaitForQueued());
    EXPECT_FALSE(got) << "the callback must wait for the main thread";
    // Drain returns how many queued calls it ran: just the one answer.
    EXPECT_EQ(MainThread::Drain(), 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(got->body, "hello");
    // Sent as "X-Burl" and looked up in lower case, so the lookup must ignore case.
    EXPECT_EQ(got->Header("x-burl"), "yes");
    EXPECT_TRUE(got->error.empty());
    EXPECT_EQ(client_.InFlightCount(), 0);
}

// The server library answers HEAD through its GET handler, so the recorded method is what proves
// that the client did not send a GET.
TEST_F(HttpClientTest, HeadGetsStatusAndHeadersWithoutBody) {
    std::optional<HttpResponse> got;
    client_.Head(Url("/hello"), 5.0, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_TRUE(got->body.empty());
    EXPECT_EQ(got->Header("X-Burl"), "yes");
    EXPECT_EQ(Methods(), std::vector<std::string>{"HEAD /hello"});
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    std::optional<HttpResponse> got;
    client_.Post(Url("/echo"), R"({"events":[1,2]})", {{"X-Token", "abc"}, {"Content-Type", "application/json"}},
                 5.0, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->body, R"({"events":[1,2]})");
    EXPECT_EQ(got->Header("X-Got"), "abc");
}

// Separates two kinds of failure: a 404 is a completed exchange with status, body and an empty
// error, whereas an exchange that broke off fills in error.
TEST_F(HttpClientTest, ErrorStatusIsNotOkButIsAnAnswer) {
    std::optional<HttpResponse> got;
    client_.Get(Url("/missing"), 5.0, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->statusCode, 404);
    EXPECT_EQ(got->body, "nope");
    EXPECT_TRUE(got->error.empty());
}

TEST_F(HttpClientTest, AnAnswerWithEndlessHeadersIsCutOffAsAnError) {
    std::optional<HttpResponse> got;
    client_.Get(Url("/many-headers"), 5.0, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->error, "answer headers larger than 262144 bytes");
    // The body that was to follow the headers must not be passed on from an answer that was cut
    // off.
    EXPECT_TRUE(got->body.empty());
}

TEST_F(HttpClientTest, TimeOutEndsASlowExchange) {
    std::optional<HttpResponse> got;
    auto start = Clock::now();
    client_.Get(Url("/slow"), 0.3, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }, 4.0));
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(took, 2.5);  // the server would only answer after 5 s
    // Slightly below the 0.3 asked for, to leave room for timer inaccuracy, yet high enough to
    // rule out an immediate failure.
    EXPECT_GE(took, 0.25);
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->timedOut);
    EXPECT_EQ(got->statusCode, 0);
    EXPECT_FALSE(got->error.empty());
}

// The slow handler holds its answer for up to 5 seconds and the quick one must arrive within 3, so
// it passes only if the requests overlap.
TEST_F(HttpClientTest, SlowRequestDoesNotHoldUpAQuickOne) {
    std::optional<HttpResponse> slow, quick;
    client_.Get(Url("/slow"), 10.0, [&](const HttpResponse& r) { slow = r; });
    client_.Get(Url("/hello"), 5.0, [&](const HttpResponse& r) { quick = r; });
    ASSERT_TRUE(PumpUntil([&] { return quick.has_value(); }, 3.0));
    EXPECT_FALSE(slow.has_value());
    EXPECT_EQ(quick->body, "hello");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    // Holds other schemes, an address with no scheme and one with no host. Two entries carry the
    // server's real port, so fetching them by mistake would leave a trace in Methods().
    const std::string refused[] = {
        "ftp://127.0.0.1:" + std::to_string(port_) + "/hello",
        "file:///etc/hostname",
        "gopher://127.0.0.1/",
        "javascript:alert(1)",
        "127.0.0.1:" + std::to_string(port_) + "/hello",
        "",
        "http://",
    };
    for (auto& url : refused) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> got;
        client_.Get(url, 5.0, [&](const HttpResponse& r) { got = r; });
        EXPECT_FALSE(got) << "answered inside the call";
        ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }, 2.0));
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->statusCode, 0);
        EXPECT_FALSE(got->error.empty());
    }
    EXPECT_TRUE(Methods().empty());

    // Schemes are case-insensitive, so the check must let this spelling through.
    std::optional<HttpResponse> upper;
    client_.Get("HTTP://127.0.0.1:" + std::to_string(port_) + "/hello", 5.0, [&](const HttpResponse& r) { upper = r; });
    ASSERT_TRUE(PumpUntil([&] { return upper.has_value(); }));
    EXPECT_TRUE(upper->ok);
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttp) {
    std::optional<HttpResponse> toHello, toFile;
    client_.Get(Url("/to-hello"), 5.0, [&](const HttpResponse& r) { toHello = r; });
    client_.Get(Url("/to-file"), 5.0, [&](const HttpResponse& r) { toFile = r; });
    ASSERT_TRUE(PumpUntil([&] { return toHello && toFile; }));
    EXPECT_TRUE(toHello->ok);
    EXPECT_EQ(toHello->body, "hello");
    EXPECT_EQ(toHello->Header("X-Burl"), "yes");  // headers of the final answer
    // The first hop is ordinary HTTP and gets its 302; it is the step to a file address that must
    // fail, with an error instead of the file's content.
    EXPECT_FALSE(toFile->ok);
    EXPECT_FALSE(toFile->error.empty());
}

TEST_F(HttpClientTest, HeaderWithLineBreakIsRefused) {
    std::optional<HttpResponse> got;
    // Sent as it stands, the line break would end the X-Token header and start a second one, so
    // the request must fail before anything goes out.
    client_.Post(Url("/echo"), "{}", {{"X-Token", "a\r\nX-Evil: 1"}}, 5.0, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }, 2.0));
    EXPECT_FALSE(got->ok);
    EXPECT_FALSE(got->error.empty());
    EXPECT_TRUE(Methods().empty());
}

// Brings the client into two states at once, one answer queued but not delivered and one request
// still open, and expects Shutdown to silence both.
TEST_F(HttpClientTest, ShutdownJoinsAndNoCallbackRunsAfterIt) {
    int calls = 0;
    client_.Get(Url("/hello"), 5.0, [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(WaitForQueued());  // answered, waiting for the main thread
    client_.Get(Url("/slow"), 30.0, [&](const HttpResponse&) { ++calls; });
    auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Methods().size() < 2 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(Methods().size(), 2u);  // the slow one is in flight

    auto start = Clock::now();
    client_.Shutdown();
    // The open request has a 30 second limit and the server holds it for up to 5, so staying under
    // 2 means Shutdown breaks it off instead of waiting.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
    EXPECT_TRUE(client_.IsShutDown());
    // A request made after shutdown is accepted without harm, but its callback must not run
    // either.
    client_.Get(Url("/hello"), 5.0, [&](const HttpResponse&) { ++calls; });
    MainThread::Drain();
    // Gives a late answer time to be queued, so that the second drain would expose it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MainThread::Drain();
    EXPECT_EQ(calls, 0);
    client_.Shutdown();  // twice is fine
}

}  // namespace
