/*
 * Checks which level a LevelManager chooses and how it builds that level's blank, mostly with
 * small hand-made catalogues. The fixture puts process-wide state (prefs, log sinks, remote
 * defaults, the accepted-challenge flag, the random seed) into a known condition so that tests do
 * not affect one another. A test wakes a manager with its catalogues, arranges the general or
 * order list, sets the counters in GameData and then asks for a level. The choice depends on those
 * counters, so runs of levels go through a helper that asks and then advances them. Tests of the
 * blank use parsed geometry and step the engine, because some effects appear only after a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/FirebaseController.h"
#include "game/GameContent.h"
#include "game/GameData.h"
#include "game/LevelAsset.h"
#include "game/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"
#include "ui/ChallengePanel.h"

namespace {

// Carries just an id and an image name, with no geometry: enough for choosing and ordering, while
// tests that build a blank use WideLevel.
LevelData Level(int id) {
    LevelData d;
    d.levelId = id;
    d.orderImg = "order_" + std::to_string(id);
    return d;
}

std::vector<LevelData> Levels(std::initializer_list<int> ids) {
    std::vector<LevelData> out;
    for (int id : ids) out.push_back(Level(id));
    return out;
}

// Reduces a list of level pointers to ids so that a failed comparison prints readable numbers. The
// pointers must not be null.
std::vector<int> Ids(const std::vector<LevelData*>& levels) {
    std::vector<int> out;
    for (auto* l : levels) out.push_back(l->levelId);
    return out;
}

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh in-memory store per test, so counters written by one test, such as
        // LastPremiumsCurrentLevelIndex, cannot steer the next one's choice.
        engine::Prefs::SetBackend(std::make_shared<engine::MemoryPrefsBackend>());
        engine::Log::ClearSinks();
        engine::Log::AddSink(log);
        FirebaseController::ResetToDefaults();
        ChallengePanel::IsChallengeAccepted = false;
        // A fixed seed makes the random-level draws repeat from run to run.
        engine::Random::InitState(7);
    }
    void TearDown() override {
        ChallengePanel::IsChallengeAccepted = false;
        engine::Log::ClearSinks();
        engine::Prefs::SetBackend(nullptr);
    }

    // A level manager woken with these catalogues.
    LevelManager* Make(std::vector<LevelData> general, std::vector<LevelData> premium = {},
                       std::vector<LevelData> orders = {}) {
        auto* o = engine.scene().CreateObject("LevelManager");
        // Switched off before the component is added, so the manager does not wake until its three
        // catalogues are filled.
        o->SetActive(false);
        auto* lm = o->AddComponent<LevelManager>();
        lm->levelDatas = std::move(general);
        lm->premiumLevelDatas = std::move(premium);
        lm->orderLevelDatas = std::move(orders);
        o->SetActive(true);
        lm->Initialize(&data);
        return lm;
    }

    // Plays the level the manager picks now and closes it as the game flow does.
    int PlayOne(LevelManager* lm) {
        // Asking does not advance anything; the counters below do. The order matters: the premium
        // bookkeeping stores the level count at which the premium was played, so it must run
        // before CurrentLevel grows.
        LevelData* level = lm->CalculateCurrentLevelData(true);
        if (level->IsPremium()) {
            data.SetPlayedPremiumLevelCount(data.PlayedPremiumLevelCount + 1);
            engine::Prefs::SetInt("LastPremiumsCurrentLevelIndex", data.CurrentLevel);
        }
        data.SetCurrentLevel(data.CurrentLevel + 1, false);
        return level->levelId;
    }

    engine::Engine engine;
    // Shared with the log's sink list, so tests can read or clear the captured lines while logging
    // goes on.
    std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
    GameData data;
};

TEST_F(LevelManagerTest, LevelListParsing) {
    // The errors are messages that must appear; an empty list means that no error may be logged at
    // all.
    struct Case {
        std::string list;
        std::vector<int> order;
        std::vector<std::string> errors;
    };
    // Commas split categories and dots split their fields, the first being the category id.
    // "3.21.10" gives 21, 10: the list's order wins over the catalogue's, and "1.11.11" shows
    // repeats are kept. In the long case the unreadable category x takes its level 10 with it,
    // 1001 is not found because it is in the premium catalogue, and the spaces around 4 and 12 do
    // no harm. When no level survives, the whole general catalogue is used.
    const std::vector<Case> cases = {
        {"", {10, 11, 12, 20, 21}, {}},
        {"1.10.11.12,2.20.21", {10, 11, 12, 20, 21}, {}},
        {"3.21.10", {21, 10}, {}},
        {"1.11.11", {11, 11}, {}},
        {"7", {10, 11, 12, 20, 21}, {"Invalid level list data. Using default."}},
        {"x.10,2.99.abc.1001, 4 . 12 ",
         {12},
         {"Couldn't parse category id in LevelList with category id : x. Ignoring category.",
          "Couldn't find the level defined in LevelList with id : 99. Ignoring level",
          "Couldn't parse level id in LevelList [abc]",
          "Couldn't find the level defined in LevelList with id : 1001. Ignoring level"}},
        {",,", {10, 11, 12, 20, 21},
         {"Couldn't parse category id in LevelList with category id : . Ignoring category.",
          "Invalid level list data. Using default."}},
    };
    auto* lm = Make(Levels({10, 11, 12, 20, 21}), Levels({1001}));
    for (const auto& c : cases) {
        // One manager serves all the cases, so earlier messages must go or they would satisfy or
        // spoil the next check.
        log->Clear();
        lm->ArrangeLevelOrders(c.list);
        EXPECT_EQ(Ids(lm->arrangedLevelDatas), c.order) << "list '" << c.list << "'";
        std::vector<std::string> errors;
        for (const auto& line : log->Lines())
            if (line.type == engine::LogType::Error) errors.push_back(line.text);
        for (const auto& e : c.errors)
            EXPECT_TRUE(log->Contains(e)) << "list '" << c.list << "' missing: " << e;
        if (c.errors.empty()) {
            EXPECT_TRUE(errors.empty()) << "list '" << c.list << "'";
        }
    }
}

TEST_F(LevelManagerTest, RepeatedAuthoredIdIsReportedAndLeftOutOfTheTable) {
    auto* lm = Make(Levels({10, 10, 11}));
    EXPECT_TRUE(log->Contains("Duplicate level ID [10] detected. Ignoring second entry if order data exists."));
    // Checked before the indexing below, since operator[] on a map adds a missing key and would
    // change the size.
    EXPECT_EQ(lm->levelDataIdTable.size(), 2u);
    // The table points into the manager's own vector, at the first of the two entries, so that
    // vector must not reallocate while the table is in use.
    EXPECT_EQ(lm->levelDataIdTable[10], &lm->levelDatas[0]);
    lm->ArrangeLevelOrders("");
    EXPECT_EQ(Ids(lm->arrangedLevelDatas), (std::vector<int>{10, 10, 11}));  // the default keeps repeats
}

TEST_F(LevelManagerTest, OrderListParsing) {
    auto* lm = Make(Levels({1}), {}, Levels({101, 102, 103}));
    lm->ArrangeOrderLevelIDList("");
    EXPECT_EQ(lm->orderLevelIDList, (std::vector<int>{101, 102, 103}));
    EXPECT_TRUE(log->Lines().empty());

    lm->ArrangeOrderLevelIDList("103,x, 101,999");
    EXPECT_EQ(lm->orderLevelIDList, (std::vector<int>{103, 101, 999}));  // ids are not checked here
    EXPECT_TRUE(log->Contains("parsedStringIDs[i] = x"));
    // The message shows the piece as it was cut from the list: the second space belongs to " 101",
    // which still parses as 101.
    EXPECT_TRUE(log->Contains("parsedStringIDs[i] =  101"));

    log->Clear();
    // With no readable id left, the catalogue order replaces the list from the previous call
    // instead of leaving it in place.
    lm->ArrangeOrderLevelIDList("a,b");
    EXPECT_EQ(lm->orderLevelIDList, (std::vector<int>{101, 102, 103}));
    EXPECT_TRUE(log->Contains("Invalid order level list data. Using default."));
}

TEST_F(LevelManagerTest, WithoutPremiumLevelsTheOrderRunsOutIntoRandomLevels) {
    auto* lm = Make(Levels({1, 2, 3}));
    lm->ArrangeLevelOrders("");
    std::vector<int> played;
    for (int c = 0; c < 3; ++c) {
        data.SetCurrentLevel(c, false);
        played.push_back(lm->CalculateCurrentLevelData(true)->levelId);
        EXPECT_FALSE(lm->IsRandomLevel);
    }
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3}));
    std::set<int> drawn;
    // 37 draws from three levels, enough with the fixed seed for each to turn up; none may come
    // from outside the catalogue.
    for (int c = 3; c < 40; ++c) {
        data.SetCurrentLevel(c, false);
        drawn.insert(lm->CalculateCurrentLevelData(true)->levelId);
        EXPECT_TRUE(lm->IsRandomLevel);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

TEST_F(LevelManagerTest, FreshPlayerStartsWithTheFirstPremiumLevel) {
    auto* lm = Make(Levels({1, 2, 3, 4, 5}), Levels({1001, 1002}));
    lm->ArrangeLevelOrders("");
    // These two questions leave the counters alone, so the run below still begins with 1001.
    EXPECT_EQ(lm->CalculateCurrentLevelData(true)->levelId, 1001);
    EXPECT_TRUE(lm->IsCurrentLevelPremium());
    EXPECT_EQ(lm->CalculateCurrentLevelData(false)->levelId, 1);  // premium levels left out
    std::vector<int> played;
    for (int i = 0; i < 7; ++i) played.push_back(PlayOne(lm));
    // Premium levels fall at level counts 0 and 3. In between, the general position works out as
    // the level count minus the premiums played: at count 4 that is 4 - 2 = 2, which is level 3.
    EXPECT_EQ(played, (std::vector<int>{1001, 1, 2, 1002, 3, 4, 5}));
    // The eighth play has position 7 - 2 = 5, past the end of five general levels, and no premium
    // level is left.
    PlayOne(lm);
    EXPECT_TRUE(lm->IsRandomLevel);
}

TEST_F(LevelManagerTest, DamagedCountersFromASaveStillChooseALevel) {
    // A negative premium count once indexed before the first premium level.
    struct Case {
        bool withPremium;
        int current;
        int premiumPlayed;
        int expected;
    };
    // With count 1 and -3 premiums, plain subtraction would give position 4 of two levels; level 2
    // is expected, so the negative count must act as zero. The last case starts from the lowest
    // int, where subtracting 5 would overflow, and must still land on the first general level. It
    // is written as a subtraction because 2147483648 does not fit in an int.
    const Case cases[] = {
        {false, 0, -3, 1},
        {false, 1, -3, 2},
        {true, 0, -3, 1001},
        {true, -2147483647 - 1, 5, 1},
    };
    for (const auto& c : cases) {
        auto* lm = c.withPremium ? Make(Levels({1, 2}), Levels({1001})) : Make(Levels({1, 2}));
        lm->ArrangeLevelOrders("");
        // Set after Make and overwritten for each case, because all the managers made here share
        // the fixture's data.
        data.SetCurrentLevel(c.current, false);
        data.SetPlayedPremiumLevelCount(c.premiumPlayed);
        LevelData* level = lm->CalculateCurrentLevelData(true);
        // An assertion that ends the test, as the next line reads through the pointer.
        ASSERT_NE(level, nullptr) << c.current << "/" << c.premiumPlayed;
        EXPECT_EQ(level->levelId, c.expected) << c.current << "/" << c.premiumPlayed;
    }
}

TEST_F(LevelManagerTest, PremiumLevelsLeftWhenGeneralLevelsRunOutArePlayedBeforeRandomLevels) {
    // Far more than the five levels played, so after the opening 1001 no premium level falls due
    // by frequency. At count 3 the general position is 3 - 1 = 2, past the end, and the remaining
    // 1002 and 1003 fill in.
    FirebaseController::PremiumLevelFrequency = 100;
    auto* lm = Make(Levels({1, 2}), Levels({1001, 1002, 1003}));
    lm->ArrangeLevelOrders("");
    std::vector<int> played;
    for (int i = 0; i < 5; ++i) {
        played.push_back(PlayOne(lm));
        EXPECT_FALSE(lm->IsRandomLevel);
    }
    EXPECT_EQ(played, (std::vector<int>{1001, 1, 2, 1002, 1003}));
    PlayOne(lm);
    EXPECT_TRUE(lm->IsRandomLevel);
}

TEST_F(LevelManagerTest, AcceptedOrderReplacesTheChoice) {
    auto* lm = Make(Levels({1, 2}), {}, Levels({101, 102, 103}));
    lm->ArrangeLevelOrders("");
    lm->ArrangeOrderLevelIDList("102,103,555");
    ChallengePanel::IsChallengeAccepted = true;

    data.SetCurrentOrderLevel(4, false);  // 4 mod 3 = position 1
    EXPECT_EQ(lm->CalculateCurrentLevelData(true)->levelId, 103);
    EXPECT_EQ(lm->orderlevelID(), 103);
    EXPECT_EQ(lm->orderLevelImage(), "order_103");
    data.SetCurrentOrderLevel(2, false);  // 555 is not in the catalogue: the first order level
    EXPECT_EQ(lm->CalculateCurrentLevelData(true)->levelId, 101);
    // The id reported is that of the level really chosen, not the 555 in the list.
    EXPECT_EQ(lm->orderlevelID(), 101);

    // Every id played: the id the order panel drew.
    data.playedOrderLevelIdList = {102, 103, 101};
    // The order counter still stands at 2, which gave 101 above; getting 102 and then 103 shows
    // that the drawn position now decides instead.
    lm->randomLevelOrderId = 0;
    EXPECT_EQ(lm->CalculateCurrentLevelData(true)->levelId, 102);
    lm->randomLevelOrderId = 1;
    EXPECT_EQ(lm->CurrentOrderLevelData()->levelId, 103);

    ChallengePanel::IsChallengeAccepted = false;
    EXPECT_EQ(lm->CalculateCurrentLevelData(true)->levelId, 1);
}

// A real blank from level text: a 2 x 1 board, 0.4 thick.
LevelData WideLevel(int id) {
    const std::string text = std::string(R"({"levelId":)") + std::to_string(id) +
                             R"(,"blank":[2,1,0.4],"outline":[[-0.6,-0.3],[0.6,-0.3],[0.6,0.3],[-0.6,0.3]],
        "layers":[{"name":"Base","regions":[[[-0.6,-0.3],[0.6,-0.3],[0.6,0.3],[-0.6,0.3]]]},
                  {"name":"Dot","regions":[[[-0.1,-0.1],[0.1,-0.1],[0.1,0.1],[-0.1,0.1]]]}],
        "signature":[0.2,-0.1]})";
    GameContent content;
    LevelData level;
    std::string error;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot be
    // used in a function that returns a level.
    EXPECT_TRUE(content.ParseLevel(text, "wide.json", level, error)) << error;
    return level;
}

TEST_F(LevelManagerTest, TheBlankIsFittedToTheBoardAndSkinnedWithTheSelectedWood) {
    auto* board = engine.scene().CreateObject("BoardPoint");
    board->transform().SetPosition({0.5f, 0.25f, -1.0f});
    board->transform().SetEulerAngles({90, 0, 0});
    auto* cameraObject = engine.scene().CreateObject("Preview");
    auto* camera = cameraObject->AddComponent<engine::Camera>();

    // Make is not used here: the board point, the camera and the normal-map switch must also be in
    // place before the manager wakes.
    auto* o = engine.scene().CreateObject("LevelManager");
    o->SetActive(false);
    auto* lm = o->AddComponent<LevelManager>();
    lm->boardPoint = &board->transform();
    lm->previewCamera = camera;
    lm->isWoodNormalEnabled = false;
    lm->levelDatas = {WideLevel(1)};
    lm->premiumLevelDatas = {WideLevel(1001)};
    o->SetActive(true);

    auto wood = std::make_shared<engine::Material>("Standard", "Wood");
    // The material is handed a raw pointer, so this local keeps the texture alive for the
    // comparisons below.
    auto bump = std::make_shared<engine::Texture2D>(4, 4);
    wood->SetTexture("_BumpMap", bump.get());
    data.woodData.resize(1);
    data.woodData[0].material = wood;
    lm->Initialize(&data);
    lm->ArrangeLevelOrders("");

    ASSERT_NE(lm->CurrentLevelPreview, nullptr);
    EXPECT_EQ(lm->CurrentLevelPreview->width(), 256);
    EXPECT_EQ(lm->CurrentLevelPreview->depth(), 0);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 0.5f);
    // The camera sees a single layer, which is why the shape and the last layer are checked below
    // to be on it.
    EXPECT_EQ(camera->cullingMask(), 1u << lm->paintedWoodLayerIndex);

    std::vector<bool> premium;
    lm->isPremium.Subscribe([&](bool p) { premium.push_back(p); });
    lm->CreateLevel();
    auto* asset = lm->CurrentLevelInstance.levelAsset.get();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(lm->CurrentLevelInstance.levelData->levelId, 1001);
    auto& t = asset->transform();
    // The 2 x 1 x 0.4 blank becomes 1 x 1 x 0.2: 2 * 0.5, 1 * 1 and 0.4 * 0.5.
    EXPECT_NEAR(t.localScale().x, 0.5f, 1e-5);
    EXPECT_NEAR(t.localScale().y, 1.0f, 1e-5);
    EXPECT_NEAR(t.localScale().z, 0.5f, 1e-5);
    EXPECT_NEAR(glm::distance(t.position(), board->transform().position()), 0.0f, 1e-5);
    // The board is turned 90 degrees about x, so forward points straight down and the blank lies
    // flat.
    EXPECT_NEAR(glm::distance(t.forward(), glm::vec3(0, -1, 0)), 0.0f, 1e-5);
    EXPECT_EQ(asset->levelShape->layer(), lm->paintedWoodLayerIndex);
    EXPECT_EQ(asset->LastLayer->gameObject()->layer(), lm->paintedWoodLayerIndex);
    // The top is half the scaled thickness above the board's centre, 0.2 / 2 = 0.1; the paint
    // position is another 0.05 higher.
    EXPECT_NEAR(lm->LevelTopPosition().y, 0.25f + 0.1f, 1e-5);
    EXPECT_NEAR(lm->LayerPaintPosition().y, 0.25f + 0.15f, 1e-5);
    // Normal maps off: a private copy without its bump map.
    auto* shared = asset->innerRenderer->sharedMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared, wood.get());
    EXPECT_EQ(shared->GetTexture("_BumpMap"), nullptr);
    // The player's wood must keep its bump map, since the change belongs to the copy alone.
    EXPECT_EQ(wood->GetTexture("_BumpMap"), bump.get());
    EXPECT_EQ(asset->outerRenderer->sharedMaterial(), shared);

    engine.Step(1.0 / 60);  // the preview camera follows the blank
    EXPECT_NEAR(glm::distance(camera->transform().position(), t.position() + glm::vec3(0, 2, 0)), 0.0f, 1e-4);
    EXPECT_NEAR(glm::distance(camera->transform().forward(), t.forward()), 0.0f, 1e-4);

    // The next build replaces the blank at the end of the frame.
    data.SetPlayedPremiumLevelCount(1);
    // The same bookkeeping PlayOne does after a premium level, done by hand: one premium played at
    // count 0, so count 1 gives general position 1 - 1 = 0, level 1.
    engine::Prefs::SetInt("LastPremiumsCurrentLevelIndex", 0);
    data.SetCurrentLevel(1, false);
    // A weak reference does not keep the old blank alive, so it can show the destruction. After
    // the next step, asset, shared and t refer to the destroyed blank and must not be used.
    engine::WeakRef<LevelAsset> old(asset);
    lm->CreateLevel();
    EXPECT_EQ(lm->CurrentLevelInstance.levelData->levelId, 1);
    engine.Step(1.0 / 60);
    EXPECT_FALSE(old);
    EXPECT_EQ(premium, (std::vector<bool>{true, false}));
    // Blanks are children of the manager, so a single child means that the old one has gone and
    // the new one has stayed.
    EXPECT_EQ(o->transform().childCount(), 1);

    // A newly selected wood re-skins the blank on the board.
    auto birch = std::make_shared<engine::Material>("Standard", "Birch");
    data.woodData.resize(2);
    data.woodData[1].material = birch;
    // No rebuild or frame step follows: the change of selection itself must reach the blank. The
    // name is compared, not the pointer, because with normal maps off the renderer may hold a
    // copy.
    data.SetSelectedWoodIndex(1, true);
    EXPECT_EQ(lm->CurrentLevelInstance.levelAsset->innerRenderer->sharedMaterial()->name(), "Birch");
}

TEST_F(LevelManagerTest, TheCutAwayBorderIsHiddenOnceItHasFallen) {
    auto* lm = Make({WideLevel(1)});
    lm->ArrangeLevelOrders("");
    lm->CreateLevel();
    auto* border = lm->CurrentLevelInstance.levelAsset->outerBorder;
    // Placed by hand on either side of the limit, which lies between -49 and -50.5. Each position
    // needs a step, as the height is looked at during a frame.
    border->transform().SetPosition({0, -49.0f, 0});
    engine.Step(1.0 / 60);
    EXPECT_TRUE(border->activeSelf());
    border->transform().SetPosition({0, -50.5f, 0});
    engine.Step(1.0 / 60);
    EXPECT_FALSE(border->activeSelf());
}

// Orders are offered every OrderLevelFrequency levels and the order counter grows by one a level:
// the shipped order levels must all come round, whichever level the first offer falls on.
TEST_F(LevelManagerTest, EveryShippedOrderLevelComesRound) {
    std::vector<LevelData> orders;
    for (const auto& level : GameContent::Shared().orderLevels) orders.push_back(Level(level.levelId));
    // Taken before the vector is moved into the manager, after which its size can no longer be
    // relied on.
    const std::size_t count = orders.size();
    auto* lm = Make(Levels({1, 2}), {}, std::move(orders));
    lm->ArrangeLevelOrders("");
    lm->ArrangeOrderLevelIDList(FirebaseController::OrderLevelList);
    const int every = FirebaseController::OrderLevelFrequency;
    for (int first = 0; first < every; ++first) {
        std::set<int> offered;
        for (std::size_t k = 0; k < count; ++k) {
            // The counter wraps round the list, so all orders appear only if the step and the list
            // length share no factor. With three orders, a step of 2 visits positions 0, 2, 1,
            // while a step of 3 would stay on one.
            data.SetCurrentOrderLevel(first + static_cast<int>(k) * every, false);
            offered.insert(lm->CurrentOrderLevelData()->levelId);
        }
        // The set drops repeats, so a full count in as many offers means that no order came twice.
        EXPECT_EQ(offered.size(), count) << "first offer at order count " << first;
    }
}

}  // namespace
