#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "economy/OfferPanel.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/HapticHelper.h"
#include "game/HapticType.h"
#include "game/LevelManager.h"
#include "game/Values.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture2D.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "sdk/InfoDialogPanel.h"
#include "sdk/startup/Kelm.h"
#include "support/StageDriver.h"
#include "ui/ChallengePanel.h"
#include "ui/MenuPanel.h"
#include "ui/OptionButton.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsPopup.h"
#include "UiGame.h"

namespace {
using burltest::GameHarness;
using uitest::LooksHidden;
using uitest::LooksShown;
using uitest::Ui;
using PellamSDK::Ads::AdManager;

// A null button counts as inactive, and so does a button under a hidden parent, whatever its own
// switch says.
bool Active(engine::Button* b) { return b && b->gameObject()->activeInHierarchy(); }

// A launch on the menu; every start press is an order turn (frequency 1).
class OrderCardScenario : public ::testing::Test {
protected:
    void Launch(std::map<std::string, std::string> remote = {}) {
        // emplace leaves an existing key alone, so a test can still pass its own frequency.
        remote.emplace("OrderLevelFrequency", "1");
        // Without this, make_unique would build the new game while the old one was still alive,
        // since the assignment destroys the old one last.
        g.reset();  // one launch at a time
        g = std::make_unique<GameHarness>(burltest::ConsentedLaunch(std::move(remote)));
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);  // the loading overlay fades
        panel = Ui(*g)->challengePanel;
        ASSERT_NE(panel, nullptr);
    }
    void Open() {
        ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/StartButton"));
        ASSERT_TRUE(LooksShown(panel));
        // The start press only brings up the card; the level waits for an answer, so the game is
        // still in the menu.
        ASSERT_EQ(g->state(), GameState::Menu);
    }
    // The card's horizontal offset: backgroundX while it waits off screen, 0 once it has arrived.
    float CardX() const { return panel->challengePanelChild->anchoredPosition().x; }
    // The flag is static and outlives the harness, so a video made available in one test would
    // carry over into the next.
    void TearDown() override { AdManager::rewardedAvailable = false; }

    std::unique_ptr<GameHarness> g;
    ChallengePanel* panel = nullptr;
};

TEST_F(OrderCardScenario, CardSlidesInOffersTheFreeAcceptByDefaultAndPulsesItsShine) {
    Launch();
    ASSERT_GT(panel->backgroundX, 0.0f);
    EXPECT_FLOAT_EQ(CardX(), panel->backgroundX);  // waits off screen
    Open();
    EXPECT_TRUE(Active(panel->freeAcceptChallengeBtn));
    EXPECT_TRUE(Active(panel->refuseChallengeBtn));
    EXPECT_FALSE(Active(panel->acceptChallengeBtn));
    EXPECT_FALSE(panel->acceptLoadingBG->activeSelf());
    // The customer and the ordered piece are on the card.
    EXPECT_FALSE(ChallengePanel::orderClientImage.empty());
    EXPECT_EQ(panel->clientImg->sprite(), ChallengePanel::orderClientImage);
    EXPECT_EQ(panel->orderImg->sprite(), g->levels()->orderLevelImageTexture()->name());
    const int count = static_cast<int>(g->levels()->orderLevelIDList.size());
    // The order is picked as an index into orderLevelIDList, so it has to lie in 0..count-1.
    EXPECT_GE(g->levels()->randomLevelOrderId, 0);
    EXPECT_LT(g->levels()->randomLevelOrderId, count);

    // The slide is under way at 0.5 s and over at 1.05 s, so the first check finds the card
    // strictly between its two ends and the second finds it exactly at 0.
    g->StepSeconds(0.5);
    EXPECT_GT(CardX(), 0.0f);
    EXPECT_LT(CardX(), panel->backgroundX);
    // Sampled while the card is still moving, to be compared with the shine after the card has
    // arrived and the pulse has begun.
    const float shineBefore = panel->shine->alpha();
    g->StepSeconds(0.55);
    EXPECT_FLOAT_EQ(CardX(), 0.0f);
    g->StepSeconds(0.4);  // half a pulse
    EXPECT_GT(panel->shine->alpha(), shineBefore);

    // The refusal hides the card and puts it and its shine back.
    ASSERT_TRUE(g->h().Press("Canvas/ChallengePanel/Card/RefuseButton"));
    EXPECT_TRUE(LooksHidden(panel));
    EXPECT_FLOAT_EQ(CardX(), panel->backgroundX);
    EXPECT_FLOAT_EQ(panel->shine->alpha(), 75.0f / 255.0f);
    // Long enough for a pulse that was still running to move the alpha off its resting value of
    // 75/255, about 0.29.
    g->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(panel->shine->alpha(), 75.0f / 255.0f);  // the pulse is gone
}

