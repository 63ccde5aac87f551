// Event delivery to the collector: batches, the on-disk queue, retries, and
// exactly-once arrival across collector outages, kill -9 of the collector in
// the middle of a batch and kill -9 of the client in the middle of a flush.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "LoopbackCollector.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/AnalyticsHttpBackend.h"
#include "platform/services/HttpClient.h"
#include "support/TempDir.h"

using burltest::TempDir;

namespace {

namespace fs = std::filesystem;
using analyticstest::CollectorOptions;
using analyticstest::InProcessCollector;
using engine::AnalyticsHttpBackend;
using engine::AnalyticsParameter;
using engine::MainThread;
using SteadyClock = std::chrono::steady_clock;

int CountContaining(const engine::CaptureLogSink& log, const std::string& part) {
    int n = 0;
    for (const auto& t : log.Texts())
        if (t.find(part) != std::string::npos) ++n;
    return n;
}

// Runs the main-thread queue until cond() holds; false after `seconds`.
bool PumpUntil(const std::function<bool()>& cond, double seconds) {
    auto end = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
    while (SteadyClock::now() < end) {
        MainThread::Drain();
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    MainThread::Drain();
    return cond();
}

AnalyticsHttpBackend::Options Quick(const std::string& url, const fs::path& folder) {
    AnalyticsHttpBackend::Options o;
    o.url = url;
    o.folder = folder;
    o.batchSize = 25;
    o.batchDelaySeconds = 0.02;
    o.minBackoffSeconds = 0.05;
    o.maxBackoffSeconds = 0.2;
    o.timeoutSeconds = 2.0;
    return o;
}

// How often each event number ("n") was stored by the collector.
std::map<long long, int> StoredNumbers(const fs::path& store) {
    std::map<long long, int> seen;
    for (const auto& e : analyticstest::ReadStore(store))
        for (const auto& p : e.at("params"))
            if (p.at("name") == "n") ++seen[p.at("value").get<long long>()];
    return seen;
}

void ExpectEachOnce(const std::map<long long, int>& seen, long long count) {
    EXPECT_EQ(static_cast<long long>(seen.size()), count);
    for (long long n = 0; n < count; ++n) {
        auto it = seen.find(n);
        if (it == seen.end()) {
            ADD_FAILURE() << "event " << n << " never arrived";
        } else {
            EXPECT_EQ(it->second, 1) << "event " << n;
        }
    }
}

class AnalyticsDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::MarkCurrentThreadAsMain();
        MainThread::Clear();
        engine::Log::ClearSinks();
        engine::Log::AddSink(capture);
    }
    void TearDown() override {
        MainThread::Clear();
        engine::Log::ClearSinks();
    }
    TempDir dir{"burl-delivery"};
    std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();
};

TEST_F(AnalyticsDeliveryTest, BatchesCarryIdsAndTypedParametersAndLeaveTheQueueEmpty) {
    InProcessCollector collector(analyticstest::CollectorOptions{dir.path / "store.jsonl"});
    engine::HttpClient http;
    AnalyticsHttpBackend backend(Quick(collector.Url(), dir.path / "client"), &http);
    ASSERT_TRUE(backend.IsPersistent());
    for (int i = 0; i < 60; ++i)
        backend.LogEvent("level_event", {AnalyticsParameter::Int("n", i), AnalyticsParameter::Float("duration", 1.5),
                                         AnalyticsParameter::Text("level", "7")});
    ASSERT_TRUE(PumpUntil([&] { return backend.QueuedCount() == 0 && !backend.IsSending(); }, 10.0));
    EXPECT_EQ(backend.AcknowledgedCount(), 60);
    // 60 events with 25 to a batch: never one request per event.
    EXPECT_LE(collector.Batches(), 10);
    auto stored = analyticstest::ReadStore(dir.path / "store.jsonl");
    ASSERT_EQ(stored.size(), 60u);
    const auto& first = stored.front();
    EXPECT_EQ(first["name"], "level_event");
    EXPECT_EQ(first["id"].get<std::string>().size(), 32u);
    EXPECT_EQ(first["params"][0], (nlohmann::json{{"name", "n"}, {"type", "int"}, {"value", 0}}));
    EXPECT_EQ(first["params"][1], (nlohmann::json{{"name", "duration"}, {"type", "float"}, {"value", 1.5}}));
    EXPECT_EQ(first["params"][2], (nlohmann::json{{"name", "level"}, {"type", "text"}, {"value", "7"}}));
    ExpectEachOnce(StoredNumbers(dir.path / "store.jsonl"), 60);
}

