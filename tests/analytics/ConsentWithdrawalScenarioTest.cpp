// A player who withdraws consent mid-run: from that moment nothing new is queued
// and nothing queued is sent to the collector; the events queued while consent
// was given wait and go out once the player consents again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "LoopbackCollector.h"
#include "consent/GDPRWindowController.h"
#include "consent/UserConsentManager.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsHttpBackend.h"
#include "platform/services/HttpClient.h"
#include "platform/storage/Prefs.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

using burltest::GameHarness;
using burltest::GameHarnessOptions;
using burltest::TempDir;
using PellamSDK::UserConsent::UserConsentManager;

namespace {

namespace fs = std::filesystem;

// Steps frames (the HTTP answers arrive through the frame's main-thread step)
// until the condition holds or the real time is up.
bool StepUntil(GameHarness& g, const std::function<bool()>& cond, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        g.StepFrames(1);
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cond();
}

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Time::Now().time_since_epoch()).count();
}

struct WithdrawPath {
    const char* name;
    std::function<void(GameHarness&)> withdraw;
};

TEST(ConsentWithdrawalScenario, NothingIsQueuedOrSentUntilConsentReturns) {
    const WithdrawPath paths[] = {
        {"RemoveGDPRConsent", [](GameHarness&) { UserConsentManager::Instance().RemoveGDPRConsent(); }},
        {"debug console Clear", [](GameHarness& g) { ASSERT_TRUE(g.console().Press("Clear")); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        TempDir dir;
        analyticstest::InProcessCollector collector(analyticstest::CollectorOptions{dir.path / "store.jsonl"});
        engine::HttpClient http;
        engine::AnalyticsHttpBackend::Options o;
        o.url = collector.Url();
        o.folder = dir.path / "client";
        o.batchDelaySeconds = 0.02;
        o.minBackoffSeconds = 0.05;
        o.maxBackoffSeconds = 0.1;
        o.timeoutSeconds = 5.0;
        engine::AnalyticsHttpBackend backend(o, &http);
        {
            GameHarnessOptions go;
            go.analyticsService = &backend;
            GameHarness g(go);
            ASSERT_TRUE(g.RunUntilMenu());
            ASSERT_TRUE(g.PlayLevel());
            auto idle = [&] { return backend.QueuedCount() == 0 && !backend.IsSending(); };
            ASSERT_TRUE(StepUntil(g, idle, 10.0));
            const size_t storedAtStart = analyticstest::ReadStore(dir.path / "store.jsonl").size();
            ASSERT_GT(storedAtStart, 0u);  // the first level's events, sent with consent

            // A level played with consent while the collector is down: its events stay queued.
            collector.SetAnswerStatus(503);
            ASSERT_TRUE(g.PlayLevel());
            ASSERT_TRUE(StepUntil(g, [&] { return backend.FailedAttempts() > 0; }, 10.0));
            const int queuedWithConsent = backend.QueuedCount();
            ASSERT_GT(queuedWithConsent, 0);

            path.withdraw(g);
            EXPECT_EQ(engine::Prefs::GetInt("cons", 0), -1);
            EXPECT_FALSE(backend.IsAnalyticsCollectionEnabled());
            const long long offFrom = NowMs();
            // The request that was on its way when consent went is answered (and failed);
            // from then on the collector would take everything, but must hear nothing.
            ASSERT_TRUE(StepUntil(g, [&] { return !backend.IsSending(); }, 10.0));
            collector.SetAnswerStatus(200);
            const int batchesWhenOff = collector.Batches();
            const int droppedBefore = backend.DroppedCount();
            ASSERT_TRUE(g.PlayLevel());
            StepUntil(g, [] { return false; }, 0.5);  // several back-off periods of real time
            EXPECT_GT(backend.DroppedCount(), droppedBefore);
            EXPECT_EQ(backend.QueuedCount(), queuedWithConsent);
            EXPECT_EQ(collector.Batches(), batchesWhenOff);
            EXPECT_EQ(analyticstest::ReadStore(dir.path / "store.jsonl").size(), storedAtStart);
            const long long offUntil = NowMs();

            // Consent given again in the window: the held events go out, none of the run without it.
            UserConsentManager::Instance().ShowGdprScreen(nullptr, false);
            ASSERT_NE(UserConsentManager::Instance().Window(), nullptr);
            UserConsentManager::Instance().Window()->PressAccept();
            EXPECT_EQ(engine::Prefs::GetInt("cons", 0), 1);
            EXPECT_TRUE(backend.IsAnalyticsCollectionEnabled());
            ASSERT_TRUE(StepUntil(g, idle, 10.0));
            auto stored = analyticstest::ReadStore(dir.path / "store.jsonl");
            EXPECT_GE(stored.size(), storedAtStart + static_cast<size_t>(queuedWithConsent));
            for (const auto& e : stored) {
                long long t = e.value("time", 0LL);
                EXPECT_FALSE(t > offFrom && t < offUntil) << e.dump();
            }
        }
        http.Shutdown();
    }
}

}  // namespace