// Both answers start the level at once; only an accepted order plays the order
// level, and only for the level it was given for.
TEST_F(OrderCardScenario, AcceptOrRefuseStartsTheLevelAndTheOrderLastsOneLevel) {
    struct Row {
        const char* button;
        bool accepted;
        const char* first;  // the line before the status line, if any
        const char* status;
    };
    const Row rows[] = {{"FreeAcceptButton", true, "REKLAMSIZ ACCEPT", " OrderStatus.Accept , id = "},
                        {"RefuseButton", false, nullptr, " OrderStatus.Reject , id = "}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        Launch();
        // Read before the card is answered, so that the log line and the level started afterwards
        // can be compared with the order that was on offer.
        const int id = g->levels()->orderlevelID();
        Open();
        // Lets the card finish its slide before a button on it is pressed.
        g->StepSeconds(1.2);
        const int coinsBefore = g->data().Currency;
        // Drops the lines from launch and opening, so the comparison below sees only what the
        // answer itself logs.
        g->log().Clear();
        ASSERT_TRUE(g->h().Press(std::string("Canvas/ChallengePanel/Card/") + r.button));
        EXPECT_EQ(g->state(), GameState::Scrape);
        EXPECT_EQ(ChallengePanel::IsChallengeAccepted, r.accepted);
        EXPECT_TRUE(LooksHidden(panel));
        for (engine::Button* b : {panel->freeAcceptChallengeBtn, panel->acceptChallengeBtn, panel->refuseChallengeBtn})
            EXPECT_FALSE(Active(b));
        // The exact lines in their order. With an order id of 7, accepting has to log "REKLAMSIZ
        // ACCEPT" and then " OrderStatus.Accept , id = 7", and refusing only " OrderStatus.Reject
        // , id = 7".
        std::vector<std::string> want;
        if (r.first) want.push_back(r.first);
        want.push_back(r.status + std::to_string(id));
        std::vector<std::string> got;
        // The video accept's line passes the filter as well, so a free accept that took the video
        // path would fail the comparison.
        for (const std::string& line : g->log().Texts())
            if (line == "REKLAMSIZ ACCEPT" || line == "REKLAMLI ACCEPT" || line.find("OrderStatus") != std::string::npos)
                got.push_back(line);
        EXPECT_EQ(got, want);
        const LevelData* level = g->levels()->CurrentLevelInstance.levelData;
        ASSERT_NE(level, nullptr);
        // Works in both directions: an accepted order has to start the ordered level, and a
        // refused one has to start a different level.
        EXPECT_EQ(level->levelId == id, r.accepted);
        if (r.accepted) {
            // The ordering customer is the first one on the offer screen.
            EXPECT_EQ(Ui(*g)->offerPanel->orderClientImage, ChallengePanel::orderClientImage);
        }

        // Finishes stage after stage until the level ends in the menu. The limit of 8 keeps a
        // level that never ends from looping forever; the check after the loop then reports it.
        for (int guard = 0; guard < 8 && g->state() != GameState::Menu; ++guard) {
            ASSERT_TRUE(g->FinishCurrentStage());
            g->StepFrames(1);
        }
        ASSERT_EQ(g->state(), GameState::Menu);
        // The acceptance is spent with the level, so the next level is not taken for an order.
        EXPECT_FALSE(ChallengePanel::IsChallengeAccepted);
        EXPECT_GE(g->data().Currency, coinsBefore);
    }
}