// The collector answers with an error for a while: events stay queued, are
// retried with back-off (one warning, not one per retry), and all arrive once.
TEST_F(AnalyticsDeliveryTest, OutageIsRetriedWithBackoffUntilTheCollectorTakesThem) {
    for (int status : {503, 429, 0}) {
        SCOPED_TRACE(status);
        TempDir d{"burl-delivery"};
        std::unique_ptr<InProcessCollector> collector;
        std::string url;
        if (status == 0) {
            url = "http://127.0.0.1:" + std::to_string(analyticstest::FreePort()) + "/collect";  // nobody listens
        } else {
            collector = std::make_unique<InProcessCollector>(CollectorOptions{d.path / "store.jsonl", 0, status});
            url = collector->Url();
        }
        engine::HttpClient http;
        AnalyticsHttpBackend backend(Quick(url, d.path / "client"), &http);
        capture->Clear();
        for (int i = 0; i < 40; ++i) backend.LogEvent("e", {AnalyticsParameter::Int("n", i)});
        ASSERT_TRUE(PumpUntil([&] { return backend.FailedAttempts() >= 3; }, 10.0));
        EXPECT_EQ(backend.QueuedCount(), 40);
        EXPECT_GT(backend.CurrentBackoffSeconds(), 0.05);  // it doubled
        EXPECT_EQ(CountContaining(*capture, "could not reach"), 1);
        if (status == 0) {
            collector = std::make_unique<InProcessCollector>(
                CollectorOptions{d.path / "store.jsonl", std::stoi(url.substr(url.rfind(':') + 1))});
            ASSERT_GT(collector->port(), 0);
        } else {
            collector->SetAnswerStatus(200);
        }
        ASSERT_TRUE(PumpUntil([&] { return backend.QueuedCount() == 0 && !backend.IsSending(); }, 10.0));
        EXPECT_EQ(CountContaining(*capture, "answers again"), 1);
        ExpectEachOnce(StoredNumbers(d.path / "store.jsonl"), 40);
    }
}

// A batch the collector will never take (400) is dropped, not retried forever:
// later events still get through.
TEST_F(AnalyticsDeliveryTest, RefusedBatchIsDroppedAndLaterEventsStillArrive) {
    InProcessCollector collector(analyticstest::CollectorOptions{dir.path / "store.jsonl", 0, 400});
    engine::HttpClient http;
    AnalyticsHttpBackend backend(Quick(collector.Url(), dir.path / "client"), &http);
    backend.LogEvent("refused", {AnalyticsParameter::Int("n", 100)});
    ASSERT_TRUE(PumpUntil([&] { return backend.DroppedByCollectorCount() == 1; }, 10.0));
    EXPECT_EQ(backend.QueuedCount(), 0);
    EXPECT_EQ(CountContaining(*capture, "refused 1 events (HTTP 400)"), 1);
    collector.SetAnswerStatus(200);
    backend.LogEvent("later", {AnalyticsParameter::Int("n", 0)});
    ASSERT_TRUE(PumpUntil([&] { return backend.AcknowledgedCount() == 1; }, 10.0));
    ExpectEachOnce(StoredNumbers(dir.path / "store.jsonl"), 1);
}

// Collection off: nothing queued, nothing sent - not even what was queued before.
TEST_F(AnalyticsDeliveryTest, CollectionOffQueuesAndSendsNothing) {
    InProcessCollector collector(analyticstest::CollectorOptions{dir.path / "store.jsonl"});
    {
        // An earlier run left three events queued (nobody listened then).
        engine::HttpClient http;
        AnalyticsHttpBackend::Options o = Quick("http://127.0.0.1:" + std::to_string(analyticstest::FreePort()) + "/c",
                                                dir.path / "client");
        AnalyticsHttpBackend earlier(o, &http);
        for (int i = 0; i < 3; ++i) earlier.LogEvent("e", {AnalyticsParameter::Int("n", i)});
        EXPECT_EQ(earlier.QueuedCount(), 3);
        http.Shutdown();
    }
    MainThread::Clear();
    engine::HttpClient http;
    AnalyticsHttpBackend backend(Quick(collector.Url(), dir.path / "client"), &http);
    backend.SetAnalyticsCollectionEnabled(false);
    for (int i = 3; i < 10; ++i) backend.LogEvent("e", {AnalyticsParameter::Int("n", i)});
    PumpUntil([] { return false; }, 0.5);
    EXPECT_EQ(collector.Batches(), 0);
    EXPECT_EQ(backend.QueuedCount(), 3);
    EXPECT_EQ(backend.DroppedCount(), 7);
    // Switched on again, the earlier three go out; the seven dropped never existed.
    backend.SetAnalyticsCollectionEnabled(true);
    backend.Flush();
    ASSERT_TRUE(PumpUntil([&] { return backend.QueuedCount() == 0 && !backend.IsSending(); }, 10.0));
    ExpectEachOnce(StoredNumbers(dir.path / "store.jsonl"), 3);
}

