/*
 * Checks two analytics backends that take the same events: one keeps them in memory for
 * inspection, the other appends them to a file as JSON, one object per line. The tests run on
 * in-memory preferences set up by the fixture, because the installation id lives there and
 * outlasts the backend that made it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsJsonLinesBackend.h"
#include "platform/services/AnalyticsMemoryBackend.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"

namespace {
using engine::AnalyticsParameter;

class AnalyticsServiceTest : public ::testing::Test {
protected:
    // A fresh store for each test, so an id left by one test is not found by the next.
    void SetUp() override { engine::Prefs::SetBackend(std::make_shared<engine::MemoryPrefsBackend>()); }
    void TearDown() override { engine::Prefs::SetBackend(nullptr); }
};

TEST_F(AnalyticsServiceTest, MemoryBackendKeepsTypedEventsWhileCollecting) {
    engine::AnalyticsMemoryBackend a;
    a.LogEvent("level_start", {AnalyticsParameter::Int("level_number", 3), AnalyticsParameter::Text("level_name", "3"),
                               AnalyticsParameter::Float("time", 1.5)});
    a.SetAnalyticsCollectionEnabled(false);
    // Logged while collection is off, this event is dropped and counted, not held back for later:
    // two of the three remain.
    a.LogEvent("level_finish");
    a.SetAnalyticsCollectionEnabled(true);
    a.LogEvent("level_finish");
    ASSERT_EQ(a.Events().size(), 2u);
    EXPECT_EQ(a.DroppedCount(), 1);
    EXPECT_EQ(a.Count("level_finish"), 1);
    const auto& e = a.Events()[0];
    ASSERT_NE(e.Find("level_number"), nullptr);
    EXPECT_TRUE(e.Find("level_number")->IsInt());
    EXPECT_EQ(std::get<long long>(e.Find("level_number")->value), 3);
    EXPECT_TRUE(e.Find("level_name")->IsText());
    EXPECT_TRUE(e.Find("time")->IsFloat());
    EXPECT_EQ(e.Find("missing"), nullptr);
}

TEST_F(AnalyticsServiceTest, InstallationIdIsMadeOnceAndKept) {
    engine::AnalyticsMemoryBackend a;
    std::string first, second;
    a.GetAnalyticsInstanceId([&](std::string id) { first = id; });
    // A second backend shares nothing with the first but the preferences, so an equal id must have
    // come from there.
    engine::AnalyticsMemoryBackend b;
    b.GetAnalyticsInstanceId([&](std::string id) { second = id; });
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(engine::Prefs::GetString(engine::AnalyticsService::kInstallationIdKey, ""), first);
}

TEST_F(AnalyticsServiceTest, JsonLinesBackendWritesOneEventPerLine) {
    namespace fs = std::filesystem;
    // The process id keeps runs side by side apart, and a leftover file has to go because the
    // backend appends to what it finds.
    fs::path path = fs::temp_directory_path() / ("burl-analytics-" + std::to_string(::getpid()) + ".jsonl");
    fs::remove(path);
    {
        // The inner scopes end each backend before the file is opened again or read.
        engine::AnalyticsJsonLinesBackend a(path.string());
        ASSERT_TRUE(a.IsOpen());
        a.LogEvent("level_start", {AnalyticsParameter::Int("level_number", 3), AnalyticsParameter::Text("type", "Scrape")});
        a.LogEvent("purchase", {AnalyticsParameter::Float("price", 0.25)});
    }
    {
        engine::AnalyticsJsonLinesBackend again(path.string());  // appends
        again.LogEvent("rate_us");
    }
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    // The parser throws on a line that is not one complete JSON value, so a split or joined event
    // fails here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "level_start");
    EXPECT_EQ(lines[0]["params"][0], (nlohmann::json{{"name", "level_number"}, {"type", "int"}, {"value", 3}}));
    EXPECT_EQ(lines[0]["params"][1]["type"], "text");
    EXPECT_EQ(lines[1]["params"][0]["type"], "float");
    EXPECT_DOUBLE_EQ(lines[1]["params"][0]["value"].get<double>(), 0.25);
    EXPECT_TRUE(lines[2]["params"].empty());
    EXPECT_TRUE(lines[2]["time"].is_number_integer());
    fs::remove(path);
}

}  // namespace
