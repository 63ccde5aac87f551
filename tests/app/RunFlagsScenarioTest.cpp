// Command-line choices that change what a run shows or waits for, checked on
// the real program and on the bot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "app/AutoplayBot.h"
#include "consent/GDPRWindowController.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/storage/PrefValue.h"
#include "platform/storage/SqlitePrefsBackend.h"
#include "support/BurlProgram.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string RunFor3Seconds(const fs::path& data, const std::string& logLevel, const fs::path& out) {
    const int status = burltest::RunBurlProgram(
        {"--headless", "--seconds", "3", "--seed", "2", "--log-level", logLevel, "--data-dir", data.string()}, out, 60);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << burltest::ReadFile(out);
    return burltest::ReadFile(out);
}

TEST(RunFlagsScenario, DebugLevelShowsEveryDebugLineForThatRunOnly) {
    burltest::TempDir dir{"burl-loglevel"};
    const fs::path data = dir.path / "data";
    {
        // A device told to keep the SDK quiet: errors only.
        engine::SqlitePrefsBackend store(data);
        store.Set("Kelm.Config.LogLevel", engine::PrefValue::Int(0));
        ASSERT_TRUE(store.Save());
    }
    const std::string debug = RunFor3Seconds(data, "debug", dir.path / "debug.txt");
    EXPECT_GE(CountOf(debug, "[DEBUG]Kelm/"), 1) << debug;        // the SDK's, over the stored level
    EXPECT_GE(CountOf(debug, "[debug] Firebase, parametered"), 1) << debug;  // the game's own
    EXPECT_GE(CountOf(debug, "[INFO]Kelm/"), 1) << debug;

    // The next run without the flag is back on the stored level, which stayed as it was.
    const std::string info = RunFor3Seconds(data, "info", dir.path / "info.txt");
    EXPECT_EQ(CountOf(info, "[DEBUG]Kelm/"), 0) << info;
    EXPECT_EQ(CountOf(info, "[INFO]Kelm/"), 0) << info;
    EXPECT_EQ(CountOf(info, "[debug] "), 0) << info;
    engine::SqlitePrefsBackend store(data);
    auto stored = store.Get("Kelm.Config.LogLevel");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->intValue, 0);
}

TEST(RunFlagsScenario, ABotToldToWaitLeavesTheConsentWindowOpen) {
    for (bool accepts : {false, true}) {
        burltest::GameHarnessOptions o;  // a fresh device: the window asks first
        o.freshConsent = true;
        o.acceptConsentWindow = false;
        burltest::GameHarness g(o);
        AddAutoplayBot(g.h().scene(), accepts);
        g.StepSeconds(10.0);
        const auto* window = g.h().scene().FindObjectOfType<PellamSDK::UserConsent::GDPRWindowController>();
        if (accepts) {
            EXPECT_TRUE(g.game()->IsLoadingFinished());
            EXPECT_TRUE(g.log().Contains("Autoplay: accepted the consent window"));
        } else {
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->gameObject()->activeInHierarchy());
            EXPECT_FALSE(g.game()->IsLoadingFinished());
            EXPECT_FALSE(g.log().Contains("Autoplay: accepted the consent window"));
        }
    }
}

}  // namespace
