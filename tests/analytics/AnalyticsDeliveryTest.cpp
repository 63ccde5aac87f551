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
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/services/AnalyticsHttpBackend.h"
#include "platform/services/HttpClient.h"
#include "support/FaultyVfs.h"
#include "support/TempDir.h"

#include <sqlite3.h>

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

// ---- failures, timed on a manual clock ----

// Moves the backend's clock by dt, asks for a flush as any caller may, and
// waits (in real time, generously) for the answer to whatever went out.
void Step(AnalyticsHttpBackend& backend, engine::ManualClock& clock, double dt) {
    clock.Advance(dt);
    MainThread::Drain();
    backend.Flush();
    ASSERT_TRUE(PumpUntil([&] { return !backend.IsSending(); }, 30.0));
}

AnalyticsHttpBackend::Options OnClock(const std::string& url, const fs::path& folder,
                                      const std::shared_ptr<engine::ManualClock>& clock) {
    AnalyticsHttpBackend::Options o;
    o.url = url;
    o.folder = folder;
    o.batchSize = 25;
    o.batchDelaySeconds = 0.5;
    o.timeoutSeconds = 5.0;
    o.clock = clock;
    return o;
}

// Steps until the queue is empty or `seconds` of clock time have passed.
void DrainOnClock(AnalyticsHttpBackend& backend, engine::ManualClock& clock, double seconds) {
    for (double t = 0; t < seconds && (backend.QueuedCount() > 0 || backend.IsSending()); t += 0.25)
        Step(backend, clock, 0.25);
}

// Whatever way the collector fails (an error status, a connection closed
// unanswered, an answer that never comes, nobody listening), and however often
// the game asks for a flush, one request goes out per back-off step, the steps
// double from 1 s to 60 s, and no event is lost meanwhile.
TEST_F(AnalyticsDeliveryTest, FailingCollectorGetsOneRequestPerBackoffStep) {
    enum class Fault { Status500, Closes, Hangs, NobodyListens };
    for (Fault fault : {Fault::Status500, Fault::Closes, Fault::Hangs, Fault::NobodyListens}) {
        SCOPED_TRACE(static_cast<int>(fault));
        TempDir d{"burl-delivery"};
        std::unique_ptr<InProcessCollector> collector;
        std::unique_ptr<analyticstest::ClosingListener> closing;
        std::string url;
        switch (fault) {
            case Fault::Status500:
                collector = std::make_unique<InProcessCollector>(CollectorOptions{d.path / "store.jsonl", 0, 500});
                url = collector->Url();
                break;
            case Fault::Hangs: {
                CollectorOptions o{d.path / "store.jsonl"};
                o.delayMs = 400;
                collector = std::make_unique<InProcessCollector>(o);
                url = collector->Url();
                break;
            }
            case Fault::Closes:
                closing = std::make_unique<analyticstest::ClosingListener>();
                url = closing->Url();
                break;
            case Fault::NobodyListens:
                url = "http://127.0.0.1:" + std::to_string(analyticstest::FreePort()) + "/collect";
                break;
        }
        auto clock = std::make_shared<engine::ManualClock>();
        engine::HttpClient http;
        auto o = OnClock(url, d.path / "client", clock);
        if (fault == Fault::Hangs) o.timeoutSeconds = 0.1;  // real time, shorter than the collector's delay
        AnalyticsHttpBackend backend(o, &http);
        for (int i = 0; i < 40; ++i) backend.LogEvent("e", {AnalyticsParameter::Int("n", i)});

        // The first batch went out as the events came.
        ASSERT_EQ(backend.RequestCount(), 1);
        std::vector<double> sentAt{clock->MonotonicSeconds()};
        int generated = 40;
        for (double t = 0; t <= 200.0; t += 0.25) {
            long long before = backend.RequestCount();
            Step(backend, *clock, 0.25);
            if (backend.RequestCount() > before) sentAt.push_back(clock->MonotonicSeconds());
            EXPECT_LE(backend.RequestCount() - before, 1);
            if (static_cast<int>(t * 4) % 8 == 0) backend.LogEvent("e", {AnalyticsParameter::Int("n", generated++)});
        }
        // 1, 2, 4, ... 32, then 60 s apart: the first request and 8 retries in 200 s.
        ASSERT_EQ(sentAt.size(), 9u);
        double expected = 1.0;
        for (size_t i = 1; i < sentAt.size(); ++i, expected = std::min(expected * 2.0, 60.0))
            EXPECT_NEAR(sentAt[i] - sentAt[i - 1], expected, 0.26) << "retry " << i;
        EXPECT_EQ(backend.QueuedCount(), generated);
        EXPECT_EQ(backend.CurrentBackoffSeconds(), 60.0);
        EXPECT_EQ(CountContaining(*capture, "could not reach"), 1);
        capture->Clear();
        if (collector) EXPECT_EQ(collector->Batches(), 9);
        if (closing) EXPECT_EQ(closing->Connections(), 9);
        if (fault == Fault::Status500) {
            collector->SetAnswerStatus(200);
            DrainOnClock(backend, *clock, 300.0);
            ExpectEachOnce(StoredNumbers(d.path / "store.jsonl"), generated);
            EXPECT_EQ(analyticstest::ReadDuplicates(d.path / "store.jsonl"), 0);
        }
    }
}

