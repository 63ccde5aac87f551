/*
 * Drives the debug options against a complete game that each test boots to its menu. Options are
 * reached in two ways: by calling SROptions directly, or through the console, which takes typed
 * "Name=value" text and button presses by name. The tests then look at what the option was meant
 * to change, such as the brush, the level, the game state, the ads or the stored consent, rather
 * than only at the option's own value. The last test goes through the on-screen console with a key
 * and its buttons.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "ads/KelmAds.h"
#include "consent/UserConsentManager.h"
#include "debug/SROptions.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelData.h"
#include "game/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/paint/DecalPainter.h"
#include "platform/services/DebugConsoleOverlay.h"
#include "platform/storage/Prefs.h"
#include "stages/PaintManager.h"
#include "support/GameHarness.h"

using burltest::GameHarness;

namespace {

burltest::GameHarnessOptions WithVideos() {
    burltest::GameHarnessOptions o;
    o.adsFill = true;
    return o;
}

// The harness is a member with an initializer, so it is fully built before the constructor body
// runs the game to the menu.
struct Booted {
    GameHarness g{WithVideos()};
    Booted() { g.RunUntilMenu(); }
    SROptions& o() { return SROptions::Current(); }
};

}  // namespace

TEST(SROptionsScenario, RegisteredAtStartUpInTableOrder) {
    Booted b;
    auto lines = b.g.console().Listing();
    std::vector<std::string> names;
    // The category is put in front here only to show the grouping; the console itself finds an
    // option by its bare name, as the later presses of "TryShowRewarded" and "Clear" do.
    for (const auto* o : b.g.console().AllOptions()) names.push_back((o->category.empty() ? "" : o->category + "/") + o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"SRchoseLevel", "LoadScene", "Cut", "LevelCount", "WoodNormalEnabled",
                                               "SkipScrapeStage", "SkipSignatureStage", "PaintBrushRadius",
                                               "PaintBrushPressure", "Ads/TryShowRewarded",
                                               "Ads/ShowMediationDebugger", "GDPR/ShowGDPRSettings", "Optin/Clear"}));
    // One row of each kind: a switch shows true or false, an action shows "(button)", a number
    // shows its value. The indexes follow the order of the names above.
    EXPECT_EQ(lines[0], "SRchoseLevel = false");
    EXPECT_EQ(lines[1], "LoadScene (button)");
    EXPECT_EQ(lines[3], "LevelCount = 0");
}

TEST(SROptionsScenario, LevelCountOutsideTheCatalogueIsStoredAsZero) {
    Booted b;
    int count = static_cast<int>(b.g.levels()->levelDatas.size());
    // The cases below store level 4, which is a valid index only when there are at least five
    // levels.
    ASSERT_GT(count, 4);
    struct Case {
        int written, stored;
    };
    // Valid values run from 0 to count - 1. With 10 levels, 9 is kept, while 10, 17 and -1 all
    // become 0 instead of the nearest valid level.
    for (Case c : {Case{4, 4}, Case{-1, 0}, Case{count, 0}, Case{count - 1, count - 1}, Case{count + 7, 0}}) {
        b.o().SetLevelCount(c.written);
        EXPECT_EQ(b.o().LevelCount(), c.stored) << c.written;
    }
    // Through the console as a tester types it.
    std::string error;
    ASSERT_TRUE(b.g.console().Assign("LevelCount=3", error)) << error;
    EXPECT_EQ(b.g.console().NumberValue("LevelCount"), std::optional<double>(3.0));
    // Numbers no int holds are outside the catalogue as well (and must not be converted blindly).
    for (const char* typed : {"LevelCount=1e308", "LevelCount=-1e308", "LevelCount=3e9"}) {
        // Put back to 3 before each try, so that the 0 read afterwards can only come from the
        // typed number and not from the try before it.
        b.o().SetLevelCount(3);
        ASSERT_TRUE(b.g.console().Assign(typed, error)) << typed << ": " << error;
        EXPECT_EQ(b.o().LevelCount(), 0) << typed;
    }
}

TEST(SROptionsScenario, BrushNumbersArePercentagesTruncated) {
    Booted b;
    auto* brush = b.g.paint()->decalPainter;
    ASSERT_NE(brush, nullptr);
    brush->SetRadius(0.185f);
    // 0.185 is 18.5 percent, and the fraction is cut off, not rounded to 19.
    EXPECT_EQ(b.o().PaintBrushRadius(), 18);
    b.o().SetPaintBrushRadius(18);
    EXPECT_FLOAT_EQ(brush->radius(), 0.18f);
    // 0.29f is stored slightly below 0.29. Multiplied by 100 as a float it rounds to exactly 29,
    // but as a double it stays near 28.9999992 and would be cut to 28, so this value guards the
    // precision of the conversion.
    brush->SetOpacity(0.29f);
    EXPECT_EQ(b.o().PaintBrushPressure(), 29);
    b.o().SetPaintBrushPressure(75);
    EXPECT_FLOAT_EQ(brush->opacity(), 0.75f);
    // A number past the int range is refused with a warning; the brush keeps its values.
    std::string error;
    b.g.console().Assign("PaintBrushRadius=1e300", error);
    b.g.console().Assign("PaintBrushPressure=-1e300", error);
    EXPECT_FLOAT_EQ(brush->radius(), 0.18f);
    EXPECT_FLOAT_EQ(brush->opacity(), 0.75f);
    const std::string allowed = " (allowed -2147483648..2147483647); using the current value";
    EXPECT_TRUE(b.g.log().Contains("Debug options: \"PaintBrushRadius\" has the unusable value 1e+300" + allowed));
    EXPECT_TRUE(b.g.log().Contains("Debug options: \"PaintBrushPressure\" has the unusable value -1e+300" + allowed));
    // A radius set elsewhere beyond any percentage reads as the largest one.
    brush->SetRadius(3e7f);
    // 3e7 times 100 is 3e9, above the int maximum of 2147483647, so the getter has to clamp before
    // it converts.
    EXPECT_EQ(b.o().PaintBrushRadius(), std::numeric_limits<int>::max());
}

TEST(SROptionsScenario, CutOnlyFinishesTheCutStage) {
    Booted b;
    b.o().Cut();  // in the menu: nothing
    b.g.StepFrames(2);
    EXPECT_EQ(b.g.state(), GameState::Menu);

    // With scraping skipped, the game gets to the cut stage without any player input.
    b.g.game()->skipScrapeStage = true;
    b.g.game()->StartGameplay();
    ASSERT_TRUE(b.g.h().RunUntil([&] { return b.g.state() == GameState::Cut; }, 5.0));
    b.o().Cut();
    EXPECT_TRUE(b.g.h().RunUntil([&] { return b.g.state() == GameState::Paint; }, 10.0));
}

TEST(SROptionsScenario, ChosenLevelIsPlayedAgainAndKept) {
    Booted b;
    std::string error;
    ASSERT_TRUE(b.g.console().Assign("SRchoseLevel=true", error)) << error;
    ASSERT_TRUE(b.g.console().Assign("LevelCount=4", error)) << error;
    ASSERT_TRUE(b.g.PlayLevel());
    EXPECT_EQ(b.g.data().CurrentLevel, 4);
    ASSERT_TRUE(b.g.levels()->CurrentLevelInstance.levelData);
    EXPECT_EQ(b.g.levels()->CurrentLevelInstance.levelData, &b.g.levels()->levelDatas[4]);
    // A second play shows that the choice holds: the level neither moves on to 5 nor falls back to
    // the saved progress.
    ASSERT_TRUE(b.g.PlayLevel());
    EXPECT_EQ(b.g.data().CurrentLevel, 4);
    // Compares addresses, so the instance must point at the catalogue's own entry; a copy with
    // equal contents would fail.
    EXPECT_EQ(b.g.levels()->CurrentLevelInstance.levelData, &b.g.levels()->levelDatas[4]);
}

TEST(SROptionsScenario, SwitchesWriteTheGameAndAnnounceTheChange) {
    Booted b;
    std::vector<std::string> heard, console;
    b.o().PropertyChanged.Subscribe([&](SROptions* sender, std::string name) {
        EXPECT_EQ(sender, &b.o());
        heard.push_back(name);
    });
    b.o().Container()->OnOptionChanged.Subscribe([&](std::string name) { console.push_back(name); });
    std::string error;
    ASSERT_TRUE(b.g.console().Assign("SkipScrapeStage=on", error));
    ASSERT_TRUE(b.g.console().Assign("SkipSignatureStage=1", error));
    ASSERT_TRUE(b.g.console().Assign("WoodNormalEnabled=false", error));
    EXPECT_TRUE(b.g.game()->skipScrapeStage);
    EXPECT_TRUE(b.g.game()->skipSignatureStage);
    EXPECT_FALSE(b.g.levels()->isWoodNormalEnabled);
    EXPECT_EQ(heard, (std::vector<std::string>{"SkipScrapeStage", "SkipSignatureStage", "WoodNormalEnabled"}));
    // Both events fire once for each accepted assignment and in the same order, whichever spelling
    // of the value was typed.
    EXPECT_EQ(console, heard);

    // What the console refuses.
    EXPECT_FALSE(b.g.console().Assign("SkipScrapeStage=maybe", error));
    EXPECT_EQ(error, "SkipScrapeStage is a switch: give true or false, not \"maybe\"");
    EXPECT_FALSE(b.g.console().Assign("LevelCount=two", error));
    EXPECT_FALSE(b.g.console().Assign("NoSuchOption=1", error));
    EXPECT_EQ(error, "no debug option named \"NoSuchOption\"");
}

TEST(SROptionsScenario, AdsButtonsReachTheAdService) {
    Booted b;
    // The video has to be loaded before the button is pressed, which takes some frames after the
    // menu appears.
    ASSERT_TRUE(b.g.h().RunUntil([] { return Kelm::Core::KelmAds::Instance().IsRewardedLoaded(false); }, 5.0));
    ASSERT_TRUE(b.g.console().Press("TryShowRewarded"));
    EXPECT_EQ(Kelm::Core::KelmAds::Instance().lastRewardedPlace, "test_sr_options");
    b.g.StepSeconds(1.5);  // its answer is dropped
    ASSERT_TRUE(b.g.console().Press("ShowMediationDebugger"));
    EXPECT_EQ(b.g.ads().DebuggerShownCount(), 1);
}

TEST(SROptionsScenario, ClearForgetsTheOptInAndTheConsent) {
    Booted b;
    engine::Prefs::SetInt("IDFAOptinResponse", 1);
    // Start-up must already have stored a consent; otherwise the checks after the press would hold
    // even if Clear did nothing.
    ASSERT_TRUE(engine::Prefs::HasKey("cons"));
    ASSERT_TRUE(b.g.console().Press("Clear"));
    EXPECT_FALSE(engine::Prefs::HasKey("IDFAOptinResponse"));
    // Clear may remove the key or leave a value of zero or less; the default of 0 covers the
    // removed key.
    EXPECT_LE(engine::Prefs::GetInt("cons", 0), 0);
    EXPECT_FALSE(PellamSDK::UserConsent::UserConsentManager::Instance().hasUserConsent());
}

TEST(SROptionsScenario, ConsoleOpensWithF1AndFlipsASwitchOnScreen) {
    Booted b;
    auto* overlay = b.g.h().scene().FindObjectOfType<engine::DebugConsoleOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->IsShown());
    engine::Input::QueueKeyDown(engine::KeyCode::F1);
    // The key press is queued and takes effect when a frame runs, so the release waits for the
    // next frame.
    b.g.StepFrames(1);
    engine::Input::QueueKeyUp(engine::KeyCode::F1);
    b.g.StepFrames(1);
    ASSERT_TRUE(overlay->IsShown());
    auto lines = overlay->ShownLines();
    // Guards the reads of index 5, which is SkipScrapeStage's place in the registration order.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[5], "SkipScrapeStage = false");
    ASSERT_TRUE(b.g.h().Press("DebugConsole/Row_SkipScrapeStage/Flip"));
    b.g.StepFrames(1);
    EXPECT_TRUE(b.g.game()->skipScrapeStage);
    EXPECT_EQ(overlay->ShownLines()[5], "SkipScrapeStage = true");
    ASSERT_TRUE(b.g.h().Press("DebugConsole/CloseButton"));
    b.g.StepFrames(1);
    EXPECT_FALSE(overlay->IsShown());
}
