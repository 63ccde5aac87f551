// Two runs of the program with the same seed tell the analytics dashboard the
// same story, ids included: the push token, the installation and user ids and
// the attribution id are drawn from a stream of their own seeded by --seed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/BurlProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using burltest::TempDir;

namespace {

struct SeededRun {
    std::string analytics;  // the analytics file, each event without its wall-clock time
    nlohmann::json prefs;   // the stored preferences
};

SeededRun PlaySeeded(const fs::path& folder, int seed) {
    SeededRun out;
    fs::create_directories(folder);
    const int status = burltest::RunBurlProgram({"--headless", "--autoplay", "--levels", "3", "--remote-config", "none",
                                                 "--seed", std::to_string(seed), "--data-dir", folder.string()},
                                                folder / "out.txt", 120);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << burltest::ReadFile(folder / "out.txt");
    std::ifstream in(folder / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        auto event = nlohmann::json::parse(line);
        event.erase("time");
        out.analytics += event.dump() + "\n";
    }
    const int dumped = burltest::RunBurlProgram({"prefs", "dump", "--data-dir", folder.string()}, folder / "prefs.json", 60);
    EXPECT_TRUE(WIFEXITED(dumped) && WEXITSTATUS(dumped) == 0);
    out.prefs = nlohmann::json::parse(burltest::ReadFile(folder / "prefs.json"));
    return out;
}

std::string UserId(const nlohmann::json& prefs) {
    return nlohmann::json::parse(prefs.value("Kelm.AnalyticsUserData", std::string("{}"))).value("user_id", "");
}

// The attribution id is the first-start time, a dash and 19 drawn digits.
std::string AttributionDigits(const nlohmann::json& prefs) {
    std::string id = prefs.value("Attribution.InstallId", "");
    return id.substr(id.find('-') + 1);
}

TEST(SeededRunScenario, TheSameSeedGivesTheSameAnalyticsAndIds) {
    TempDir dir{"burl-seeded"};
    const SeededRun a = PlaySeeded(dir.path / "a", 11);
    const SeededRun b = PlaySeeded(dir.path / "b", 11);
    const SeededRun other = PlaySeeded(dir.path / "c", 12);

    ASSERT_NE(a.analytics.find("\"fcm_token_received\""), std::string::npos);
    ASSERT_NE(a.analytics.find("\"level_finish\""), std::string::npos);
    EXPECT_EQ(a.analytics, b.analytics);
    for (const char* key : {"Kelm.FCMToken", "Analytics.InstallationId"}) {
        ASSERT_FALSE(a.prefs.value(key, "").empty()) << key;
        EXPECT_EQ(a.prefs.value(key, ""), b.prefs.value(key, "")) << key;
        EXPECT_NE(a.prefs.value(key, ""), other.prefs.value(key, "")) << key;
    }
    ASSERT_EQ(UserId(a.prefs).size(), 36u);
    EXPECT_EQ(UserId(a.prefs), UserId(b.prefs));
    EXPECT_NE(UserId(a.prefs), UserId(other.prefs));
    ASSERT_EQ(AttributionDigits(a.prefs).size(), 19u);
    EXPECT_EQ(AttributionDigits(a.prefs), AttributionDigits(b.prefs));
    // Another seed names everything anew.
    EXPECT_NE(a.analytics, other.analytics);
}

}  // namespace