// A collector that takes at most 30 events a request: the batch halves until
// it is taken and keeps to a size that goes through, instead of starting over
// at the full size after every accepted batch.
TEST_F(AnalyticsDeliveryTest, TooLargeAnswerShrinksTheBatchForGood) {
    CollectorOptions co{dir.path / "store.jsonl"};
    co.maxEventsPerBatch = 30;
    InProcessCollector collector(co);
    auto clock = std::make_shared<engine::ManualClock>();
    engine::HttpClient http;
    auto o = OnClock(collector.Url(), dir.path / "client", clock);
    o.batchSize = 100;
    AnalyticsHttpBackend backend(o, &http);
    constexpr int kEvents = 1000;
    for (int i = 0; i < kEvents; ++i) backend.LogEvent("e", {AnalyticsParameter::Int("n", i)});
    DrainOnClock(backend, *clock, 120.0);
    ExpectEachOnce(StoredNumbers(dir.path / "store.jsonl"), kEvents);
    // 100 and 50 are refused, 25 is taken, growing past 30 is refused once; then it stays at 30.
    EXPECT_EQ(collector.TooLarge(), 3);
    EXPECT_EQ(backend.BatchLimit(), 30);
    auto sizes = collector.BatchSizes();
    ASSERT_GT(sizes.size(), 10u);
    EXPECT_LE(sizes.back(), 30);
    EXPECT_LE(static_cast<int>(sizes.size()), kEvents / 15);
}

// The queue file fails in the ways a device's storage does: read only from the
// start, a disk that fills up in the middle of the run, sent events that
// cannot be deleted. Every event still arrives once, none is sent twice in the
// run, the log says so once, and nothing is resent without waiting.
TEST_F(AnalyticsDeliveryTest, QueueFileThatCannotBeWrittenLosesAndRepeatsNothing) {
    enum class Fault { ReadOnly, DiskFills, DeleteFails };
    for (Fault fault : {Fault::ReadOnly, Fault::DiskFills, Fault::DeleteFails}) {
        SCOPED_TRACE(static_cast<int>(fault));
        TempDir d{"burl-delivery"};
        auto& vfs = burltest::FaultyVfs::Reset();
        auto clock = std::make_shared<engine::ManualClock>();
        const fs::path store = d.path / "store.jsonl";
        InProcessCollector collector(CollectorOptions{store, 0, 503});
        int generated = 0;
        {
            // An earlier run left 30 events queued.
            engine::HttpClient http;
            auto o = OnClock("http://127.0.0.1:" + std::to_string(analyticstest::FreePort()) + "/c", d.path / "client",
                             clock);
            AnalyticsHttpBackend earlier(o, &http);
            for (; generated < 30; ++generated) earlier.LogEvent("e", {AnalyticsParameter::Int("n", generated)});
            http.Shutdown();
        }
        MainThread::Clear();
        capture->Clear();
        if (fault == Fault::ReadOnly) vfs.mainReadOnly = true;
        engine::HttpClient http;
        auto o = OnClock(collector.Url(), d.path / "client", clock);
        o.vfs = burltest::FaultyVfs::kName;
        AnalyticsHttpBackend backend(o, &http);
        EXPECT_EQ(backend.QueuedCount(), 30);
        for (; generated < 80; ++generated) backend.LogEvent("e", {AnalyticsParameter::Int("n", generated)});
        if (fault == Fault::DiskFills) vfs.writeError = SQLITE_FULL;
        for (; generated < 150; ++generated) backend.LogEvent("e", {AnalyticsParameter::Int("n", generated)});
        if (fault == Fault::DeleteFails) vfs.writeError = SQLITE_IOERR_WRITE;
        EXPECT_EQ(backend.QueuedCount(), 150);

        collector.SetAnswerStatus(200);
        long long requests = backend.RequestCount();
        DrainOnClock(backend, *clock, 600.0);
        EXPECT_EQ(backend.QueuedCount(), 0);
        EXPECT_FALSE(backend.IsPersistent());
        ExpectEachOnce(StoredNumbers(store), generated);
        EXPECT_EQ(analyticstest::ReadDuplicates(store), 0);
        // 150 events in batches of 25, and no batch twice (the one 503 came before the collector recovered).
        EXPECT_LE(backend.RequestCount() - requests, 6 + 1);
        EXPECT_EQ(CountContaining(*capture, "cannot be written"), 1);
        EXPECT_EQ(CountContaining(*capture, "is lost"), 0);
        vfs.writeError = 0;
        vfs.mainReadOnly = false;
    }
}