TEST_F(OrderCardScenario, VideoAcceptWaitsForAVideoAndPaysOnlyOnAWatchedOne) {
    Launch({{"OrderAcceptWithRewarded", "1"}});
    ASSERT_TRUE(FirebaseController::OrderAcceptWithRewarded);
    AdManager* ads = g->h().scene().FindObjectOfType<AdManager>(true);
    ASSERT_NE(ads, nullptr);
    std::vector<std::string> asked;
    std::function<void(bool)> pending;
    // Takes the place of the real video: it notes the placement and keeps the callback, so the
    // test decides when the video ends and whether it was watched.
    ads->playVideo = [&](const std::string& placement, std::function<void(bool)> done) {
        asked.push_back(placement);
        pending = std::move(done);
    };
    // Set before the card opens, so that the video button comes up in its waiting look.
    AdManager::rewardedAvailable = false;
    Open();
    EXPECT_TRUE(Active(panel->acceptChallengeBtn));
    EXPECT_FALSE(Active(panel->freeAcceptChallengeBtn));
    EXPECT_TRUE(Active(panel->refuseChallengeBtn));
    EXPECT_FALSE(panel->acceptLoadingBG->activeSelf());  // not before the card has arrived
    // The slide is over by 1.05 s. Only then does the waiting look appear, and its circle begins
    // to turn.
    g->StepSeconds(1.05);
    EXPECT_TRUE(panel->acceptLoadingBG->activeSelf());
    const float turned = panel->acceptLoadingCircle->transform().localEulerAngles().z;
    g->StepSeconds(0.5);
    EXPECT_NE(panel->acceptLoadingCircle->transform().localEulerAngles().z, turned);

    // A video loads: the waiting look goes and the circle stops.
    AdManager::NotifyRewardedLoaded();
    EXPECT_FALSE(panel->acceptLoadingBG->activeSelf());
    // The angle right after the video has loaded; it has to be the same 0.3 s later, which shows
    // that the turning has ended and not just been hidden.
    const float stopped = panel->acceptLoadingCircle->transform().localEulerAngles().z;
    g->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(panel->acceptLoadingCircle->transform().localEulerAngles().z, stopped);

    // A video that is not watched to the end changes nothing.
    ASSERT_TRUE(g->h().Press("Canvas/ChallengePanel/Card/AcceptButton"));
    ASSERT_TRUE(pending);
    // exchange empties pending before the callback runs, so a callback left from the first video
    // cannot be mistaken for the one the second press has to supply.
    std::exchange(pending, nullptr)(false);
    EXPECT_TRUE(LooksShown(panel));
    EXPECT_TRUE(Active(panel->acceptChallengeBtn));
    EXPECT_FALSE(ChallengePanel::IsChallengeAccepted);
    EXPECT_EQ(g->state(), GameState::Menu);

    // Cleared so that the log checks below cover only the watched video.
    g->log().Clear();
    ASSERT_TRUE(g->h().Press("Canvas/ChallengePanel/Card/AcceptButton"));
    std::exchange(pending, nullptr)(true);
    // Two entries show that the unwatched video did not use up the offer: the second press asked
    // for a video again, under the same placement.
    EXPECT_EQ(asked, (std::vector<std::string>{"OrderRewarded", "OrderRewarded"}));
    EXPECT_TRUE(g->log().Contains("REKLAMLI ACCEPT"));
    EXPECT_FALSE(g->log().Contains("REKLAMSIZ ACCEPT"));
    EXPECT_TRUE(g->log().Contains(" OrderStatus.Accept , id = " + std::to_string(g->levels()->orderlevelID())));
    EXPECT_TRUE(ChallengePanel::IsChallengeAccepted);
    EXPECT_EQ(g->state(), GameState::Scrape);
}

// The settings popup, with the device's facts chosen by the test.
class SettingsPopupScenario : public ::testing::Test {
protected:
    // Prefs, version and network state are set before the first frames run, so the popup finds
    // them in place when it starts. Unlike the order fixture, this does not end a running game
    // first; a test that launches twice has to reset g itself.
    void Launch(std::vector<engine::PrefEntry> prefs = {}, bool online = true) {
        auto o = burltest::ConsentedLaunch();
        for (auto& p : prefs) o.prefsAtStart.push_back(std::move(p));
        g = std::make_unique<GameHarness>(o);
        g->platform().SetAppVersion("1.4.2");
        SetOnline(online);
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);
        popup = Ui(*g)->menuPanel->settingsPopup;
        ASSERT_NE(popup, nullptr);
    }
    void SetOnline(bool online) {
        g->platform().SetReachability(online ? engine::NetworkReachability::ViaLocalAreaNetwork
                                             : engine::NetworkReachability::NotReachable);
    }
    // The card's size during the opening: 0 when closed, 1 when fully open.
    float CardScale() const { return popup->container->transform().localScale().x; }

    std::unique_ptr<GameHarness> g;
    SettingsPopup* popup = nullptr;
};

