/*
 * Plays whole levels through a GameHarness and checks what the rest of the game sees: the order of
 * the states, the level chosen, the counters in the save data, the events raised and the values
 * sent from remote settings. A test builds a harness, runs it to the menu and then either calls
 * PlayLevel for a complete level or calls StartGameplay and finishes the stages one at a time
 * until the menu returns. The second way lets a test look at the level while it is being played,
 * before the next one takes its place. Choices such as an accepted order or a debug level are
 * static flags, and they have to be set before the level starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelAsset.h"
#include "game/LevelManager.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "stages/SignatureManager.h"
#include "support/GameHarness.h"
#include "ui/ChallengePanel.h"

namespace {
using burltest::GameHarness;
using burltest::GameHarnessOptions;

// Values are given as text, numbers and flags included, so a test can also send text that does not
// parse.
GameHarnessOptions WithRemote(std::map<std::string, std::string> values) {
    GameHarnessOptions o;
    o.remoteValues = std::move(values);
    return o;
}

// Every state the game passes through while one level is played stage by stage.
std::vector<GameState> PlayAndRecord(GameHarness& g) {
    std::vector<GameState> seen;
    // The handler writes to a local vector by reference, so it has to be removed before the
    // function returns; the game outlives this call. The menu state already current here is not
    // recorded, which is why the expected lists begin with the first stage.
    auto handle = g.game()->OnCurrentGameStateChanged.Subscribe([&](GameState s) { seen.push_back(s); });
    // EXPECT and not ASSERT: a failing ASSERT does a bare return, which does not compile in a
    // function that returns a value, and it would also skip the Unsubscribe.
    EXPECT_TRUE(g.PlayLevel());
    g.game()->OnCurrentGameStateChanged.Unsubscribe(handle);
    return seen;
}

TEST(GameFlowScenario, DefaultLevelRunsScrapeCutPaintFinish) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    auto seen = PlayAndRecord(g);
    // The closing Menu belongs to the level: play counts as over only when the menu is back.
    // Signature is absent because that stage is skipped by default.
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Scrape, GameState::Cut, GameState::Paint, GameState::Finish,
                                            GameState::Menu}));
    EXPECT_EQ(g.scrape()->startCount, 1);
    EXPECT_EQ(g.signature()->startCount, 0);
    // Each stage got the level on the board; the scrape stage also got its top height.
    auto* board = g.levels()->CurrentLevelInstance.levelAsset.get();
    EXPECT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(g.scrape()->levelTopY, 0.1f);  // half the board thickness above the board point
    // This compares pointers, so both stages must refer to the same level entry and not just to
    // equal contents.
    EXPECT_EQ(g.finish()->currentLevelInstance.levelData, g.cut()->currentLevelInstance.levelData);
}

TEST(GameFlowScenario, SkippingScrapeStartsAtCutAndNeverStartsTheScrapeStage) {
    GameHarness g(WithRemote({{"SkipScrapeStage", "1"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    auto seen = PlayAndRecord(g);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Cut, GameState::Paint, GameState::Finish, GameState::Menu}));
    EXPECT_EQ(g.scrape()->startCount, 0);
}

TEST(GameFlowScenario, WithTheSignatureStageItFollowsPainting) {
    // The key is phrased as a skip, so "0" is what brings the stage into play.
    GameHarness g(WithRemote({{"SkipSignatureStage", "0"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    auto seen = PlayAndRecord(g);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Scrape, GameState::Cut, GameState::Paint,
                                            GameState::Signature, GameState::Finish, GameState::Menu}));
    EXPECT_EQ(g.signature()->gameData, g.game()->gameData);
}

TEST(GameFlowScenario, BoolKeySentAsTwoReadsAsOffAndTheOtherKeysStillApply) {
    // Three values are bad in different ways: "2" is no flag, "abc" is no number, and 5000000000
    // is above the 32-bit limit of 2147483647. The last two keys are valid and show that a bad
    // neighbour does not stop them from applying.
    GameHarness g(WithRemote({{"SkipSignatureStage", "2"},
                              {"OfferMinValue", "abc"},
                              {"OfferMaxValue", "5000000000"},
                              {"PremiumLevelFrequency", "7"},
                              {"LevelList", "1.3.2"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    EXPECT_FALSE(FirebaseController::SkipSignatureStage);
    EXPECT_FALSE(g.game()->skipSignatureStage);
    EXPECT_EQ(FirebaseController::OfferMinValue, 300);
    EXPECT_EQ(FirebaseController::OfferMaxValue, 500);
    EXPECT_EQ(FirebaseController::PremiumLevelFrequency, 7);
    EXPECT_EQ(FirebaseController::LevelList, "1.3.2");
    EXPECT_TRUE(g.log().Contains("Tuning key OfferMinValue is not a 32-bit integer ('abc'); using 300"));
    EXPECT_TRUE(g.log().Contains("Tuning key OfferMaxValue is not a 32-bit integer ('5000000000'); using 500"));
    EXPECT_TRUE(g.log().Contains("Tuning key SkipSignatureStage is not 0 or 1 ('2'); reading it as off"));
    // The list text has three numbers but gives two levels, the first with id 3, so its leading 1
    // does not become the first level. The ASSERT guards the index below.
    ASSERT_EQ(g.levels()->arrangedLevelDatas.size(), 2u);
    EXPECT_EQ(g.levels()->arrangedLevelDatas[0]->levelId, 3);
}

TEST(GameFlowScenario, AnOrdinaryLevelAdvancesBothCountersAndSaves) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    auto& d = g.data();
    // Step past the first premium level so the next one is ordinary.
    ASSERT_TRUE(g.PlayLevel());
    // Copied by value, because d refers to the live data that the next level changes.
    int level = d.CurrentLevel, order = d.CurrentOrderLevel, total = d.GeneralLevelCount;
    int events = 0;
    d.OnChangedCurrentLevel.Subscribe([&] { ++events; });
    ASSERT_TRUE(g.PlayLevel());
    EXPECT_EQ(d.CurrentLevel, level + 1);
    EXPECT_EQ(d.CurrentOrderLevel, order + 1);
    EXPECT_EQ(d.GeneralLevelCount, total + 1);
    EXPECT_EQ(events, 1);
    // Read from the stored preferences and not from d, so the check fails if the counters moved
    // only in memory.
    std::string saved = engine::Prefs::GetString("SaveData", "");
    EXPECT_NE(saved.find("\"currentLevel\":" + std::to_string(level + 1)), std::string::npos) << saved;
    // The next blank waits behind the menu, unscraped.
    EXPECT_NE(g.levels()->CurrentLevelInstance.levelAsset.get(), nullptr);
    EXPECT_EQ(g.state(), GameState::Menu);
}

TEST(GameFlowScenario, AnAcceptedOrderKeepsTheLevelAndRecordsItsIdOnce) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    auto& d = g.data();
    const auto& ids = g.levels()->orderLevelIDList;
    ASSERT_GE(ids.size(), 2u);
    const int count = static_cast<int>(ids.size());

    // Set before StartGameplay, which then has to put the order level on the board in place of the
    // ordinary one.
    ChallengePanel::IsChallengeAccepted = true;
    g.game()->StartGameplay();
    EXPECT_EQ(g.levels()->CurrentLevelInstance.levelData->levelId, ids[0]);
    while (g.state() != GameState::Menu) ASSERT_TRUE(g.FinishCurrentStage());
    // An order moves its own position and the general count, while the main sequence stays at 0
    // and no premium level is counted.
    EXPECT_EQ(d.CurrentLevel, 0);
    EXPECT_EQ(d.CurrentOrderLevel, 1);
    EXPECT_EQ(d.GeneralLevelCount, 1);
    EXPECT_EQ(d.PlayedPremiumLevelCount, 0);
    EXPECT_EQ(d.playedOrderLevelIdList, std::vector<int>{ids[0]});
    EXPECT_FALSE(ChallengePanel::IsChallengeAccepted);

    // The same order again (position wraps back to it): not recorded twice.
    d.SetCurrentOrderLevel(count, false);
    // Finishing the first order cleared the flag, so it has to be set again.
    ChallengePanel::IsChallengeAccepted = true;
    ASSERT_TRUE(g.PlayLevel());
    EXPECT_EQ(d.playedOrderLevelIdList, std::vector<int>{ids[0]});
    EXPECT_EQ(d.CurrentOrderLevel, count + 1);
    EXPECT_EQ(d.GeneralLevelCount, 2);
}

TEST(GameFlowScenario, PremiumGeneralSequenceWithTheDefaults) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    std::vector<int> played;
    for (int i = 0; i < 10; ++i) {
        g.game()->StartGameplay();
        // Read before the stages are finished, since the end of the level puts the next one into
        // CurrentLevelInstance.
        played.push_back(g.levels()->CurrentLevelInstance.levelData->levelId);
        EXPECT_FALSE(g.levels()->IsRandomLevel);
        while (g.state() != GameState::Menu) ASSERT_TRUE(g.FinishCurrentStage());
    }
    const auto& general = g.levels()->arrangedLevelDatas;
    const auto& premium = g.levels()->premiumLevelDatas;
    ASSERT_GE(general.size(), 7u);
    ASSERT_GE(premium.size(), 4u);
    // A premium level every third level, the general ones in the authored order between.
    EXPECT_EQ(played, (std::vector<int>{premium[0].levelId, general[0]->levelId, general[1]->levelId,
                                        premium[1].levelId, general[2]->levelId, general[3]->levelId,
                                        premium[2].levelId, general[4]->levelId, general[5]->levelId,
                                        premium[3].levelId}));
    EXPECT_EQ(g.data().PlayedPremiumLevelCount, 4);
    // The last premium level was at position 9 (0, 3, 6, 9). The default of -9999 cannot be
    // mistaken for a stored position.
    EXPECT_EQ(engine::Prefs::GetInt("LastPremiumsCurrentLevelIndex", -9999), 9);
    EXPECT_EQ(g.data().CurrentLevel, 10);

    // The rest of the general and premium levels, each once and the general ones still in order,
    // then every level is drawn at random.
    const int authored = static_cast<int>(general.size() + premium.size());
    for (int i = 10; i < authored; ++i) {
        g.game()->StartGameplay();
        played.push_back(g.levels()->CurrentLevelInstance.levelData->levelId);
        EXPECT_FALSE(g.levels()->IsRandomLevel);
        while (g.state() != GameState::Menu) ASSERT_TRUE(g.FinishCurrentStage());
    }
    std::vector<int> generalPlayed, premiumPlayed;
    // The id alone tells the kinds apart: from kPremiumIdStart upwards it is premium. Splitting
    // the list keeps the order within each kind, so the comparisons below catch a repeated,
    // missing or misplaced level without fixing how the two kinds mix.
    for (int id : played) (id >= LevelData::kPremiumIdStart ? premiumPlayed : generalPlayed).push_back(id);
    std::vector<int> generalIds, premiumIds;
    for (const auto* level : general) generalIds.push_back(level->levelId);
    for (const auto& level : premium) premiumIds.push_back(level.levelId);
    EXPECT_EQ(generalPlayed, generalIds);
    EXPECT_EQ(premiumPlayed, premiumIds);
    for (int i = 0; i < 3; ++i) {
        g.game()->StartGameplay();
        EXPECT_TRUE(g.levels()->IsRandomLevel);
        while (g.state() != GameState::Menu) ASSERT_TRUE(g.FinishCurrentStage());
    }
}

TEST(GameFlowScenario, PremiumEventFollowsEveryBuild) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    std::vector<bool> flags;
    g.levels()->isPremium.Subscribe([&](bool premium) { flags.push_back(premium); });
    ASSERT_TRUE(g.PlayLevel());  // built at start (premium 0), then the next blank behind the menu (general 0)
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

TEST(GameFlowScenario, RestartSkipsALevelAndRunsTheStartUpAgain) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    // Loads are compared with this starting count, not with a fixed number.
    int loads = engine::SceneManager::LoadCount();
    g.game()->RestartGame();
    g.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::LoadCount(), loads + 1);
    ASSERT_TRUE(g.RunUntilMenu());
    // The level goes from 0 to 1 although none was finished, and the general count stays at 0. The
    // data is fetched through g again because the scene was reloaded.
    EXPECT_EQ(g.data().CurrentLevel, 1);  // read back from the save by the new scene
    EXPECT_EQ(g.data().GeneralLevelCount, 0);
}

TEST(GameFlowScenario, DebugLevelChoiceReplaysTheChosenLevel) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    LevelManager::SRChooseLevel = true;
    // The number is an index into levelDatas, not a place in the arranged order.
    LevelManager::DebugChosenLevel = [] { return 4; };
    g.game()->StartGameplay();
    EXPECT_EQ(g.levels()->CurrentLevelInstance.levelData, &g.levels()->levelDatas[4]);
    while (g.state() != GameState::Menu) ASSERT_TRUE(g.FinishCurrentStage());
    EXPECT_EQ(g.data().CurrentLevel, 4);
    EXPECT_EQ(g.data().GeneralLevelCount, 0);  // the debug choice skips the counters
    // The choice is still switched on, so the level prepared behind the menu is the chosen one
    // again.
    EXPECT_EQ(g.levels()->CurrentLevelInstance.levelData, &g.levels()->levelDatas[4]);
}

TEST(GameFlowScenario, LevelParametersTagAdEvents) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    ASSERT_TRUE(g.PlayLevel());
    // The count is the analytics facade's: one "level_start" from scraping, one from painting.
    auto* analytics = PellamSDK::Analytics::AnalyticsManager::sInstance;
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->LevelCount(), 2);
    auto params = g.game()->GetLevelParameters();
    ASSERT_EQ(params.size(), 5u);
    using V = GameManager::LevelParameterValue;
    // One level was played, so the number is 1 and the name is the text "1". The count is 2
    // because it follows LevelCount(), which two stages raised, and not because two levels were
    // played.
    EXPECT_EQ(params[0], (GameManager::LevelParameter{"level_number", V{1}}));
    EXPECT_EQ(params[1], (GameManager::LevelParameter{"level_name", V{std::string("1")}}));
    EXPECT_EQ(params[2], (GameManager::LevelParameter{"level_count", V{2}}));
    EXPECT_EQ(params[3], (GameManager::LevelParameter{"level_random", V{false}}));
    EXPECT_EQ(params[4], (GameManager::LevelParameter{"level_type", V{std::string("NormalLevel")}}));
}

TEST(GameFlowScenario, NextUnplayedOrderSkipsPlayedOnes) {
    GameHarness g;
    ASSERT_TRUE(g.RunUntilMenu());
    auto& d = g.data();
    const auto& orders = g.levels()->orderLevelDatas;
    ASSERT_GE(orders.size(), 4u);
    EXPECT_TRUE(g.game()->IsThereUnplayedOrderLevel());
    // Holds level ids, while CurrentOrderLevel is an index. Order 0 is left unplayed, yet the
    // search moves on from it to 3.
    d.playedOrderLevelIdList = {orders[1].levelId, orders[2].levelId};
    int events = 0;
    d.OnChangedCurrentOrderLevel.Subscribe([&] { ++events; });
    g.game()->CalculateNextUnplayedOrderLevelIndex();  // from 0: 1 and 2 are played, 3 is not
    EXPECT_EQ(d.CurrentOrderLevel, 3);
    EXPECT_EQ(events, 1);
    d.playedOrderLevelIdList.clear();
    for (const auto& order : orders) d.playedOrderLevelIdList.push_back(order.levelId);
    EXPECT_FALSE(g.game()->IsThereUnplayedOrderLevel());
    // With every order played there is nothing to move to: the position stays at 3 and no second
    // event is raised.
    g.game()->CalculateNextUnplayedOrderLevelIndex();
    EXPECT_EQ(d.CurrentOrderLevel, 3);
    EXPECT_EQ(events, 1);
}

}  // namespace

namespace {

// Past the end of the level order every level is drawn at random: a premium
// level played is counted as one, and only then.
TEST(GameFlowScenario, RandomLevelsCountThePremiumOnesThatWerePlayed) {
    GameHarnessOptions o;
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)},
                      {"SaveData", engine::PrefValue::String(R"({"currentLevel":500,"playedPremiumLevelCount":50})")}};
    GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu());
    int premiumPlayed = 0;
    // The level is examined on entering Scrape, the first stage, so each one is counted once and
    // while it is still the level on the board.
    g.game()->OnCurrentGameStateChanged.Subscribe([&](GameState s) {
        const LevelData* level = g.levels()->CurrentLevelInstance.levelData;
        if (s == GameState::Scrape && level && level->IsPremium()) ++premiumPlayed;
    });
    // Only the growth is compared, so the 50 in the starting save does not matter: five premium
    // levels played must raise the counter by five.
    const int countedBefore = g.data().PlayedPremiumLevelCount;
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(g.PlayLevel()) << i;
    EXPECT_TRUE(g.levels()->IsRandomLevel);
    EXPECT_GT(premiumPlayed, 0) << "24 draws without a premium level: the test shows nothing";
    EXPECT_EQ(g.data().PlayedPremiumLevelCount - countedBefore, premiumPlayed);
}

}  // namespace
