/*
 * Starts the whole game three ways: with file-backed preferences and analytics as a headless run,
 * without remote configuration, and without content. The first test wires the engine, services and
 * scene by hand, runs three seconds on a manual clock, shuts down and then reads the save back
 * from disk; the other two leave the wiring to the harness.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AnalyticsJsonLinesBackend.h"
#include "platform/services/RemoteConfigServiceFactory.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefsBackend.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;

// What the program does for `burl --headless --seconds 3 --data-dir D`: the
// bundled remote file, preferences in D, analytics lines in D.
TEST(BootScenario, AHeadlessRunLeavesTheSaveInTheDataFolder) {
    fs::path dir = fs::temp_directory_path() / ("burl-boot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    burltest::ResetGameProcessState();
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::ClearSinks();
    engine::Log::AddSink(capture);
    {
        engine::Prefs::SetBackend(std::make_shared<engine::SqlitePrefsBackend>(dir));
        auto remote = engine::MakeRemoteConfigService("", nullptr);
        engine::AnalyticsJsonLinesBackend analytics((dir / "analytics.jsonl").string());
        auto clock = std::make_shared<engine::ManualClock>();
        {
            engine::Engine engine(clock);
            GameServices services;
            services.remoteConfig = remote.get();
            services.analytics = &analytics;
            engine::SceneManager::ClearBuilders();
            // The builder captures services by reference, so ClearBuilders has to run before
            // services goes out of scope.
            engine::SceneManager::RegisterBuilder(0, [&](engine::Scene& s) { BuildGameScene(s, services); });
            engine::SceneManager::LoadScene(0);
            // 180 steps of 1/60 s make three seconds; the clock moves by the same amount as the
            // step, which keeps the two in agreement.
            for (int i = 0; i < 180; ++i) {
                clock->Advance(1.0 / 60);
                engine.Step(1.0 / 60);
            }
            EXPECT_EQ(GameManager::Instance()->CurrentGameState(), GameState::Menu);
            // Quit comes before Save, so that what is written on quitting is stored as well.
            engine.Quit();
            engine::Prefs::Save();
            engine::SceneManager::ClearBuilders();
        }
        // Lets go of the backend before the folder is opened a second time below.
        engine::Prefs::SetBackend(nullptr);
    }
    burltest::ResetGameProcessState();
    engine::Log::ClearSinks();
    for (const char* line : {"Set values triggered", "RemoteConfig configured and ready!", "Fetching data...",
                             "fetch completed!!!!!!!!!", "Fetch completed successfully!"})
        EXPECT_TRUE(capture->Contains(line)) << line;

    // A new backend on the same folder sees what reached the disk, not values still in memory.
    engine::SqlitePrefsBackend stored(dir);
    auto save = stored.Get("SaveData");
    ASSERT_TRUE(save.has_value());
    auto j = nlohmann::ordered_json::parse(save->stringValue);
    EXPECT_EQ(j["currency"], 200);
    EXPECT_EQ(j["sprayIndexInProgress"], -999);
    EXPECT_EQ(j["selectedWoodId"], 1);
    EXPECT_EQ(j["colorSaveData"].size(), 30u);
    EXPECT_TRUE(stored.Has("RemoteConfig.Activated"));
    fs::remove_all(dir);
}

TEST(BootScenario, WithoutRemoteConfigurationTheMenuComesAfterTenSeconds) {
    burltest::GameHarnessOptions o;
    o.remoteConfigSource = "none";
    burltest::GameHarness g(o);
    // The wait ends between 9.9 s and 10.2 s: still None here, and Menu within the next 0.3 s.
    g.StepSeconds(9.9);
    EXPECT_EQ(g.state(), GameState::None);
    EXPECT_TRUE(g.RunUntilMenu(0.3));
}

TEST(BootScenario, WithNoContentAtAllTheGameStillStarts) {
    // The harness gets a pointer to this, so it is declared first and outlives it.
    GameContent nothing;  // as if every content file had failed to load
    burltest::GameHarnessOptions o;
    o.content = &nothing;
    burltest::GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu());
    EXPECT_TRUE(engine::Prefs::HasKey("SaveData"));
    g.game()->StartGameplay();
    EXPECT_TRUE(g.log().Contains("LevelManager: there is no level to build"));
    // The state moves on to Scrape even though no level was built.
    EXPECT_EQ(g.state(), GameState::Scrape);
}

}  // namespace