TEST_F(SettingsPopupScenario, StartsClosedWithTheVersionAndOpensOnceFromTheMenu) {
    Launch();
    EXPECT_FALSE(popup->bg->gameObject()->activeSelf());
    EXPECT_FALSE(popup->container->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(popup->bg->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(CardScale(), 0.0f);
    EXPECT_EQ(popup->versionText->text(), "v1.4.2");

    ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/SettingsButton"));
    EXPECT_TRUE(popup->IsShow());
    g->StepSeconds(0.1);
    // Taken 0.1 s into an opening that is over by 0.25 s. Had the second ShowPopup started it
    // over, the scale one frame later would be below this value.
    const float halfway = CardScale();
    EXPECT_GT(halfway, 0.0f);
    // A second open while it opens does not start the animation over.
    popup->ShowPopup();
    g->StepFrames(1);
    EXPECT_GT(CardScale(), halfway);
    g->StepSeconds(0.15);
    EXPECT_FLOAT_EQ(CardScale(), 1.0f);
    EXPECT_FLOAT_EQ(popup->bg->alpha(), 1.0f);

    // The exit and the dimmed background both close it at once.
    ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/SettingsPopup/Container/ExitButton"));
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(popup->container->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(CardScale(), 0.0f);
    // Opens the popup again because the exit button has just closed it, and the tap on the
    // background needs an open one.
    popup->ShowPopup();
    g->StepSeconds(0.3);
    g->h().Tap({0.5f, 0.03f});  // the dimmed screen below the card
    g->StepFrames(1);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(popup->bg->gameObject()->activeSelf());
}

TEST_F(SettingsPopupScenario, SwitchesShowTheStoredValueAndToggleAndStoreIt) {
    // Only the sound switch gets a stored value; the haptic switch has none and so shows the
    // default, which is on.
    Launch({{"Sound", engine::PrefValue::Int(0)}});
    OptionButton* sound = popup->soundButton;
    OptionButton* haptic = popup->hapticButton;
    // The knob sits at the right end of the track while on, at the left while off.
    auto knobX = [](OptionButton* option) {
        // A missing knob is reported here and then read as 0, which also fails the "left of" and
        // "right of" checks without touching a null pointer.
        EXPECT_TRUE(option->knob);
        return option->knob ? option->knob->anchoredPosition().x : 0.0f;
    };
    // Stored 0: outline, off colour and knob on the left from the start; absent: on.
    EXPECT_FALSE(popup->IsSoundOpen());
    EXPECT_TRUE(sound->strokeView->activeSelf());
    EXPECT_EQ(sound->render->color(), sound->offColor);
    EXPECT_LT(knobX(sound), 0.0f);
    EXPECT_FALSE(haptic->strokeView->activeSelf());
    EXPECT_EQ(haptic->render->color(), haptic->onColor);
    EXPECT_GT(knobX(haptic), 0.0f);

    // One shared list for both switches, so the final comparison checks the order of the events
    // and that each press sends exactly one.
    std::vector<std::string> heard;
    popup->OnSoundChanged.Subscribe([&](bool on) { heard.push_back(std::string("sound ") + (on ? "on" : "off")); });
    popup->OnHapticChanged.Subscribe([&](bool on) { heard.push_back(std::string("haptic ") + (on ? "on" : "off")); });
    popup->ShowPopup();
    g->StepSeconds(0.3);
    ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/SettingsPopup/Container/Sound/Switch"));
    // The default of -1 tells a value that was never written apart from a stored 0 or 1.
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 1);
    EXPECT_FALSE(sound->strokeView->activeSelf());
    EXPECT_EQ(sound->render->color(), sound->onColor);
    EXPECT_GT(knobX(sound), 0.0f);
    ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/SettingsPopup/Container/Haptic/Switch"));
    EXPECT_EQ(engine::Prefs::GetInt("Haptic", -1), 0);
    EXPECT_TRUE(haptic->strokeView->activeSelf());
    EXPECT_LT(knobX(haptic), 0.0f);
    EXPECT_FALSE(g->haptics().HapticsEnabled());  // the menu follows the haptics switch
    ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/SettingsPopup/Container/Sound/Switch"));
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"sound on", "haptic off", "sound off"}));

    // The switches are remembered by the next launch.
    auto prefs = g->Prefs();
    g.reset();
    Launch(prefs);
    // Both switches were last turned off, sound by its second press and haptic by its only one, so
    // both have to come back off.
    EXPECT_FALSE(popup->IsSoundOpen());
    EXPECT_FALSE(popup->IsHapticOpen());
    EXPECT_TRUE(popup->soundButton->strokeView->activeSelf());
    EXPECT_TRUE(popup->hapticButton->strokeView->activeSelf());
}

