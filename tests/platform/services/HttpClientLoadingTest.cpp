// libcurl is not linked into the program: the HTTP client opens it on its first
// request, and a missing or unusable library turns every request into a failure.
#include <gtest/gtest.h>
#include <httplib.h>
#include <link.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/HttpClient.h"
#include "support/PumpMainThread.h"

using engine::HttpClient;
using engine::HttpResponse;
using engine::MainThread;
using Clock = std::chrono::steady_clock;

namespace {

// Whether a shared object whose path contains `part` is mapped into this process.
bool Loaded(const std::string& part) {
    // Carries the name in and the result out through the single void pointer the C callback gets,
    // as a lambda with captures could not be passed there.
    struct Search {
        const std::string* part;
        bool found = false;
    } search{&part};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::string_view(info->dlpi_name).find(*s->part) != std::string_view::npos)
                s->found = true;
            // Zero asks for the next object; another value would end the walk.
            return 0;
        },
        &search);
    return search.found;
}

// Linux lists one directory entry per thread of the process here, so the count includes threads
// started by libraries.
int ThreadCount() {
    int n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

using burltest::PumpMainThreadUntil;

// A loopback server that answers "/hello" and counts what reaches it.
class LoopbackServer {
public:
    // Binds before the thread starts, so port_ is fixed before Url can be used. The wait for the
    // listener gives up after 5 seconds, and the constructor then returns normally, which is why
    // tests assert Running() first.
    LoopbackServer() {
        server_.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("hello", "text/plain");
        });
        server_.Post("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("{}", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // Stopping makes listen_after_bind return. Without it the join would wait for ever, and
        // destroying a thread not yet joined would terminate the program.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    bool Running() const { return port_ > 0 && server_.is_running(); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Hits() const { return hits_.load(); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because the handlers count on server threads while the test reads from its own.
    std::atomic<int> hits_{0};
};

class HttpClientLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::MarkCurrentThreadAsMain();
        // Callbacks left in the queue by an earlier test would otherwise run in this one, through
        // references to locals that are gone.
        MainThread::Clear();
    }
    void TearDown() override { MainThread::Clear(); }
};

TEST_F(HttpClientLoadingTest, CurlAndTheWorkerWaitForTheFirstRequest) {
    // A library mapped earlier may stay in the process, so the before-and-after comparison means
    // something only if curl is absent now.
    if (Loaded("libcurl.so"))
        GTEST_SKIP() << "curl was loaded before this test (linked in, or an earlier test in this process)";

    const int threadsBefore = ThreadCount();
    {
        // Built, refusing a request that needs no network, shut down: nothing of curl.
        HttpClient idle;
        EXPECT_EQ(ThreadCount(), threadsBefore);
        std::optional<HttpResponse> refused;
        // The scheme is refused before any transfer, yet the answer still comes through the
        // main-thread queue, so the test has to pump for it.
        idle.Get("ftp://127.0.0.1/file", 5.0, [&](const HttpResponse& r) { refused = r; });
        ASSERT_TRUE(PumpMainThreadUntil([&] { return refused.has_value(); }));
        EXPECT_FALSE(refused->ok);
        EXPECT_EQ(ThreadCount(), threadsBefore);
        idle.Shutdown();
    }
    EXPECT_FALSE(Loaded("libcurl.so"));

    // Started after the last thread count, since its own threads would have changed that number.
    LoopbackServer server;
    ASSERT_TRUE(server.Running());
    HttpClient client;
    std::optional<HttpResponse> got;
    client.Get(server.Url("/hello"), 5.0, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpMainThreadUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->body, "hello");
    EXPECT_TRUE(Loaded("libcurl.so.4"));
    client.Shutdown();
}

// Gives two clients a library that cannot serve them and checks both what each caller is told and
// how often the log mentions it.
TEST_F(HttpClientLoadingTest, WithoutUsableCurlEveryRequestFailsAndTheLogSaysWhyOnce) {
    struct Case {
        std::string library;
        std::string loaderSays;
    };
    // Two different failures: one name is not found at all, the other loads but lacks a function
    // curl must have. The second column is the loader's own wording, which has to reach caller and
    // log.
    const Case cases[] = {
        {"libburl-no-such-curl.so.4", "cannot open shared object file"},
        {"libm.so.6", "undefined symbol: curl_global_init"},  // a library, but not curl
    };
    // A working server rules out a refused connection as the cause of the failures, and its hit
    // count shows whether a request got through.
    LoopbackServer server;
    ASSERT_TRUE(server.Running());
    auto sink = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(sink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        // Starts the count afresh, so the single line expected below belongs to this library.
        sink->Clear();
        HttpClient first(c.library);
        HttpClient second(c.library);  // shares the one attempt: no second log line
        std::vector<std::optional<HttpResponse>> answers(4);
        first.Get(server.Url("/hello"), 5.0, [&](const HttpResponse& r) { answers[0] = r; });
        first.Post(server.Url("/hello"), "{}", {}, 5.0, [&](const HttpResponse& r) { answers[1] = r; });
        second.Head(server.Url("/hello"), 5.0, [&](const HttpResponse& r) { answers[2] = r; });
        ASSERT_TRUE(PumpMainThreadUntil([&] { return answers[0] && answers[1] && answers[2]; }));
        EXPECT_EQ(first.InFlightCount(), 0);
        // Once the failure is known, a new request is answered without the worker.
        first.Get(server.Url("/hello"), 5.0, [&](const HttpResponse& r) { answers[3] = r; });
        EXPECT_FALSE(answers[3]) << "answered inside the call";
        ASSERT_TRUE(PumpMainThreadUntil([&] { return answers[3].has_value(); }));
        EXPECT_EQ(first.InFlightCount(), 0);
        for (auto& a : answers) {
            EXPECT_FALSE(a->ok);
            // 0 means that no HTTP status was received; together with timedOut being false it
            // marks a failure before any exchange.
            EXPECT_EQ(a->statusCode, 0);
            EXPECT_FALSE(a->timedOut);
            EXPECT_NE(a->error.find("could not load " + c.library), std::string::npos) << a->error;
            EXPECT_NE(a->error.find(c.loaderSays), std::string::npos) << a->error;
        }
        int lines = 0;
        for (auto& line : sink->Lines()) {
            if (line.text.find(c.library) == std::string::npos) continue;
            ++lines;
            EXPECT_EQ(line.type, engine::LogType::Error);
            // rfind with position 0 can match only at the start, so this tests the prefix of the
            // line.
            EXPECT_EQ(line.text.rfind("HttpClient: could not load " + c.library + ": ", 0), 0u) << line.text;
            EXPECT_NE(line.text.find(c.loaderSays), std::string::npos) << line.text;
        }
        // Four failed requests over two clients leave one line, as the failed load is shared
        // between them.
        EXPECT_EQ(lines, 1);
        first.Shutdown();
        second.Shutdown();
    }
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(server.Hits(), 0);
}

}  // namespace
