/*
 * Plays a level with the bot while StateShots is called after every frame, with fake capture and
 * writer functions in place of a screen and a disk. The file names that come out are checked for
 * order, for repeats and against the frame each picture holds. AfterFrame belongs after each
 * stepped frame, and Finish comes once at the end to add the "end_" shot. The second test asks for
 * the top panel and state key directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/StateShots.h"
#include "game/GameManager.h"
#include "platform/core/Time.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

// Without a display the "frame" is just its number, so each file can be checked
// against the frame it claims to show.
struct FakeFrames {
    std::vector<std::string> paths;
    std::vector<long long> shownFrames;
    // The writer captures `this`, so a FakeFrames has to stay where it was made; a copy's writer
    // would still fill the first one's vectors.
    burl::StateShots shots{(std::filesystem::temp_directory_path() / "burl-state-shots-test").string(),
                           [](int w, int h) {
                               // Four bytes a pixel: the 8 x 8 size used below gives 256 bytes,
                               // ample room for the frame number.
                               std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
                               long long frame = engine::Time::frameCount();
                               std::memcpy(pixels.data(), &frame, sizeof frame);
                               return pixels;
                           },
                           [this](const std::string& path, const std::vector<std::uint8_t>& rgba, int, int) {
                               long long frame = 0;
                               std::memcpy(&frame, rgba.data(), sizeof frame);
                               // Keeps the file name only. With no slash, npos + 1 wraps to 0 and
                               // the whole path stays.
                               paths.push_back(path.substr(path.find_last_of('/') + 1));
                               shownFrames.push_back(frame);
                               return true;
                           }};
};

// Cuts the six digits with their underscore (7) and ".png" (4), so 29 characters become 18. The
// name needs at least those 11 characters.
std::string KeyOf(const std::string& file) {  // "000612_Scrape_ScrapePanel.png" -> "Scrape_ScrapePanel"
    return file.substr(7, file.size() - 7 - 4);
}

TEST(StateShotsScenario, OneSettledShotPerScreenOfALevelNamedByFrameStateAndPanel) {
    burltest::GameHarness g(burltest::ConsentedLaunch());
    FakeFrames fake;
    auto& scene = g.h().scene();
    ASSERT_TRUE(g.h().RunUntil(
        [&] {
            fake.shots.AfterFrame(scene, 8, 8);
            // The state alone is not enough, since the loading panel can still be on top while the
            // state is Menu.
            return g.state() == GameState::Menu && g.h().scene().FindObjectOfType<GameManager>() &&
                   burl::StateShots::TopPanel(scene) == "MenuPanel";
        },
        20.0));
    AddAutoplayBot(scene);
    ASSERT_TRUE(g.h().RunUntil(
        [&] {
            fake.shots.AfterFrame(scene, 8, 8);
            return g.state() == GameState::Paint;
        },
        120.0));
    g.h().StepSeconds(1.0);
    fake.shots.Finish(scene, 8, 8);

    std::vector<std::string> keys;
    for (const auto& p : fake.paths) keys.push_back(KeyOf(p));
    // The screens in the order a player meets them; the store may open before scraping.
    std::vector<std::string> expected{"Menu_MenuPanel", "Scrape_ScrapePanel", "Scrape-half_ScrapePanel",
                                      "Cut_CutPanel"};
    // rfind(x, 0) != 0 means "does not start with x". Screens left out here may or may not get a
    // shot; the rest must match exactly, so a repeated shot fails too.
    std::vector<std::string> seen;
    for (const auto& k : keys)
        if (k.rfind("Menu_LoadingPanel", 0) != 0 && k.rfind("None", 0) != 0 && k.rfind("Scrape_StorePanel", 0) != 0 &&
            k.rfind("Paint", 0) != 0 && k.rfind("end_", 0) != 0)
            seen.push_back(k);
    EXPECT_EQ(seen, expected);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back().rfind("end_Paint_", 0), 0u) << keys.back();

    for (std::size_t i = 0; i < fake.paths.size(); ++i) {
        // The frame in the name is the frame in the picture.
        EXPECT_EQ(std::stoll(fake.paths[i].substr(0, 6)), fake.shownFrames[i]) << fake.paths[i];
        // Strictly rising numbers mean that no two files show the same frame, the one from Finish
        // included.
        if (i > 0) {
            EXPECT_GT(fake.shownFrames[i], fake.shownFrames[i - 1]);
        }
    }
    EXPECT_EQ(fake.shots.written(), static_cast<int>(fake.paths.size()));
    EXPECT_EQ(fake.shots.failed(), 0);
}

TEST(StateShotsScenario, TheTopPanelIsTheLastShownScreenAndNotAFlyingEffect) {
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.h().StepSeconds(1.0);
    auto& scene = g.h().scene();
    EXPECT_EQ(burl::StateShots::TopPanel(scene), "MenuPanel");
    EXPECT_EQ(burl::StateShots::StateKey(scene), "Menu");
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/StoreButton"));
    // The panel gets a second to settle before it is asked for.
    g.h().StepSeconds(1.0);
    EXPECT_EQ(burl::StateShots::TopPanel(scene), "StorePanel");
    ASSERT_TRUE(g.h().Press("Canvas/StorePanel/Card/CloseButton"));
    g.h().StepSeconds(1.0);
    EXPECT_EQ(burl::StateShots::TopPanel(scene), "MenuPanel");
}

}  // namespace