// Offline, the privacy button is offered and first answers with the toast; once
// it has been used online it opens the privacy options even offline.
TEST_F(SettingsPopupScenario, PrivacyButtonWithoutInternetShowsTheToastUntilUsedOnline) {
    Launch({}, false);
    popup->ShowPopup();
    EXPECT_TRUE(popup->privacyButton->gameObject()->activeSelf());
    g->StepSeconds(0.3);
    // Offline the press must not count as a use: the toast answers, the popup stays open and
    // IsPrivacyClicked stays false.
    g->log().Clear();
    ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/SettingsPopup/Container/PrivacyButton"));
    EXPECT_FALSE(popup->IsPrivacyClicked());
    EXPECT_TRUE(popup->IsShow());
    Kelm::Components::InfoDialogPanel* toast = Kelm::Core::Kelm::Instance()->InfoDialog();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->infoMessageText->text(), "No internet connection");
    // A second tap while the toast fades out starts it over from nothing.
    g->StepSeconds(1.6);
    const float fading = toast->infoMessagePanel->alpha();
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 1.0f);
    ASSERT_TRUE(g->h().Press("Canvas/MenuPanel/SettingsPopup/Container/PrivacyButton"));
    g->StepFrames(1);
    EXPECT_LT(toast->infoMessagePanel->alpha(), 0.1f);
    g->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(toast->infoMessagePanel->alpha(), 1.0f);
    EXPECT_FALSE(popup->IsPrivacyClicked());

    SetOnline(true);
    // Wipes the message, so that a toast raised by either of the next two clicks would be noticed
    // as new text.
    toast->infoMessageText->SetText("");
    popup->OnPrivacyClick();
    EXPECT_TRUE(popup->IsPrivacyClicked());
    SetOnline(false);
    popup->OnPrivacyClick();  // used once: the options open even offline
    EXPECT_EQ(toast->infoMessageText->text(), "");

    // Online, the button is there exactly when the SDK asks for it.
    popup->HidePopup();
    // The network state changes while the popup is closed, and the button is looked at only after
    // reopening, so the check covers what ShowPopup decides.
    SetOnline(true);
    popup->ShowPopup();
    // The test does not fix the SDK's answer; it only asks that the button agrees with it.
    const bool need = Kelm::Core::Kelm::Instance()->NeedShowCMPButton();
    EXPECT_EQ(popup->privacyButton->gameObject()->activeSelf(), need);
}

TEST(SettingsPopupOfferScenario, ASwitchThatIsNotOfferedIsHidden) {
    GameHarness g(burltest::ConsentedLaunch());
    // The popup is looked up with inactive objects included, straight after the launch, because
    // its switches have to be chosen before its first frame.
    auto* popup = g.h().scene().FindObjectOfType<SettingsPopup>(true);
    ASSERT_NE(popup, nullptr);
    popup->showSound = false;  // before its first frame
    ASSERT_TRUE(g.RunUntilMenu());
    EXPECT_FALSE(popup->soundButton->gameObject()->activeSelf());
    EXPECT_TRUE(popup->hapticButton->gameObject()->activeSelf());
    popup->ShowPopup();
    g.StepSeconds(0.5);
    // A press on a hidden switch finds nothing to hit and returns false, and the setting keeps its
    // default, on.
    EXPECT_FALSE(g.h().Press("Canvas/MenuPanel/SettingsPopup/Container/Sound/Switch"));
    EXPECT_TRUE(popup->IsSoundOpen());
}

