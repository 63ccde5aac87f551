/*
 * Plays the chest room in a complete game scene and checks what the player would see and be paid.
 * The fixture starts the game with the remote values of the test, puts a scripted video player in
 * place of real ads, and finds buttons and pictures by their scene path. Launch has to run before
 * EnterRoom, because the harness and the scene pointers are null until then. After that a test
 * presses buttons, steps the clock past the timed openings and compares coins, locks, the recorded
 * video requests and the game state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "economy/ChestRoomPanel.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "ui/OfferPanel.h"
#include "ui/UIManager.h"

namespace {

using PellamSDK::Ads::AdManager;

constexpr const char* kRoom = "Canvas/ChestRoomPanel/";
// 0.3 and 1.2 make 1.5 s, so a step of this length ends about 0.05 s after the prize appears.
constexpr double kOpening = 1.55;  // trigger, 0.3 s, 1.2 s, then the prize

class ChestRoomScenario : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, so that a test can choose its remote values
    // before the harness is built. A failed ASSERT in here leaves only this function, not the test
    // that called it.
    void Launch(std::map<std::string, std::string> remote = {}) {
        burltest::GameHarnessOptions o;
        o.remoteValues = std::move(remote);
        g = std::make_unique<burltest::GameHarness>(o);
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(1.5);  // the loading overlay fades away
        ui = g->h().scene().FindObjectOfType<UIManager>(true);
        room = ui->chestRoomPanel;
        ads = g->h().scene().FindObjectOfType<AdManager>(true);
        ASSERT_NE(ads, nullptr);
        // Stands in for the video player. It notes the placement, then answers at once when
        // videoAnswer holds a value; when it is empty the callback is kept in pending, and the
        // test decides when the answer arrives.
        ads->playVideo = [this](const std::string& placement, std::function<void(bool)> done) {
            asked.push_back(placement);
            if (videoAnswer) done(*videoAnswer);
            else pending = std::move(done);
        };
        room->OnTakeShopReward.Subscribe([this](int index) { taken.push_back(index); });
    }
    // The callbacks set in Launch write into asked, pending and taken. As g is declared first it
    // would be destroyed after them, so the game is torn down here while they still exist.
    void TearDown() override { g.reset(); }

    // Through the craft stages into the finish stage, then into the room from the offer screen.
    void EnterRoom(int sprayCan) {
        g->game()->StartGameplay();
        // The limit of 8 rounds turns a stage flow that never reaches the finish into a failed
        // assertion below instead of an endless loop.
        for (int guard = 0; guard < 8 && g->state() != GameState::Finish; ++guard) {
            g->StepFrames(1);
            ASSERT_TRUE(g->FinishCurrentStage());
        }
        ASSERT_EQ(g->state(), GameState::Finish);
        // Raises the click event itself, so the room opens without waiting for the offer screen to
        // bring up its button.
        ui->offerPanel->OnClickedChestRoomButton.Invoke();
        ASSERT_TRUE(room->IsShown());
        room->SetSprayCanIndex(sprayCan);  // the prize on display, whatever the store picked
        g->StepFrames(1);
    }
    // Gives the lowest index that is still locked, or -1 when every can is unlocked. EnterRoom
    // accepts -1 too, as a room with no can to win, so a test that depends on a can should check
    // the result first.
    int LockedSprayCan() const {
        for (int i = 0; i < static_cast<int>(g->data().sprayCanData.size()); ++i)
            if (!g->data().sprayCanData[i].isUnlocked) return i;
        return -1;
    }
    // Looks at the whole parent chain: "Card/CloseButton" counts as inactive whenever Card is
    // hidden, even if the button itself is switched on. The path must exist, since the found
    // object is used without a check.
    bool Active(const std::string& path) { return g->h().Find(kRoom + path)->activeInHierarchy(); }
    bool Press(const std::string& path) { return g->h().Press(kRoom + path); }
    std::string ExitLabel() { return room->exitButtonText->text(); }
    // A key for a video, then the chest and its opening.
    void OpenChest(int i) {
        // Needs videoAnswer set to true, so that the key arrives inside the press, and a room that
        // is currently offering the video button.
        ASSERT_TRUE(Press("Card/KeyGroup/RewardedButton"));
        ASSERT_TRUE(Active("KeyBadge"));
        ASSERT_TRUE(Press("Chests/Chest" + std::to_string(i) + "/ChestButton"));
        g->StepSeconds(kOpening);
    }

    std::unique_ptr<burltest::GameHarness> g;
    UIManager* ui = nullptr;
    ChestRoomPanel* room = nullptr;
    AdManager* ads = nullptr;
    // Three settings: true for a watched video, false for a refused one, empty for one that has
    // not answered yet.
    std::optional<bool> videoAnswer = true;
    std::function<void(bool)> pending;
    std::vector<std::string> asked;
    // Can indices in the order the room announced them; a chest that pays coins adds nothing.
    std::vector<int> taken;
};

// Without a key every closed chest wears a padlock; with one they glow instead,
// and a chest that is opening shows neither.
TEST_F(ChestRoomScenario, ClosedChestsArePadlockedUntilAKeyIsHeld) {
    Launch();
    EnterRoom(LockedSprayCan());
    // Checks the chests from index from upwards, so that 1 leaves out chest 0 while it is opening
    // or open. The text in when tells in a failure which moment was being checked.
    auto expectChests = [&](bool locked, bool glowing, int from, const std::string& when) {
        for (int i = from; i < 3; ++i) {
            const std::string chest = "Chests/Chest" + std::to_string(i) + "/";
            EXPECT_EQ(Active(chest + "ChestButton/Padlock"), locked) << when << ", chest " << i;
            EXPECT_EQ(Active(chest + "Ready"), glowing) << when << ", chest " << i;
        }
    };
    expectChests(true, false, 0, "no key");
    ASSERT_TRUE(Press("Card/KeyGroup/RewardedButton"));
    g->StepFrames(1);
    expectChests(false, true, 0, "a key held");
    ASSERT_TRUE(Press("Chests/Chest0/ChestButton"));
    g->StepFrames(1);
    // The button is still active here, so the missing padlock on the next line was hidden by
    // itself and not by its parent.
    EXPECT_TRUE(Active("Chests/Chest0/ChestButton"));
    EXPECT_FALSE(Active("Chests/Chest0/ChestButton/Padlock")) << "opening";
    EXPECT_FALSE(Active("Chests/Chest0/Ready")) << "opening";
    // The key is spent when the opening starts, so the other two chests are padlocked again
    // without waiting for the prize.
    expectChests(true, false, 1, "the key used");
    g->StepSeconds(kOpening);
    EXPECT_FALSE(Active("Chests/Chest0/ChestButton/Padlock"));
    EXPECT_FALSE(Active("Chests/Chest0/Ready"));
    expectChests(true, false, 1, "after the opening");
}

TEST_F(ChestRoomScenario, ThreeKeysForVideosOpenThreeChestsThenExitEndsTheLevel) {
    Launch({{"BestRewardRate", "0,0"}});  // the can waits for the third chest
    const int can = LockedSprayCan();
    // With -1 the room would show gold instead of a can and the rest of the test would check the
    // wrong thing.
    ASSERT_GE(can, 0);
    const int levels = g->data().GeneralLevelCount;
    EnterRoom(can);
    EXPECT_EQ(room->bestRewardImage->sprite(), g->data().sprayCanData[can].storeSprite);
    EXPECT_TRUE(Active("Card/KeyGroup/RewardedButton"));
    EXPECT_TRUE(Active("Card/CloseButton"));
    EXPECT_FALSE(Active("KeyBadge"));
    EXPECT_EQ(ExitLabel(), "No, Thanks.");

    // Without a key a chest stays shut, and the room says where a key comes from for a moment.
    EXPECT_FALSE(Active("NoKeyHint"));
    ASSERT_TRUE(Press("Chests/Chest1/ChestButton"));
    EXPECT_TRUE(Active("NoKeyHint"));
    EXPECT_EQ(g->h().Find(std::string(kRoom) + "NoKeyHint/Text")->GetComponent<engine::Text>()->text(),
              "No key: watch a video to get one");
    // As long as a real opening takes, so a count still at 0 shows that the press started nothing.
    g->StepSeconds(kOpening);
    EXPECT_EQ(room->openedChestCount, 0);
    EXPECT_TRUE(Active("Chests/Chest1/ChestButton"));
    // Takes off the time already waited, which puts the clock 0.1 s past the moment the hint
    // should go.
    g->StepSeconds(ChestRoomPanel::kNoKeyHintStay - kOpening + 0.1);
    EXPECT_FALSE(Active("NoKeyHint"));

    int coins = g->data().Currency;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Press("Card/KeyGroup/RewardedButton"));
        EXPECT_FALSE(Active("Card"));  // the key is held: nothing to press but the chests
        ASSERT_TRUE(Press("Chests/Chest" + std::to_string(i) + "/ChestButton"));
        EXPECT_FALSE(Active("KeyBadge"));
        g->StepSeconds(1.0);
        // The two steps of this round are 1.0 s and 0.55 s. The first ends inside the opening,
        // where the coins must not have moved yet.
        EXPECT_EQ(g->data().Currency, coins);  // paid when the chest has opened
        g->StepSeconds(kOpening - 1.0);
        const std::string chest = "Chests/Chest" + std::to_string(i) + "/";
        EXPECT_FALSE(Active(chest + "ChestButton"));
        EXPECT_TRUE(Active(chest + "GoldReward"));
        EXPECT_FALSE(Active(chest + "ShopReward"));
        const int paid = g->data().Currency - coins;
        EXPECT_EQ(g->h().Find(kRoom + chest + "GoldReward/Count")->GetComponent<engine::Text>()->text(),
                  std::to_string(paid));
        EXPECT_EQ(paid % 50, 0);
        // Multiples of 50: the first chest pays 100, 150, 200 or 250, the second starts at 150.
        EXPECT_GE(paid, i == 0 ? 100 : 150);
        EXPECT_LE(paid, 250);
        // Moves the baseline, so that the next round measures only its own chest.
        coins = g->data().Currency;
        // Back to the choice; the way out returns a second later.
        EXPECT_TRUE(Active("Card/KeyGroup/RewardedButton"));
        EXPECT_FALSE(Active("Card/CloseButton"));
        g->StepSeconds(1.05);
        EXPECT_TRUE(Active("Card/CloseButton"));
        EXPECT_EQ(ExitLabel(), "No, Thanks.");
    }
    EXPECT_TRUE(taken.empty());
    EXPECT_FALSE(g->data().sprayCanData[can].isUnlocked);

    OpenChest(2);
    // Exactly one entry, so the two coin chests announced no can and the third announced it once.
    EXPECT_EQ(taken, std::vector<int>{can});
    EXPECT_TRUE(g->data().sprayCanData[can].isUnlocked);
    EXPECT_EQ(g->data().Currency, coins);  // the can, no coins
    EXPECT_TRUE(Active("Chests/Chest2/ShopReward"));
    EXPECT_FALSE(Active("Card/KeyGroup/RewardedButton"));
    // After the last chest the way out is there at once, without the one-second delay of the
    // earlier rounds, and its label changes because nothing is left to decline.
    EXPECT_TRUE(Active("Card/CloseButton"));
    EXPECT_EQ(ExitLabel(), "Exit");
    // One request for each key. The tap on a chest without a key, earlier in this test, asked for
    // no video.
    EXPECT_EQ(asked, std::vector<std::string>(3, "ChestRoom"));

    ASSERT_TRUE(Press("Card/CloseButton"));
    EXPECT_FALSE(room->IsShown());
    EXPECT_EQ(g->state(), GameState::Menu);
    // Leaving the room is what ends the level here: the count rises by one and, as the next line
    // shows, no more coins are paid.
    EXPECT_EQ(g->data().GeneralLevelCount, levels + 1);
    EXPECT_EQ(g->data().Currency, coins);
}

TEST_F(ChestRoomScenario, AWonCanLeavesTheLaterChestsToCoinsAndARefusedVideoGivesNoKey) {
    Launch({{"BestRewardRate", "100,100"}});
    const int can = LockedSprayCan();
    EnterRoom(can);
    videoAnswer = false;
    // The press itself succeeds; the refusal comes back through the callback, and the room must
    // stay as it was, with the video still on offer.
    ASSERT_TRUE(Press("Card/KeyGroup/RewardedButton"));
    EXPECT_FALSE(room->availableChestOpening);
    EXPECT_TRUE(Active("Card/KeyGroup/RewardedButton"));
    EXPECT_FALSE(Active("KeyBadge"));

    videoAnswer = true;
    OpenChest(0);
    EXPECT_EQ(taken, std::vector<int>{can});
    // Read after the first chest, so the difference below covers only the second and third.
    const int coins = g->data().Currency;
    OpenChest(1);
    OpenChest(2);
    EXPECT_EQ(taken.size(), 1u);  // given once
    EXPECT_TRUE(g->data().sprayCanData[can].isUnlocked);
    EXPECT_TRUE(Active("Chests/Chest1/GoldReward"));
    EXPECT_TRUE(Active("Chests/Chest2/GoldReward"));
    const int paid = g->data().Currency - coins;
    // Adds up the ranges of the two chests: 150 to 250 for the second and 200 to 300 for the
    // third, so 350 to 550 together.
    EXPECT_GE(paid, 150 + 200);
    EXPECT_LE(paid, 250 + 300);
}

TEST_F(ChestRoomScenario, WithNoCanLeftEveryChestPaysTwoToThreeHundred) {
    Launch();
    EnterRoom(-1);
    EXPECT_EQ(room->bestRewardImage->sprite(), room->goldSprite);
    for (int i = 0; i < 3; ++i) {
        const int coins = g->data().Currency;
        OpenChest(i);
        const int paid = g->data().Currency - coins;
        // Without a can the amounts don't depend on which chest is opened or when, unlike the
        // rising ranges of the other tests.
        EXPECT_TRUE(paid == 200 || paid == 250 || paid == 300) << paid;
        // The coin counter flies these coins from the chest that paid them.
        const engine::Vec3 from = g->h().Find(kRoom + std::string("Chests/Chest") + std::to_string(i))->transform().position();
        EXPECT_EQ(room->StartPos(), from);
    }
    EXPECT_TRUE(taken.empty());
}

TEST_F(ChestRoomScenario, FreeFirstKeyAndKeylessTapsAskForAVideoAndAChestOpensOnce) {
    Launch({{"ChestAvailableForFirstTime", "1"}, {"KeylessChestClickOpensRewardedVideo", "1"}});
    EnterRoom(-1);
    EXPECT_TRUE(Active("KeyBadge"));
    EXPECT_FALSE(Active("Card"));
    ASSERT_TRUE(Press("Chests/Chest0/ChestButton"));
    EXPECT_TRUE(asked.empty());  // the first key was free
    g->StepSeconds(kOpening);
    EXPECT_EQ(room->openedChestCount, 1);

    // A keyless tap plays a video and opens the tapped chest.
    ASSERT_TRUE(Press("Chests/Chest1/ChestButton"));
    EXPECT_EQ(asked, std::vector<std::string>{"ChestRoom"});
    // No time has passed since the tap, so the count goes up when an opening starts, not when the
    // prize appears.
    EXPECT_EQ(room->openedChestCount, 2);
    // The chest being opened cannot be opened twice.
    ASSERT_TRUE(Press("Chests/Chest1/ChestButton"));
    // The key is already spent, so a second tap taken as a keyless one would have asked for
    // another video.
    EXPECT_EQ(asked.size(), 1u);
    g->StepSeconds(kOpening);
    OpenChest(2);
    EXPECT_EQ(room->openedChestCount, 3);
    EXPECT_EQ(ExitLabel(), "Exit");
}

TEST_F(ChestRoomScenario, ADelayedNoThanksGrowsInAfterOneAndAHalfSeconds) {
    Launch({{"IsChestNoThxDelayed", "1"}});
    EnterRoom(-1);
    engine::Transform& exit = g->h().Find(std::string(kRoom) + "Card/CloseButton")->transform();
    EXPECT_EQ(exit.localScale().x, 0.0f);
    // At scale 0 the button can't be pressed, so the player can't leave before it has grown in.
    EXPECT_FALSE(Press("Card/CloseButton"));
    g->StepSeconds(1.5);
    // Growth may just have begun, as EnterRoom already ran a frame, hence a small limit and not
    // exactly 0.
    EXPECT_LT(exit.localScale().x, 0.1f);
    g->StepSeconds(0.75);
    // 2.25 s after entering, the scale must lie strictly between its ends, which shows that the
    // button grows and doesn't jump to full size. By 3.05 s it is complete.
    EXPECT_GT(exit.localScale().x, 0.05f);
    EXPECT_LT(exit.localScale().x, 0.99f);
    g->StepSeconds(0.8);
    EXPECT_FLOAT_EQ(exit.localScale().x, 1.0f);
    EXPECT_TRUE(Press("Card/CloseButton"));
}

TEST_F(ChestRoomScenario, AVideoThatAnswersAfterLeavingGivesNoKeyAndTheMenuDoesNotEndALevel) {
    Launch();
    // Shown and hidden outside the finish state: nothing else happens.
    room->ShowPanel();
    room->HidePanel();
    EXPECT_EQ(g->state(), GameState::Menu);
    EXPECT_EQ(g->data().GeneralLevelCount, 0);

    // Empty, so the video request stays open until the test answers it through pending.
    videoAnswer.reset();
    EnterRoom(-1);
    ASSERT_TRUE(Press("Card/KeyGroup/RewardedButton"));
    ASSERT_TRUE(pending);
    ASSERT_TRUE(Press("Card/CloseButton"));
    EXPECT_EQ(g->state(), GameState::Menu);
    // The player watched the video to its end, but the room is closed by now. A key granted here
    // would be waiting at the next visit.
    pending(true);
    EXPECT_FALSE(room->availableChestOpening);
    // Asks the badge for its own switch. Inside a hidden panel activeInHierarchy would be false in
    // any case and prove nothing.
    EXPECT_FALSE(room->keyAvailableObject->activeSelf());
}

}  // namespace
