/*
 * Takes RemoteConfigService through its cycle of defaults, fetch, activation and reads: first on a
 * scripted backend that answers when told to, then through the factory on JSON files and on a
 * local HTTP server. A fetched value passes from backend to service but stays invisible until
 * Activate, which also puts it into Prefs for the next service to find. The fixtures therefore
 * install an in-memory Prefs store before a service is made and detach it afterwards. HTTP answers
 * come back through the main-thread queue, so those tests pump it while they wait.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/services/HttpClient.h"
#include "platform/services/RemoteConfigFileBackend.h"
#include "platform/services/RemoteConfigHttpBackend.h"
#include "platform/services/RemoteConfigScriptedBackend.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/RemoteConfigServiceFactory.h"
#include "platform/services/RemoteConfigValue.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"

namespace {
using engine::RemoteConfigFetchResult;
using engine::RemoteConfigFetchStatus;
using engine::RemoteConfigService;
using engine::RemoteConfigTaskOutcome;
using engine::RemoteConfigValueSource;

class RemoteConfigServiceTest : public ::testing::Test {
protected:
    // The fixture shares ownership of the store, so what one service writes is still there for a
    // second service in the same test. Each test gets a new fixture and with it an empty store.
    void SetUp() override { engine::Prefs::SetBackend(prefs); }
    void TearDown() override { engine::Prefs::SetBackend(nullptr); }

    // A service on a scripted backend; the backend stays reachable through `backend`.
    std::unique_ptr<RemoteConfigService> Make() {
        auto b = std::make_unique<engine::RemoteConfigScriptedBackend>();
        // The raw pointer has to be taken before the move. It does not own the backend: it is
        // valid only while the returned service lives, and another call to Make redirects it to
        // the newer backend.
        backend = b.get();
        return std::make_unique<RemoteConfigService>(std::move(b));
    }

    std::shared_ptr<engine::MemoryPrefsBackend> prefs = std::make_shared<engine::MemoryPrefsBackend>();
    engine::RemoteConfigScriptedBackend* backend = nullptr;
};

TEST(RemoteConfigValueTest, TypedReads) {
    using V = engine::RemoteConfigValue;
    auto L = [](const char* t) { return V(t, RemoteConfigValueSource::Remote).LongValue(); };
    EXPECT_EQ(L("12"), 12);
    EXPECT_EQ(L(" -7 "), -7);
    EXPECT_EQ(L("+3"), 3);
    EXPECT_EQ(L("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(L("-9223372036854775808"), INT64_MIN);
    // The text must be a whole decimal integer from end to end. 9223372036854775808 is one above
    // INT64_MAX and has to come back empty instead of wrapping or being clamped; 1.0 and 1e3 are
    // whole in value but are not integer text.
    for (const char* bad : {"", "abc", "1.0", "1e3", "9223372036854775808", "--1", "0x10", "true"})
        EXPECT_FALSE(L(bad).has_value()) << bad;
    EXPECT_DOUBLE_EQ(*V("2.5", RemoteConfigValueSource::Remote).DoubleValue(), 2.5);
    // A decimal comma fails the whole read; a parser that stopped at the comma would return 2
    // here.
    EXPECT_FALSE(V("2,5", RemoteConfigValueSource::Remote).DoubleValue().has_value());
    EXPECT_EQ(V().Source(), RemoteConfigValueSource::Static);
}

TEST_F(RemoteConfigServiceTest, ActivatedValuesOutliveTheServiceAndDefaultsFillTheRest) {
    {
        // The inner scope destroys this service before the next one is made, so the 5 read at the
        // end can only have come from Prefs.
        auto s = Make();
        s->SetDefaults({{"A", "1"}, {"B", "two"}});
        EXPECT_EQ(s->GetValue("A").Source(), RemoteConfigValueSource::Default);
        EXPECT_EQ(s->GetValue("Z").Source(), RemoteConfigValueSource::Static);
        EXPECT_EQ(s->GetValue("Z").StringValue(), "");

        std::optional<RemoteConfigTaskOutcome> outcome;
        s->Fetch(0, [&](RemoteConfigTaskOutcome o) { outcome = o; });
        // The scripted backend holds its answer back, so the fetch stays open until Answer is
        // called and the callback has not run yet.
        EXPECT_TRUE(s->IsFetching());
        ASSERT_TRUE(backend->Answer(RemoteConfigFetchResult::Success({{"A", "5"}, {"sb", "-1"}})));
        EXPECT_EQ(outcome, RemoteConfigTaskOutcome::Completed);
        EXPECT_EQ(s->Info().lastFetchStatus, RemoteConfigFetchStatus::Success);
        EXPECT_EQ(s->GetValue("A").StringValue(), "1");  // fetched, not yet active

        // Activate reports through its callback whether the active values changed. The flag starts
        // false and is left true before the second call, so both checks can pass only if the
        // callback really ran each time.
        bool changed = false;
        s->Activate([&](bool c) { changed = c; });
        EXPECT_TRUE(changed);
        EXPECT_EQ(s->GetValue("A").StringValue(), "5");
        EXPECT_EQ(s->GetValue("A").Source(), RemoteConfigValueSource::Remote);
        s->Activate([&](bool c) { changed = c; });
        EXPECT_FALSE(changed);  // nothing new
    }
    auto next = Make();  // the next launch
    EXPECT_EQ(next->GetValue("A").StringValue(), "5");
    EXPECT_EQ(next->GetValue("sb").StringValue(), "-1");
    EXPECT_EQ(next->GetValue("B").Source(), RemoteConfigValueSource::Static);  // defaults are per run
    // The fetch time is stored as well: this service has not fetched anything itself, yet it
    // reports a time other than the epoch.
    EXPECT_NE(next->Info().fetchTime, std::chrono::system_clock::time_point{});
}

TEST_F(RemoteConfigServiceTest, ASecondFetchWhileOneRunsEndsAsPending) {
    auto s = Make();
    int ended = 0;
    s->Fetch(0, [&](RemoteConfigTaskOutcome) { ++ended; });
    std::optional<RemoteConfigTaskOutcome> second;
    s->Fetch(0, [&](RemoteConfigTaskOutcome o) { second = o; });
    // The overlapping call ends at once and without values. Completed only says that the call is
    // over, so a caller has to look at lastFetchStatus to learn whether anything arrived.
    EXPECT_EQ(second, RemoteConfigTaskOutcome::Completed);
    EXPECT_EQ(s->Info().lastFetchStatus, RemoteConfigFetchStatus::Pending);
    EXPECT_EQ(backend->fetchCount, 1);
    backend->Answer(RemoteConfigFetchResult::Failure("offline"));
    // The overlapping call neither replaces nor drops the first callback, which runs exactly once
    // when the backend answers.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(s->Info().lastFetchStatus, RemoteConfigFetchStatus::Failure);
    EXPECT_EQ(s->Info().lastFetchFailureReason, engine::RemoteConfigFailureReason::Error);
}

TEST_F(RemoteConfigServiceTest, ThrottlingHoldsFetchesUntilItsEndTime) {
    engine::Engine e(std::make_shared<engine::ManualClock>());
    // The cast relies on the engine having installed the manual clock passed to it above. With
    // that clock the test can jump over the throttling period instead of waiting for it.
    auto& clock = static_cast<engine::ManualClock&>(engine::Time::GetClock());
    auto s = Make();
    auto until = engine::Time::Now() + std::chrono::seconds(60);
    s->Fetch(0, {});
    backend->Answer(RemoteConfigFetchResult::Throttled(until));
    EXPECT_EQ(s->Info().lastFetchFailureReason, engine::RemoteConfigFailureReason::Throttled);
    EXPECT_EQ(s->Info().throttledEndTime, until);

    std::optional<RemoteConfigTaskOutcome> outcome;
    s->Fetch(0, [&](RemoteConfigTaskOutcome o) { outcome = o; });
    // A call that is held back still reports to its callback, so nobody is left waiting for an
    // answer.
    EXPECT_EQ(outcome, RemoteConfigTaskOutcome::Faulted);
    EXPECT_EQ(backend->fetchCount, 1);  // answered without asking the backend

    // Throttling ends at 60 seconds and the clock moves by 61, one second past it, so the next
    // fetch reaches the backend and the count goes from 1 to 2.
    clock.Advance(61);
    s->Fetch(0, {});
    EXPECT_EQ(backend->fetchCount, 2);
}

TEST_F(RemoteConfigServiceTest, ACacheExpirationReusesARecentFetch) {
    engine::Engine e(std::make_shared<engine::ManualClock>());
    auto s = Make();
    // Each fetch is answered immediately. Without this the first one would stay open and the later
    // calls would end as Pending, hiding the effect of the expiration.
    backend->autoAnswer = RemoteConfigFetchResult::Success({{"A", "1"}});
    s->Fetch(0, {});
    // The first argument is how old the previous fetch may be and still be reused. The manual
    // clock is not advanced, so that age is 0: within 3600 it is reused, while an argument of 0
    // asks the backend again.
    s->Fetch(3600, {});
    EXPECT_EQ(backend->fetchCount, 1);
    s->Fetch(0, {});
    EXPECT_EQ(backend->fetchCount, 2);
}

TEST_F(RemoteConfigServiceTest, UnreadableStoredValuesAreDropped) {
    // Written before the service exists, as an earlier launch would have left it. The broken text
    // must neither stop the service from starting nor hide the default of A.
    engine::Prefs::SetString(RemoteConfigService::kActivatedKey, "{broken");
    auto s = Make();
    s->SetDefaults({{"A", "1"}});
    EXPECT_EQ(s->GetValue("A").StringValue(), "1");
}

TEST_F(RemoteConfigServiceTest, FileBackendReadsAJsonObject) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs that share the temp directory from overwriting
    // each other's files.
    fs::path dir = fs::temp_directory_path() / ("burl-rc-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned. Writing to the same name again replaces the content.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    auto fetch = [](RemoteConfigService& s) {
        std::optional<RemoteConfigTaskOutcome> outcome;
        s.Fetch(0, [&](RemoteConfigTaskOutcome o) { outcome = o; });
        EXPECT_TRUE(outcome.has_value());  // a file answers at once
        s.Activate();
        // Canceled marks a callback that did not run; no check below expects it, so a missing
        // answer cannot pass for a real outcome.
        return outcome.value_or(RemoteConfigTaskOutcome::Canceled);
    };

    auto good = engine::MakeRemoteConfigService(
        write("good.json", R"({"I":7,"B":true,"F":2.5,"S":"a,b","N":null,"L":[1,2]})"), nullptr);
    // Creating the service does not check anything: the status is UnavailableOther until
    // CheckAndFixDependencies has run.
    EXPECT_EQ(good->LastDependencyStatus(), engine::RemoteConfigDependencyStatus::UnavailableOther);
    good->CheckAndFixDependencies({});
    EXPECT_EQ(good->LastDependencyStatus(), engine::RemoteConfigDependencyStatus::Available);
    EXPECT_EQ(fetch(*good), RemoteConfigTaskOutcome::Completed);
    // Each JSON value is kept as text: strings without their quotes, numbers, booleans and arrays
    // in compact JSON form. A null counts as an absent key, so N falls through to Static.
    EXPECT_EQ(good->GetValue("I").StringValue(), "7");
    EXPECT_EQ(good->GetValue("B").StringValue(), "true");
    EXPECT_EQ(good->GetValue("F").StringValue(), "2.5");
    EXPECT_EQ(good->GetValue("S").StringValue(), "a,b");
    EXPECT_EQ(good->GetValue("N").Source(), RemoteConfigValueSource::Static);
    EXPECT_EQ(good->GetValue("L").StringValue(), "[1,2]");

    // The first text is valid JSON but its top level is not an object, which is refused just like
    // text that does not parse.
    for (const char* text : {"[1,2]", "not json", ""}) {
        auto bad = engine::MakeRemoteConfigService(write("bad.json", text), nullptr);
        EXPECT_EQ(fetch(*bad), RemoteConfigTaskOutcome::Faulted) << text;
        EXPECT_EQ(bad->Info().lastFetchStatus, RemoteConfigFetchStatus::Failure);
    }
    auto missing = engine::MakeRemoteConfigService((dir / "absent.json").string(), nullptr);
    EXPECT_EQ(fetch(*missing), RemoteConfigTaskOutcome::Faulted);

    // The bundled file carries every tuning key.
    auto bundled = engine::MakeRemoteConfigService("", nullptr);
    EXPECT_EQ(fetch(*bundled), RemoteConfigTaskOutcome::Completed);
    EXPECT_EQ(bundled->GetValue("DefaultWoodId").StringValue(), "1");
    EXPECT_EQ(bundled->GetValue("BestRewardRate").StringValue(), "30,50");
    fs::remove_all(dir);
}

TEST_F(RemoteConfigServiceTest, NoneFailsTheDependencyCheck) {
    // The word none stands where a path or URL would. It still yields a usable service object,
    // whose check calls back before returning.
    auto s = engine::MakeRemoteConfigService("none", nullptr);
    std::optional<engine::RemoteConfigDependencyStatus> status;
    s->CheckAndFixDependencies([&](engine::RemoteConfigDependencyStatus st) { status = st; });
    EXPECT_EQ(status, engine::RemoteConfigDependencyStatus::UnavailableMissing);
    EXPECT_STREQ(engine::RemoteConfigDependencyStatusName(*status), "UnavailableMissing");
}

class RemoteConfigHttpTest : public RemoteConfigServiceTest {
protected:
    void SetUp() override {
        RemoteConfigServiceTest::SetUp();
        server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"OfferMinValue":"320","SkipScrapeStage":1})", "application/json");
        });
        server.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 429;
            res.set_header("Retry-After", "30");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>", "text/html");
        });
        server.Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        // Binding here, before the thread starts, makes the port known to Url at once. A port
        // picked by the system avoids clashes with other processes.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A bound port is not yet being served, because the listening loop starts on the other
        // thread. The wait is limited to 5 seconds so that a failed start ends the test instead of
        // hanging it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server.is_running());
    }
    void TearDown() override {
        // The order matters: the client is shut down while the server still exists, then stop
        // makes listen_after_bind return. Joining before stop would block forever, and destroying
        // a thread that was not joined would terminate the process.
        http.Shutdown();
        server.stop();
        if (thread.joinable()) thread.join();
        RemoteConfigServiceTest::TearDown();
    }
    std::string Url(const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Fetches and pumps the main-thread queue until the answer comes back.
    std::optional<RemoteConfigTaskOutcome> FetchFrom(RemoteConfigService& s) {
        std::optional<RemoteConfigTaskOutcome> outcome;
        s.Fetch(0, [&](RemoteConfigTaskOutcome o) { outcome = o; });
        // Draining on this thread is what runs the callback, so sleeping alone would not bring the
        // outcome. After 10 seconds the result is returned empty, which is unequal to every
        // outcome the tests expect.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!outcome && std::chrono::steady_clock::now() < deadline) {
            engine::MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome;
    }

    engine::Engine engine;  // marks this thread as the main thread
    httplib::Server server;
    std::thread thread;
    int port = 0;
    engine::HttpClient http;
};

TEST_F(RemoteConfigHttpTest, GetsValuesFromTheServer) {
    auto s = engine::MakeRemoteConfigService(Url("/config"), &http);
    s->CheckAndFixDependencies({});
    EXPECT_EQ(s->LastDependencyStatus(), engine::RemoteConfigDependencyStatus::Available);
    EXPECT_EQ(FetchFrom(*s), RemoteConfigTaskOutcome::Completed);
    s->Activate();
    // The server sends this value as a JSON string and the next as a number; both are read as
    // text.
    EXPECT_EQ(s->GetValue("OfferMinValue").StringValue(), "320");
    EXPECT_EQ(s->GetValue("SkipScrapeStage").StringValue(), "1");
}

TEST_F(RemoteConfigHttpTest, TooManyRequestsThrottlesForRetryAfter) {
    auto s = engine::MakeRemoteConfigService(Url("/busy"), &http);
    // Taken before the request, so the difference is the 30 seconds of Retry-After plus the time
    // the request took. The cast truncates, so 30.02 counts as 30, and the bounds leave a second
    // on either side.
    auto before = engine::Time::Now();
    EXPECT_EQ(FetchFrom(*s), RemoteConfigTaskOutcome::Faulted);
    EXPECT_EQ(s->Info().lastFetchFailureReason, engine::RemoteConfigFailureReason::Throttled);
    auto wait = std::chrono::duration_cast<std::chrono::seconds>(s->Info().throttledEndTime - before).count();
    EXPECT_GE(wait, 29);
    EXPECT_LE(wait, 31);
}

TEST_F(RemoteConfigHttpTest, ServerErrorsAndNonJsonAnswersAreFailures) {
    // These are a successful status with an HTML body, a 503, and a path without a handler, which
    // the server answers with 404. The reason has to be Error and not Throttled, which would hold
    // back later fetches.
    for (const char* path : {"/broken", "/down", "/absent"}) {
        auto s = engine::MakeRemoteConfigService(Url(path), &http);
        EXPECT_EQ(FetchFrom(*s), RemoteConfigTaskOutcome::Faulted) << path;
        EXPECT_EQ(s->Info().lastFetchFailureReason, engine::RemoteConfigFailureReason::Error) << path;
    }
    // A URL without a client still produces a service; the dependency check is where the lack
    // shows.
    auto noClient = engine::MakeRemoteConfigService(Url("/config"), nullptr);
    noClient->CheckAndFixDependencies({});
    EXPECT_EQ(noClient->LastDependencyStatus(), engine::RemoteConfigDependencyStatus::UnavailableMissing);
}

}  // namespace