// The popup's "Haptic" and the panel's "VibrationOn" are one switch: a 0 a player
// stored under either key by an earlier version keeps vibration off everywhere.
TEST(SettingsPanelScenario, BothVibrationKeysAreOneSwitchAndAStoredOffUnderEitherHolds) {
    struct Case {
        const char* what;
        std::vector<engine::PrefEntry> stored;
        bool on;
    };
    const engine::PrefValue off = engine::PrefValue::Int(0), on = engine::PrefValue::Int(1);
    const Case cases[] = {
        {"nothing stored", {}, true},
        {"popup off", {{"Haptic", off}}, false},
        {"panel off", {{"VibrationOn", off}}, false},
        {"popup off, panel on", {{"Haptic", off}, {"VibrationOn", on}}, false},
        {"popup on, panel off", {{"Haptic", on}, {"VibrationOn", off}}, false},
        {"both on", {{"Haptic", on}, {"VibrationOn", on}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = burltest::ConsentedLaunch();
        o.prefsAtStart.insert(o.prefsAtStart.end(), c.stored.begin(), c.stored.end());
        GameHarness g(o);
        ASSERT_TRUE(g.RunUntilMenu());
        g.StepSeconds(0.5);
        SettingsPopup* popup = Ui(g)->menuPanel->settingsPopup;
        SettingsPanel* panel = Ui(g)->settingsPanel;
        EXPECT_EQ(popup->IsHapticOpen(), c.on);
        EXPECT_EQ(popup->hapticButton->strokeView->activeSelf(), !c.on);
        EXPECT_EQ(panel->vibrationToggle->isOn(), c.on);
        EXPECT_EQ(panel->vibrationToggleLabel->text(), c.on ? "On" : "Off");
        EXPECT_EQ(panel->vibrationFace->strokeView->activeSelf(), !c.on);
        EXPECT_EQ(g.haptics().HapticsEnabled(), c.on);  // the haptics library starts by it
        EXPECT_EQ(HapticHelper::IsEnabled(), c.on);
    }
}

// In a level the gear under the stage's display opens the settings panel; its
// switch turns the same switch as the menu's popup, both keys and the haptics
// library with it, and "Continue" goes back to the stage.
TEST(SettingsPanelScenario, TheStageGearOpensThePanelWhoseSwitchIsThePopups) {
    auto o = burltest::ConsentedLaunch();
    o.prefsAtStart.push_back({"Haptic", engine::PrefValue::Int(0)});  // switched off on the popup earlier
    GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    SettingsPanel* panel = Ui(g)->settingsPanel;
    SettingsPopup* popup = Ui(g)->menuPanel->settingsPopup;
    const char* gear = "Canvas/StageHud/Card/SettingsButton";
    EXPECT_FALSE(g.h().Press(gear));  // only in a level
    burltest::StageDriver(g).StartScraping();
    ASSERT_TRUE(g.h().Press(gear));
    ASSERT_TRUE(LooksShown(panel));
    g.StepFrames(2);
    EXPECT_FALSE(g.h().Find(gear)->activeInHierarchy());  // the stage's display waits under the panel
    EXPECT_EQ(panel->vibrationToggleLabel->text(), "Off");

    g.haptics().Clear();
    ASSERT_TRUE(g.h().Press("Canvas/SettingsPanel/Card/Vibration/Toggle"));
    EXPECT_EQ(engine::Prefs::GetInt("VibrationOn", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("Haptic", -1), 1);
    EXPECT_EQ(panel->vibrationToggleLabel->text(), "On");
    EXPECT_FALSE(panel->vibrationFace->strokeView->activeSelf());
    EXPECT_TRUE(g.haptics().HapticsEnabled());
    EXPECT_EQ(g.haptics().Played(), (std::vector<int>{static_cast<int>(HapticType::Selection)}));
    ASSERT_TRUE(g.h().Press("Canvas/SettingsPanel/Card/CloseButton"));
    EXPECT_TRUE(LooksHidden(panel));
    g.StepFrames(2);
    EXPECT_TRUE(g.h().Find(gear)->activeInHierarchy());
    EXPECT_EQ(g.state(), GameState::Scrape);

    // Back on the menu the popup shows the switch on; turned off there, the panel shows it off.
    for (int guard = 0; guard < 8 && g.state() != GameState::Menu; ++guard) {
        ASSERT_TRUE(g.FinishCurrentStage());
        g.StepFrames(1);
    }
    ASSERT_EQ(g.state(), GameState::Menu);
    g.StepSeconds(1.0);
    popup->ShowPopup();
    g.StepSeconds(0.3);
    EXPECT_FALSE(popup->hapticButton->strokeView->activeSelf());
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/SettingsPopup/Container/Haptic/Switch"));
    EXPECT_FALSE(g.haptics().HapticsEnabled());
    EXPECT_EQ(engine::Prefs::GetInt("VibrationOn", -1), 0);
    popup->HidePopup();
    Ui(g)->ShowSettingsMenu();
    EXPECT_FALSE(panel->vibrationToggle->isOn());
    EXPECT_EQ(panel->vibrationToggleLabel->text(), "Off");
}

}  // namespace
