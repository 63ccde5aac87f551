/*
 * Runs the whole game with its UI and checks what is shown as the game moves on. A change of game
 * state makes UIManager swap the active panel and show or hide the coins, while the store,
 * challenge, chest room and colour shop open on top and leave ActivePanel alone. Tests move the
 * game by state changes, canvas presses or raising a panel's event, then read panels, saved prefs
 * and haptics. The fixture starts in the menu with the loading overlay gone; tests about loading,
 * remote values or stored prefs build their own harness, as these must be set up before the
 * launch.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/particles/ParticleSystem.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/ScrapeManager.h"
#include "ui/ChallengePanel.h"
#include "ui/ChestRoomPanel.h"
#include "ui/ColorShopPanel.h"
#include "ui/CutPanel.h"
#include "ui/FinishPanel.h"
#include "ui/GoldPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/MenuPanel.h"
#include "ui/OfferPanel.h"
#include "ui/PaintPanel.h"
#include "ui/ScrapePanel.h"
#include "ui/SettingsPopup.h"
#include "ui/SettingsPanel.h"
#include "ui/StorePanel.h"
#include "ui/UnlockImageScript.h"
#include "UiGame.h"

namespace {
using burltest::GameHarness;
using burltest::GameHarnessOptions;
using uitest::LooksHidden;
using uitest::LooksShown;
using uitest::Ui;

GameHarnessOptions HeldLoading() {
    GameHarnessOptions o;
    o.holdConsent = true;  // loading stays open until CompleteConsent
    return o;
}

// The flag true also reaches inactive objects, which the loading test needs to read the text after
// the overlay has switched itself off. The path must exist, as the result of Find is used
// directly.
std::string Text(GameHarness& g, const char* path) {
    return g.h().Find(path)->GetComponentInChildren<engine::Text>(true)->text();
}

engine::Vec2 ScreenCentre() {
    return {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.5f};
}

TEST(UiStartUpScenario, FirstFrameHidesEveryPanelWithoutSavingOrDrawingBadges) {
    GameHarness g(HeldLoading());
    g.StepFrames(2);
    UIManager* ui = Ui(g);
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->allPanels.size(), 11u);
    const std::vector<BaseUIPanel*> order{ui->menuPanel,      ui->scrapePanel,    ui->cutPanel,
                                          ui->paintPanel,     ui->finishPanel,    ui->offerPanel,
                                          ui->colorShopPanel, ui->storePanel,     ui->chestRoomPanel,
                                          ui->challengePanel, ui->settingsPanel};
    EXPECT_EQ(ui->allPanels, order);
    for (BaseUIPanel* p : ui->allPanels) EXPECT_TRUE(LooksHidden(p)) << p->gameObject()->name();
    EXPECT_EQ(ui->ActivePanel(), nullptr);
    // The store's start-up notice only arms the badge refresh: no save, no badges yet.
    EXPECT_TRUE(ui->waitLoadingForGetDataFromStore);
    EXPECT_FALSE(engine::Prefs::HasKey("SaveData"));
    EXPECT_EQ(ui->brushUnlockImage->unlockTxt->text(), "");
    EXPECT_FALSE(ui->goldPanel->IsVisible());
    EXPECT_EQ(g.state(), GameState::None);
    // The overlay takes presses while loading; the canvas width reached the sliding panels.
    EXPECT_TRUE(engine::EventSystem::IsPointerOverUIElement(ScreenCentre()));
    EXPECT_FLOAT_EQ(ui->finishPanel->backgroundX, 1080.0f);
    EXPECT_FLOAT_EQ(ui->offerPanel->backgroundX, 1080.0f);
    EXPECT_FLOAT_EQ(ui->challengePanel->backgroundX, 1080.0f);

    g.CompleteConsent();
    ASSERT_TRUE(g.RunUntilMenu());
    EXPECT_EQ(ui->ActivePanel(), ui->menuPanel);
    EXPECT_TRUE(LooksShown(ui->menuPanel));
    EXPECT_TRUE(ui->goldPanel->IsVisible());
    EXPECT_TRUE(LoadingPanel::IsLoadingFinished);
}

TEST(UiStartUpScenario, LoadingTextCyclesUntilLoadingFinishesThenFadesInAThirdOfASecond) {
    GameHarness g(HeldLoading());
    g.StepFrames(1);  // the overlay's first frame starts the first cycle
    EXPECT_FALSE(LoadingPanel::IsLoadingFinished);
    const char* path = "Canvas/LoadingPanel";
    // Elapsed time in the cycle -> text; two cycles and the start of a third.
    struct Sample {
        double t;
        const char* text;
    };
    // A text lasts 0.5 s and a cycle 3 s, so a cycle has six steps over four texts and ends on
    // "Loading.". The sample at 3.25 s proves the restart: counting on would give step 6, the
    // third text "Loading..", but a new cycle shows "Loading" again. Likewise 7.4 s is 1.4 s into
    // the third cycle, step 2.
    const Sample samples[] = {{0.25, "Loading"}, {0.75, "Loading."},  {1.25, "Loading.."}, {1.75, "Loading..."},
                              {2.25, "Loading"}, {2.75, "Loading."},  {3.25, "Loading"},   {3.75, "Loading."},
                              {4.25, "Loading.."}, {4.75, "Loading..."}, {5.25, "Loading"}, {6.3, "Loading"},
                              {7.4, "Loading.."}};
    double now = 0.0;
    for (const Sample& s : samples) {
        // Sample times are absolute, so only the difference is stepped and the table must stay in
        // rising order.
        g.StepSeconds(s.t - now);
        now = s.t;
        EXPECT_EQ(Text(g, path), s.text) << "at " << s.t << " s";
    }
    auto* overlay = g.h().Find(path);
    auto* group = overlay->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    g.CompleteConsent();
    ASSERT_TRUE(g.h().RunUntil([] { return LoadingPanel::IsLoadingFinished; }, 2.0));
    const std::string frozen = Text(g, path);
    // The fade takes a third of a second: 0.15 s leaves alpha near a half, within the 0.06 margin,
    // and after 0.32 s in all the overlay has reached zero and been switched off.
    g.StepSeconds(0.15);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.06f);
    EXPECT_TRUE(overlay->activeSelf());
    g.StepSeconds(0.17);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(Text(g, path), frozen);  // the dots stopped with loading
    // Nothing of the UI covers the play field now.
    EXPECT_FALSE(engine::EventSystem::IsPointerOverUIElement(ScreenCentre()));
}

class UiFlowScenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g.RunUntilMenu());
        g.StepSeconds(0.5);  // the overlay has gone
        ui = Ui(g);
        ASSERT_NE(ui, nullptr);
    }
    GameHarness g{GameHarnessOptions{}};
    UIManager* ui = nullptr;
};

TEST_F(UiFlowScenario, EveryStateShowsItsPanelAfterHidingTheOfferScreen) {
    struct Row {
        GameState state;
        BaseUIPanel* expected;  // what shows afterwards
        bool coins;
    };
    // Signature and None keep the panel shown before; the same state again shows its panel again.
    const Row rows[] = {
        {GameState::Scrape, ui->scrapePanel, false}, {GameState::Cut, ui->cutPanel, false},
        {GameState::Paint, ui->paintPanel, false},   {GameState::Signature, ui->paintPanel, false},
        {GameState::Finish, ui->finishPanel, true},  {GameState::Finish, ui->finishPanel, true},
        {GameState::None, ui->finishPanel, false},   {GameState::Menu, ui->menuPanel, true},
    };
    // The rows form one sequence and cannot be reordered: Signature expects the paint panel only
    // because Paint came before it, and None the finish panel only because Finish did.
    for (const Row& r : rows) {
        BaseUIPanel* expected = r.expected;
        BaseUIPanel* before = ui->ActivePanel();
        ui->offerPanel->ShowPanel();  // the offer screen opens itself over whatever shows
        g.game()->ChangeCurrentGameState(r.state);
        const std::string where = "entering state " + std::to_string(static_cast<int>(r.state));
        EXPECT_TRUE(LooksHidden(ui->offerPanel)) << where;
        EXPECT_EQ(ui->ActivePanel(), expected) << where;
        EXPECT_TRUE(LooksShown(expected)) << where;
        // With the same state again, or a state without a panel of its own, the earlier panel is
        // also the expected one and must not be hidden.
        if (before && before != expected) {
            EXPECT_TRUE(LooksHidden(before)) << where;
        }
        EXPECT_EQ(ui->goldPanel->IsVisible(), r.coins) << where;
        EXPECT_EQ(ui->goldPanel->counterObject->activeSelf(), r.coins) << where;
    }
}

TEST_F(UiFlowScenario, ALevelPlayedThroughItsStagesWalksThePanels) {
    g.data().CurrentLevel = 0;  // no store before this scrape
    const bool premium = g.levels()->IsCurrentLevelPremium();
    EXPECT_EQ(ui->menuPanel->premiumLevelLabel->activeSelf(), premium);
    g.game()->StartGameplay();
    EXPECT_EQ(ui->ActivePanel(), ui->scrapePanel);
    EXPECT_EQ(ui->scrapePanel->premiumBanner->enabled(), premium);
    EXPECT_EQ(ui->cutPanel->premiumBanner->enabled(), premium);
    EXPECT_TRUE(g.scrape()->DelayedGameplayStarted());  // the panel let the scrape begin at once
    EXPECT_TRUE(LooksHidden(ui->menuPanel));
    // Hidden panels let touches through to the play field.
    EXPECT_FALSE(engine::EventSystem::IsPointerOverUIElement(ScreenCentre()));
    std::vector<BaseUIPanel*> seen;
    // The guard ends the loop after eight stages, so a game that never gets back to the menu fails
    // the state check below instead of hanging the test. A frame is stepped first to let the newly
    // entered stage run before it is finished.
    for (int guard = 0; guard < 8 && g.state() != GameState::Menu; ++guard) {
        g.StepFrames(1);
        ASSERT_TRUE(g.FinishCurrentStage());
        seen.push_back(ui->ActivePanel());
    }
    ASSERT_EQ(g.state(), GameState::Menu);
    // The panel is noted after a stage has ended, so the list starts with the cut panel and scrape
    // is missing from it. With the signature stage played, the paint panel is expected twice.
    std::vector<BaseUIPanel*> expected{ui->cutPanel, ui->paintPanel};
    if (!g.game()->skipSignatureStage) expected.push_back(ui->paintPanel);  // the signature stage keeps it
    expected.push_back(ui->finishPanel);
    expected.push_back(ui->menuPanel);
    EXPECT_EQ(seen, expected);
}

TEST_F(UiFlowScenario, CutButtonFollowsTheCuttingLine) {
    // Skipping the scrape makes StartGameplay enter the cut stage directly, so the button is seen
    // as it is on entry: locked at first, then pressable within 5 s.
    g.game()->skipScrapeStage = true;
    g.game()->StartGameplay();
    ASSERT_EQ(g.state(), GameState::Cut);
    engine::Button* press = ui->cutPanel->PressButton;
    EXPECT_FALSE(press->interactable());
    ASSERT_TRUE(g.h().RunUntil([press] { return press->interactable(); }, 5.0));
    // The next cut stage starts with the button locked again.
    for (int guard = 0; guard < 8 && g.state() != GameState::Menu; ++guard) {
        g.StepFrames(1);
        ASSERT_TRUE(g.FinishCurrentStage());
    }
    ASSERT_EQ(g.state(), GameState::Menu);
    // The same panel and button serve the second level, so a lock set only once at creation would
    // leave the button pressable here.
    g.game()->StartGameplay();
    ASSERT_EQ(g.state(), GameState::Cut);
    EXPECT_FALSE(press->interactable());
}

TEST_F(UiFlowScenario, StoreOpenedFromTheMenuSavesAndRefreshesTheBadgesWhenClosed) {
    const std::string savedBefore = engine::Prefs::GetString("SaveData");
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/StoreButton"));
    EXPECT_TRUE(LooksShown(ui->storePanel));
    EXPECT_EQ(ui->ActivePanel(), ui->menuPanel);  // opened on top
    EXPECT_TRUE(LooksShown(ui->menuPanel));
    const std::string badgeBefore = ui->brushUnlockImage->unlockTxt->text();  // drawn when the store was built

    // Written straight into the data, which saves and redraws nothing, so the save and the badge
    // text found below must come from closing the store.
    g.data().Currency = 4321;  // a change made while shopping
    g.data().brushData.at(1).isUnlocked = true;
    ASSERT_TRUE(g.h().Press("Canvas/StorePanel/Card/CloseButton"));
    EXPECT_TRUE(LooksHidden(ui->storePanel));
    const std::string saved = engine::Prefs::GetString("SaveData");
    EXPECT_NE(saved, savedBefore);
    EXPECT_NE(saved.find("\"currency\":4321"), std::string::npos) << saved;
    const std::array<int, 2> brushes = g.data().GetUnlockBrushDatas();
    const std::array<int, 2> sprays = g.data().GetUnlockSprayCanDatas();
    const std::array<int, 2> woods = g.data().GetUnlockWoodDatas();
    // The arrays hold the total at 0 and the unlocked count at 1, the reverse of how the badge
    // prints them: {12, 3} reads "3/12".
    auto text = [](std::array<int, 2> d) { return std::to_string(d[1]) + "/" + std::to_string(d[0]); };
    EXPECT_EQ(ui->brushUnlockImage->unlockTxt->text(), text(brushes));
    EXPECT_NE(ui->brushUnlockImage->unlockTxt->text(), badgeBefore);  // the brush unlocked while shopping shows
    EXPECT_EQ(ui->sprayUnlockImage->unlockTxt->text(), text(sprays));
    EXPECT_EQ(ui->woodUnlockImage->unlockTxt->text(), text(woods));
    EXPECT_FLOAT_EQ(ui->brushUnlockImage->unlockFillImage->fillAmount(),
                    static_cast<float>(brushes[1]) / static_cast<float>(brushes[0]));
    EXPECT_TRUE(ui->goldPanel->IsVisible());  // back in the menu
}

TEST_F(UiFlowScenario, BadgeButtonsOpenTheStoreAndPurchasesSave) {
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/WoodBadge"));
    EXPECT_TRUE(LooksShown(ui->storePanel));
    g.data().Currency = 99;
    // Raising the event takes the place of a real purchase; the store has not been closed, so this
    // save does not come from closing it.
    ui->storePanel->OnPurchasedItem.Invoke();
    EXPECT_NE(engine::Prefs::GetString("SaveData").find("\"currency\":99"), std::string::npos);
}

TEST_F(UiFlowScenario, OrderLevelTurnFollowsTheFrequency) {
    struct Row {
        int frequency, levelCount;
        bool offered;
    };
    // Zero or a negative frequency switches the offer off. With 4, the counts 4, 8 and 12 are
    // offered and 0 is not, although 0 is a multiple of 4; with 1 a count of 0 is offered too.
    const Row rows[] = {{4, 0, false}, {4, 1, false}, {4, 3, false}, {4, 4, true},  {4, 8, true},  {4, 12, true},
                        {4, 6, false}, {1, 0, true},  {1, 7, true},  {0, 4, false}, {0, 0, false}, {-2, 4, false}};
    for (const Row& r : rows) {
        FirebaseController::OrderLevelFrequency = r.frequency;
        g.data().GeneralLevelCount = r.levelCount;
        // Preset to the wrong answer, so the check passes only if the call writes the flag both
        // when it offers and when it does not.
        ChallengePanel::sendChallenge = !r.offered;
        ui->menuPanel->CheckOrderLevelCondition();
        EXPECT_EQ(ChallengePanel::sendChallenge, r.offered) << r.frequency << " / " << r.levelCount;
    }
    EXPECT_TRUE(g.log().Contains("GameManager.Instance.gameData.GeneralLevelCount = 12"));
}

TEST_F(UiFlowScenario, StartButtonOffersTheOrderOrStartsTheLevel) {
    FirebaseController::OrderLevelFrequency = 4;
    g.data().GeneralLevelCount = 4;
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/StartButton"));
    EXPECT_EQ(g.state(), GameState::Menu);
    EXPECT_FALSE(ui->menuPanel->startButton->gameObject()->activeSelf());
    EXPECT_TRUE(LooksShown(ui->challengePanel));
    EXPECT_EQ(ui->ActivePanel(), ui->menuPanel);
    EXPECT_TRUE(g.log().Contains("GameManager.Instance.gameData.GeneralLevelCount = 4"));

    ui->challengePanel->HidePanel();
    g.data().CurrentLevel = 0;
    g.data().GeneralLevelCount = 5;
    // A count of 5 is not a multiple of 4, so the same click starts the level this time. Calling
    // the handler directly keeps this half independent of the start button, which was hidden
    // above.
    ui->menuPanel->StartButtonClicked();
    EXPECT_EQ(g.state(), GameState::Scrape);
    EXPECT_FALSE(ChallengePanel::sendChallenge);
}

TEST_F(UiFlowScenario, StoreOpensBeforeTheScrapeOfEveryFourthLevelOnlyWhileItemsAreLocked) {
    ASSERT_FALSE(g.data().IsAllItemsUnlocked());
    for (int level = 0; level <= 16; ++level) {
        // With frequency 4 and limit 3 the turns are one past a multiple of 4: levels 1, 5 and 9.
        // Level 13 would be the fourth turn, so the limit shuts it out.
        const bool expected = level == 1 || level == 5 || level == 9;
        EXPECT_EQ(ui->scrapePanel->ShouldOpenStoreBefore(level), expected) << level;
    }
    // Level index 1: the store opens over the scrape panel; scraping waits for it to close.
    g.data().CurrentLevel = 1;
    g.game()->StartGameplay();
    ASSERT_EQ(g.state(), GameState::Scrape);
    EXPECT_TRUE(ui->scrapePanel->forceOpenStore);
    EXPECT_TRUE(LooksShown(ui->storePanel));
    EXPECT_EQ(ui->ActivePanel(), ui->scrapePanel);
    // Without the store the scrape begins at once, so two seconds with no start show that the open
    // store is what holds it.
    g.StepSeconds(2.0);
    EXPECT_FALSE(g.scrape()->DelayedGameplayStarted());
    ASSERT_TRUE(g.h().Press("Canvas/StorePanel/Card/CloseButton"));
    EXPECT_TRUE(g.scrape()->DelayedGameplayStarted());
    EXPECT_FALSE(ui->goldPanel->IsVisible());  // closed during the scrape stage
}

TEST_F(UiFlowScenario, StoreNeverOpensBeforeTheScrapeOnceEverythingIsUnlocked) {
    for (auto& item : g.data().woodData) item.isUnlocked = true;
    for (auto& item : g.data().brushData) item.isUnlocked = true;
    for (auto& item : g.data().sprayCanData) item.isUnlocked = true;
    ASSERT_TRUE(g.data().IsAllItemsUnlocked());
    // Level 5 is a store turn while items are locked, so only the unlocked lists can keep the
    // store shut here.
    g.data().CurrentLevel = 5;
    g.game()->StartGameplay();
    EXPECT_FALSE(ui->scrapePanel->forceOpenStore);
    EXPECT_TRUE(LooksHidden(ui->storePanel));
    EXPECT_TRUE(g.scrape()->DelayedGameplayStarted());
}

TEST(UiStorePopupScenario, FrequencyAndLimitComeFromTheTuningValue) {
    struct Row {
        const char* value;
        int frequency, limit;
    };
    // Two numbers are taken, with spaces around them allowed; one or three numbers, letters or an
    // empty text leave both values at 4 and 3 and do not change just one. The value is handed over
    // at launch, so each row needs a game of its own.
    const Row rows[] = {{"2,5", 2, 5}, {"4,3", 4, 3}, {"7", 4, 3},     {"", 4, 3},
                        {"1,2,3", 4, 3}, {"a,b", 4, 3}, {" 3 , 2", 3, 2}};
    for (const Row& r : rows) {
        GameHarnessOptions o;
        o.remoteValues = std::map<std::string, std::string>{{"GeneralStoreShowFrequency", r.value}};
        GameHarness g(o);
        ASSERT_TRUE(g.RunUntilMenu());
        ScrapePanel* scrape = Ui(g)->scrapePanel;
        g.data().CurrentLevel = 0;
        g.game()->StartGameplay();  // the first show reads the value
        EXPECT_TRUE(scrape->isInitialied);
        EXPECT_EQ(scrape->generalStorePopupFrequency, r.frequency) << '"' << r.value << '"';
        EXPECT_EQ(scrape->generalStorePopupLimit, r.limit) << '"' << r.value << '"';
    }
}

TEST_F(UiFlowScenario, SplashBackgroundAndLogoShowOnTheFirstMenuOnly) {
    MenuPanel* menu = ui->menuPanel;
    EXPECT_TRUE(menu->firstShowPassed);
    EXPECT_TRUE(menu->backgroundImage->activeSelf());
    EXPECT_TRUE(menu->logoImage->activeSelf());
    EXPECT_TRUE(menu->starsParticleSystem->gameObject()->activeSelf());
    // The menu comes back for its second show, with firstShowPassed set since the first; the
    // splash parts go while the start button stays.
    ASSERT_TRUE(g.PlayLevel());
    EXPECT_TRUE(LooksShown(menu));
    EXPECT_FALSE(menu->backgroundImage->activeSelf());
    EXPECT_FALSE(menu->logoImage->activeSelf());
    EXPECT_TRUE(menu->startButton->gameObject()->activeSelf());
}

TEST_F(UiFlowScenario, FinishBannerSweepsThroughTheScreen) {
    FinishPanel* finish = ui->finishPanel;
    auto* banner = finish->congrats->rectTransform();
    const float y = finish->congratsY;
    g.game()->ChangeCurrentGameState(GameState::Finish);
    // The banner starts one canvas width to the left, x = -1080, and moves evenly to the centre in
    // about a second: half-way, -540, at 0.5 s. It still rests there at 2.45 s and is one width to
    // the right by 3.65 s, with its height unchanged.
    EXPECT_FLOAT_EQ(banner->anchoredPosition().x, -1080.0f);
    EXPECT_FLOAT_EQ(banner->anchoredPosition().y, y);
    EXPECT_FLOAT_EQ(finish->nextButtonRect->transform().localScale().x, 0.0f);
    g.StepSeconds(0.5);
    EXPECT_NEAR(banner->anchoredPosition().x, -540.0f, 25.0f);
    g.StepSeconds(0.55);
    EXPECT_NEAR(banner->anchoredPosition().x, 0.0f, 0.5f);
    g.StepSeconds(1.4);
    EXPECT_NEAR(banner->anchoredPosition().x, 0.0f, 0.5f);
    g.StepSeconds(1.2);
    EXPECT_NEAR(banner->anchoredPosition().x, 1080.0f, 0.5f);
    EXPECT_FLOAT_EQ(banner->anchoredPosition().y, y);
}

TEST_F(UiFlowScenario, ColourShopFromThePaintPanelShowsTheCoinsAfterATenthAndPaysRefills) {
    g.game()->ChangeCurrentGameState(GameState::Paint);
    ASSERT_FALSE(ui->goldPanel->IsVisible());
    ui->paintPanel->OnColorShopRequested.Invoke(-1);
    EXPECT_TRUE(LooksShown(ui->colorShopPanel));
    EXPECT_EQ(ui->ActivePanel(), ui->paintPanel);
    EXPECT_TRUE(ui->goldPanel->IsVisible());  // the shop's own shown notice
    // The coins are shown twice, at once by the shop's own notice and again about 0.1 s after the
    // request. Hiding them in between lets the second one be seen: still hidden at 0.05 s, shown
    // at 0.12 s.
    ui->goldPanel->SetVisible(false);
    g.StepSeconds(0.05);
    EXPECT_FALSE(ui->goldPanel->IsVisible());
    g.StepSeconds(0.07);
    EXPECT_TRUE(ui->goldPanel->IsVisible());

    g.data().SetCurrency(500, false);
    ui->colorShopPanel->OnRefilledPalette.Invoke(0, 120);
    EXPECT_EQ(g.data().Currency, 380);
    // Changed past the refill, so a save holding 377 can only have been written by closing the
    // shop.
    g.data().Currency = 377;
    ui->colorShopPanel->HidePanel();
    EXPECT_FALSE(ui->goldPanel->IsVisible());  // paint state
    EXPECT_NE(engine::Prefs::GetString("SaveData").find("\"currency\":377"), std::string::npos);
}

TEST_F(UiFlowScenario, ChestRoomFromTheOfferScreenEndsTheLevelWhenClosedInTheFinishState) {
    const int levels = g.data().GeneralLevelCount;
    ui->chestRoomPanel->ShowPanel();
    ui->chestRoomPanel->HidePanel();  // in the menu: nothing happens
    EXPECT_EQ(g.state(), GameState::Menu);
    EXPECT_EQ(g.data().GeneralLevelCount, levels);

    g.data().CurrentLevel = 0;
    g.game()->StartGameplay();
    for (int guard = 0; guard < 8 && g.state() != GameState::Finish; ++guard) {
        g.StepFrames(1);
        ASSERT_TRUE(g.FinishCurrentStage());
    }
    ASSERT_EQ(g.state(), GameState::Finish);
    ui->offerPanel->OnClickedChestRoomButton.Invoke();
    EXPECT_TRUE(LooksShown(ui->chestRoomPanel));
    EXPECT_EQ(ui->ActivePanel(), ui->finishPanel);
    // The same close that did nothing in the menu now ends the level, because the state is Finish:
    // back to the menu with the level count one higher.
    ASSERT_TRUE(g.h().Press("Canvas/ChestRoomPanel/Card/CloseButton"));
    EXPECT_EQ(g.state(), GameState::Menu);
    EXPECT_EQ(g.data().GeneralLevelCount, levels + 1);
    EXPECT_EQ(ui->ActivePanel(), ui->menuPanel);
}

TEST_F(UiFlowScenario, SettingsHapticSwitchTurnsTheHapticsOnAndOffAndPlaysASelectionWhenOn) {
    SettingsPopup* popup = ui->menuPanel->settingsPopup;
    EXPECT_TRUE(g.haptics().HapticsEnabled());  // "Haptic" absent: on
    // Drops whatever start-up may have requested, so the lists below hold only what the switch
    // causes.
    g.haptics().Clear();
    popup->OnHapticChanged.Invoke(false);
    EXPECT_FALSE(g.haptics().HapticsEnabled());
    EXPECT_TRUE(g.haptics().Requested().empty());
    popup->OnHapticChanged.Invoke(true);
    EXPECT_TRUE(g.haptics().HapticsEnabled());
    EXPECT_EQ(g.haptics().Played(), (std::vector<int>{0}));  // the "selection" preset
}

TEST(UiHapticsScenario, TheMenuStartsTheHapticsByTheStoredSwitch) {
    GameHarnessOptions o;
    o.prefsAtStart = {{"Haptic", engine::PrefValue::Int(0)}};
    GameHarness g(o);
    // A single frame must be enough, so the stored 0 applies from the start and haptics are not
    // left on until the menu appears.
    g.StepFrames(1);
    EXPECT_FALSE(g.haptics().HapticsEnabled());
}

TEST_F(UiFlowScenario, RestartReloadsTheSceneWithAFreshScreenFlow) {
    const int level = g.data().CurrentLevel;
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/RestartButton"));
    g.StepFrames(1);
    // The reload builds a new UIManager with new panels; ui from SetUp belongs to the scene that
    // is gone and must not be used from here on.
    UIManager* fresh = Ui(g);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(g.h().Find("Canvas/LoadingPanel")->activeSelf());  // the overlay covers the new start-up
    ASSERT_TRUE(g.RunUntilMenu());
    // The restart button also moves on one level, so the new scene opens at the next index and not
    // at the old one.
    EXPECT_EQ(g.data().CurrentLevel, level + 1);
    EXPECT_EQ(fresh->ActivePanel(), fresh->menuPanel);
    EXPECT_TRUE(fresh->menuPanel->backgroundImage->activeSelf());  // a first show again
    g.StepSeconds(0.5);
    EXPECT_FALSE(g.h().Find("Canvas/LoadingPanel")->activeSelf());
}

}  // namespace

namespace {
// A banner's printed words come and go with its picture: the first level of
// the sequence is premium, the next one is not.
TEST(UiBannerScenario, PremiumWordsShowOnlyOnAPremiumLevel) {
    GameHarness g{GameHarnessOptions{}};
    ASSERT_TRUE(g.RunUntilMenu());
    // The order true, false is that of the level sequence and cannot be swapped: each round
    // finishes its level, which brings the next one up for the following check.
    for (bool premium : {true, false}) {
        SCOPED_TRACE(premium);
        ASSERT_EQ(g.levels()->IsCurrentLevelPremium(), premium);
        g.game()->StartGameplay();
        g.StepFrames(1);
        // Both banners are checked right after the start, as the cut panel gets its banner set
        // before its own stage is reached.
        for (const char* path : {"Canvas/ScrapePanel/PremiumBanner", "Canvas/CutPanel/PremiumBanner"}) {
            auto* words = g.h().Find(path)->GetComponentInChildren<engine::Text>(true);
            ASSERT_NE(words, nullptr) << path;
            EXPECT_EQ(words->enabled(), premium) << path;
        }
        for (int guard = 0; guard < 8 && g.state() != GameState::Menu; ++guard) {
            ASSERT_TRUE(g.FinishCurrentStage());
            g.StepFrames(1);
        }
        ASSERT_EQ(g.state(), GameState::Menu);
    }
}
}  // namespace
