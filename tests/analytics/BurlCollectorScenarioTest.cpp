// The burl program against a collector on loopback: a fresh install sends its
// events, the next launch counts a new session, and a player without consent
// sends (and keeps) nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "LoopbackCollector.h"
#include "platform/services/AnalyticsHttpBackend.h"
#include "platform/storage/SqlitePrefsBackend.h"
#include "support/TempDir.h"

using burltest::TempDir;
using burltest::ReadFile;

namespace {

namespace fs = std::filesystem;

// Runs burl with the arguments; its output goes to a log file in the folder. The exit code.
int RunBurl(const std::string& args, const fs::path& log) {
    std::string cmd = std::string("timeout 120 '") + BURL_PROGRAM_PATH + "' " + args + " > '" + log.string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

nlohmann::json StoredUser(const fs::path& data) {
    engine::SqlitePrefsBackend prefs(data);
    auto v = prefs.Get("Kelm.AnalyticsUserData");
    return v ? nlohmann::json::parse(v->stringValue) : nlohmann::json();
}

TEST(BurlCollectorScenario, FreshInstallSendsEventsAndTheNextLaunchIsSessionTwo) {
    TempDir dir{"burl-collector"};
    analyticstest::InProcessCollector collector(analyticstest::CollectorOptions{dir.path / "store.jsonl"});
    const fs::path data = dir.path / "data";
    const std::string args = "--headless --seconds 20 --seed 3 --data-dir '" + data.string() + "' --analytics-url " +
                             collector.Url();
    ASSERT_EQ(RunBurl(args, dir.path / "first.log"), 0) << ReadFile(dir.path / "first.log");

    auto stored = analyticstest::ReadStore(dir.path / "store.jsonl");
    ASSERT_FALSE(stored.empty()) << ReadFile(dir.path / "first.log");
    std::set<std::string> ids, names;
    for (const auto& e : stored) {
        ids.insert(e["id"].get<std::string>());
        names.insert(e["name"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), stored.size()) << "every event once";
    EXPECT_TRUE(names.count("fcm_token_received")) << "the push token reached the service";
    EXPECT_EQ(StoredUser(data)["amount_session"], 1);
    // Delivered before the program ended: nothing left waiting.
    {
        engine::HttpClient* none = nullptr;
        engine::AnalyticsHttpBackend::Options o;
        o.url = collector.Url();
        o.folder = data;
        engine::AnalyticsHttpBackend queue(o, none);
        EXPECT_EQ(queue.QueuedCount(), 0);
    }

    ASSERT_EQ(RunBurl(args, dir.path / "second.log"), 0) << ReadFile(dir.path / "second.log");
    EXPECT_EQ(StoredUser(data)["amount_session"], 2);
    EXPECT_NE(ReadFile(dir.path / "second.log").find("Initializing Analytics. IsFirstSession: False Sessions: 1"),
              std::string::npos);
    EXPECT_GT(analyticstest::ReadStore(dir.path / "store.jsonl").size(), stored.size());
}

TEST(BurlCollectorScenario, NoConsentMeansNothingRecordedQueuedOrSent) {
    TempDir dir{"burl-collector"};
    analyticstest::InProcessCollector collector(analyticstest::CollectorOptions{dir.path / "store.jsonl"});
    const fs::path data = dir.path / "data";
    // A player who declines: nothing may leave the device, though the bot plays levels.
    // The debug level shows each event the game asks for.
    const std::string args = "--headless --autoplay --consent decline --seconds 30 --seed 3 --log-level debug --data-dir '" +
                             data.string() + "' --analytics-url " + collector.Url();
    ASSERT_EQ(RunBurl(args, dir.path / "run.log"), 0) << ReadFile(dir.path / "run.log");
    EXPECT_EQ(collector.Batches(), 0);
    EXPECT_TRUE(analyticstest::ReadStore(dir.path / "store.jsonl").empty());
    engine::AnalyticsHttpBackend::Options o;
    o.url = collector.Url();
    o.folder = data;
    engine::AnalyticsHttpBackend queue(o, nullptr);
    EXPECT_EQ(queue.QueuedCount(), 0);
    // The game played and asked for its events all the same; they went nowhere.
    const std::string log = ReadFile(dir.path / "run.log");
    EXPECT_NE(log.find("NeedsConsent: False"), std::string::npos);
    EXPECT_NE(log.find("Initializing Analytics."), std::string::npos);
    EXPECT_NE(log.find("key 'level_start' sent"), std::string::npos);
    EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));
}

}  // namespace