TEST_F(AnalyticsDeliveryTest, UnreadableQueueFileIsSetAsideAndReplaced) {
    fs::create_directories(dir.path / "client");
    { std::ofstream(dir.path / "client" / AnalyticsHttpBackend::kQueueFileName) << std::string(5000, 'x'); }
    InProcessCollector collector(analyticstest::CollectorOptions{dir.path / "store.jsonl"});
    engine::HttpClient http;
    AnalyticsHttpBackend backend(Quick(collector.Url(), dir.path / "client"), &http);
    EXPECT_TRUE(backend.IsPersistent());
    EXPECT_TRUE(fs::exists(dir.path / "client" / (std::string(AnalyticsHttpBackend::kQueueFileName) + ".corrupt")));
    EXPECT_EQ(CountContaining(*capture, "was unreadable; moved aside"), 1);
    backend.LogEvent("e", {AnalyticsParameter::Int("n", 0)});
    ASSERT_TRUE(PumpUntil([&] { return backend.AcknowledgedCount() == 1; }, 10.0));
}

// ---- crashes: real kill -9 of child processes ----

// The client as its own process: queues events [from, to) while flushing, writes
// `logged` once they are all queued, then keeps delivering until its queue is
// empty (exit 0) or it is killed.
pid_t StartClientProcess(const std::string& url, const fs::path& folder, int from, int to, const fs::path& logged) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    MainThread::MarkCurrentThreadAsMain();
    MainThread::Clear();
    engine::Log::ClearSinks();
    {
        engine::HttpClient http;
        AnalyticsHttpBackend::Options o = Quick(url, folder);
        o.batchSize = 50;
        AnalyticsHttpBackend backend(o, &http);
        for (int i = from; i < to; ++i) {
            backend.LogEvent("e", {AnalyticsParameter::Int("n", i)});
            if (i % 10 == 0) MainThread::Drain();
        }
        { std::ofstream(logged) << "queued\n"; }
        bool done = PumpUntil([&] { return backend.QueuedCount() == 0 && !backend.IsSending(); }, 60.0);
        http.Shutdown();
        _exit(done ? 0 : 7);
    }
}

bool WaitForFile(const fs::path& p, double seconds) {
    auto end = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
    while (SteadyClock::now() < end) {
        if (fs::exists(p) && fs::file_size(p) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

int WaitFor(pid_t pid, double seconds) {
    auto end = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
    int status = 0;
    while (SteadyClock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST_F(AnalyticsDeliveryTest, EveryEventArrivesOnceAcrossCollectorAndClientKills) {
    constexpr int kEvents = 300;
    const fs::path store = dir.path / "store.jsonl";
    const fs::path client = dir.path / "client";
    const int port = analyticstest::FreePort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/collect";

    // 1. The collector dies in the middle of its second batch, 20 events into it.
    CollectorOptions first{store, port};
    first.killAfterStored = 70;
    pid_t collector = analyticstest::StartCollectorProcess(first);
    ASSERT_GT(collector, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pid_t sender = StartClientProcess(url, client, 0, kEvents, dir.path / "queued");
    ASSERT_GT(sender, 0);
    int status = WaitFor(collector, 20.0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "collector status " << status;
    ASSERT_EQ(analyticstest::ReadStore(store).size(), 70u);
    ASSERT_TRUE(WaitForFile(dir.path / "queued", 20.0));

    // 2. A slow collector comes back; the client is killed while a batch is on its way.
    CollectorOptions second{store, port};
    second.delayMs = 400;
    second.arrivals = dir.path / "arrivals";
    collector = analyticstest::StartCollectorProcess(second);
    ASSERT_TRUE(WaitForFile(dir.path / "arrivals", 20.0));
    kill(sender, SIGKILL);
    status = WaitFor(sender, 10.0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "client status " << status;

    // 3. The client starts again with nothing new to say: its queue goes out.
    pid_t again = StartClientProcess(url, client, 0, 0, dir.path / "queued-again");
    status = WaitFor(again, 30.0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "restarted client status " << status;
    kill(collector, SIGKILL);
    WaitFor(collector, 5.0);

    ExpectEachOnce(StoredNumbers(store), kEvents);
    // The crashes really made the client send some events twice; the ids kept them single.
    long long duplicates = analyticstest::ReadDuplicates(store);
    EXPECT_GE(duplicates, 1);
    std::cout << "[ measure  ] " << kEvents << " events, " << duplicates << " resent after the kills, each stored once\n";
}

}  // namespace