// A queue file that is damaged, cut short or another program's is set aside
// under a name of its own, and every event that can still be read from it is
// sent along with the new ones.
TEST_F(AnalyticsDeliveryTest, DamagedQueueFileIsSetAsideAndItsReadableEventsAreSent) {
    enum class Damage { Garbage, OtherTables, CutShort };
    for (Damage damage : {Damage::Garbage, Damage::OtherTables, Damage::CutShort}) {
        SCOPED_TRACE(static_cast<int>(damage));
        TempDir d{"burl-delivery"};
        const fs::path folder = d.path / "client";
        const fs::path file = folder / AnalyticsHttpBackend::kQueueFileName;
        auto clock = std::make_shared<engine::ManualClock>();
        constexpr int kEarlier = 644;
        fs::create_directories(folder);
        if (damage == Damage::Garbage) {
            std::ofstream(file) << std::string(5000, 'x');
        } else if (damage == Damage::OtherTables) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            {
                engine::HttpClient http;
                auto o = OnClock("http://127.0.0.1:" + std::to_string(analyticstest::FreePort()) + "/c", folder, clock);
                AnalyticsHttpBackend earlier(o, &http);
                for (int i = 0; i < kEarlier; ++i)
                    earlier.LogEvent("e", {AnalyticsParameter::Int("n", i), AnalyticsParameter::Text("pad", std::string(200, 'p'))});
                http.Shutdown();
            }
            MainThread::Clear();
            fs::resize_file(file, fs::file_size(file) / 2);
        }
        capture->Clear();

        InProcessCollector collector(CollectorOptions{d.path / "store.jsonl"});
        engine::HttpClient http;
        AnalyticsHttpBackend backend(OnClock(collector.Url(), folder, clock), &http);
        EXPECT_TRUE(backend.IsPersistent());
        const fs::path aside = backend.queue().setAsidePath();
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(aside.filename().string().rfind(std::string(AnalyticsHttpBackend::kQueueFileName) + ".corrupt-", 0), 0u)
            << aside;
        EXPECT_EQ(CountContaining(*capture, "moved aside to " + aside.filename().string()), 1);
        const int carried = backend.queue().CarriedOverCount();
        if (damage == Damage::CutShort) {
            // What survived the cut: a good share, and not more than was written.
            EXPECT_GT(carried, kEarlier / 4);
            EXPECT_LT(carried, kEarlier);
        } else {
            EXPECT_EQ(carried, 0);
        }
        for (int i = 0; i < 20; ++i) backend.LogEvent("e", {AnalyticsParameter::Int("n", 10000 + i)});
        DrainOnClock(backend, *clock, 60.0);
        auto seen = StoredNumbers(d.path / "store.jsonl");
        int earlier = 0;
        for (auto [n, times] : seen) {
            EXPECT_EQ(times, 1) << "event " << n;
            if (n < kEarlier) ++earlier;
        }
        EXPECT_EQ(earlier, carried);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(seen.count(10000 + i), 1u) << i;
    }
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
