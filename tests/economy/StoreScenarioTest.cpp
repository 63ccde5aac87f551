/*
 * Plays the store inside the whole game: each test launches it to the menu, presses buttons or
 * calls the store panel, then compares the game data, the widgets and the saved JSON. Launch can
 * be called again within a test, with other remote settings or a prepared save, and replaces the
 * running game. The pointers to the UI and the store panel belong to the current launch, so
 * anything fetched from an earlier one must be fetched again. Purchases and searches take frames,
 * which is why many checks come only after the harness has been stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "economy/OfferPanel.h"
#include "economy/StoreItem.h"
#include "economy/StorePageItem.h"
#include "economy/StoreScrollItem.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/SaveData.h"
#include "game/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#include "ui/StorePanel.h"
#include "ui/UIManager.h"
#include "ui/UnlockImageScript.h"

namespace {

using Group = StorePageItem::GroupType;
// Start of the scene path to everything on the store's card; the tests append a button's or tile's
// own path and press it by name.
constexpr const char* kCard = "Canvas/StorePanel/Card/";

TEST(StorePagePrices, ASettingReplacesTheDefaultsSlotBySlot) {
    // An empty entry still takes up its slot: ",,500" leaves 200 and 300 alone and changes only
    // the third price.
    struct Case {
        const char* setting;
        std::array<int, 3> prices;
    } cases[] = {
        {"", {200, 300, 400}},
        {"300", {300, 300, 400}},
        {"200,x", {200, 300, 400}},      // an entry that is not a number keeps its slot's default
        {" 150 , 250,350,999", {150, 250, 350}},  // at most three
        {",,500", {200, 300, 500}},
    };
    for (const auto& c : cases) EXPECT_EQ(StorePanel::PagePrices(c.setting), c.prices) << c.setting;
}

// Every test starts from a game freshly launched to the menu, with the store already built.
class StoreScenario : public ::testing::Test {
protected:
    // The assertions in here only leave this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise a test would carry on with a game that did not start.
    void Launch(std::map<std::string, std::string> remote = {}, std::vector<engine::PrefEntry> prefs = {}) {
        // Without this the assignment further down would construct the new game while the old one
        // was still alive. From here until they are set again, ui and store point into a destroyed
        // scene.
        g.reset();  // one launch at a time
        auto options = burltest::ConsentedLaunch(std::move(remote));
        options.prefsAtStart = std::move(prefs);
        g = std::make_unique<burltest::GameHarness>(options);
        ASSERT_TRUE(g->RunUntilMenu());
        g->StepSeconds(0.5);  // the premium step and the loading overlay's fade
        ui = g->h().scene().FindObjectOfType<UIManager>(true);
        store = ui->storePanel;
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->marketIsReady);
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use ui and
    // store without checking them.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Launch()); }

    GameData& data() { return g->data(); }
    StoreScrollItem* Store(int index) {
        return store->stores->GetChild(index)->gameObject()->GetComponent<StoreScrollItem>();
    }
    // The page number counts the pages that were built, so it shifts when a page is left out.
    StorePageItem* Page(int storeIndex, int page) { return Store(storeIndex)->pages[static_cast<std::size_t>(page)]; }
    std::vector<StoreItem*>& Items(int storeIndex) { return store->storeItemsList[static_cast<std::size_t>(storeIndex)]; }
    // The extra frame gives the opened panel one update before a test looks at its widgets.
    void Open() {
        ui->ShowStoreMenu();
        g->StepFrames(1);
    }
    // Takes the parents into account: an object that is switched on under a hidden parent does not
    // count as shown. A null object is simply not shown.
    bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    // The question mark printed on a locked tile is visible.
    bool QuestionShown(StoreItem* item) {
        auto* mark = item->emptyItemImage->gameObject()->GetComponentInChildren<engine::Text>(true);
        return mark && mark->enabled() && mark->gameObject()->activeInHierarchy();
    }
    // Reads back what was really written to the prefs and not what the game holds in memory. No
    // save yet is treated as an empty object, because parsing an empty text would throw.
    nlohmann::json Saved() {
        auto text = engine::Prefs::GetString(SaveManager::SaveDataId, "");
        return nlohmann::json::parse(text.empty() ? "{}" : text);
    }

    // Owns the running game; the two pointers below are borrowed from its scene.
    std::unique_ptr<burltest::GameHarness> g;
    UIManager* ui = nullptr;
    StorePanel* store = nullptr;
};

TEST_F(StoreScenario, BuildLaysOutThePagesAndUnlocksThePremiumItems) {
    const int wood = StorePanel::woodStoreIndex, spray = StorePanel::sprayCanStoreIndex;
    // What one store should look like, page by page. Both brush pages cost 300, so that store does
    // not follow the 200, 300, 400 of the wood and spray stores.
    struct Expect {
        int store;
        std::vector<Group> groups;
        std::vector<int> prices;
    } expects[] = {
        {wood, {Group::Coin, Group::Coin, Group::Premium}, {200, 300, 400}},
        {spray, {Group::Chest, Group::Progress, Group::Premium}, {200, 300, 400}},
        {StorePanel::brushStoreIndex, {Group::Coin, Group::Premium}, {300, 300}},
        {StorePanel::markStoreIndex, {Group::Coin}, {200}},
    };
    for (const auto& e : expects) {
        ASSERT_EQ(Store(e.store)->pages.size(), e.groups.size()) << e.store;
        for (std::size_t p = 0; p < e.groups.size(); ++p) {
            EXPECT_EQ(Page(e.store, static_cast<int>(p))->groupUnlockType, e.groups[p]) << e.store << " page " << p;
            // The price is set on every page, including those that are not sold for coins.
            EXPECT_EQ(Page(e.store, static_cast<int>(p))->unlockPrice, e.prices[p]) << e.store << " page " << p;
        }
    }
    // Premium pages are owned at once; the rest only by default.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(data().woodData[i].isUnlocked, i == 0 || i >= 6) << "wood " << i;
    // The premium page is the last one in each store: with three items a page it starts at 6 among
    // nine cans and at 3 among six brushes.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(data().sprayCanData[i].isUnlocked, i == 0 || i >= 6) << "can " << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(data().brushData[i].isUnlocked, i == 0 || i >= 3) << "brush " << i;
    // ... and that is saved; the selections are still the defaults.
    const auto ids = Saved()["unlockedWoodIds"];
    // The search runs over a named copy because both iterators must come from the same JSON
    // object; two calls of Saved() would give two. A missing key reads as null, which iterates as
    // empty, so the check fails cleanly.
    EXPECT_NE(std::find(ids.begin(), ids.end(), data().woodData[8].id), ids.end()) << Saved().dump();
    EXPECT_EQ(data().SelectedWoodIndex, 0);
    EXPECT_EQ(data().SelectedSprayCanIndex, 0);
    EXPECT_TRUE(Items(wood)[0]->IsSelected());
    // One line for each of the four stores, so none of them is built twice during a launch.
    EXPECT_EQ(g->log().Count("STORE IS CREATED"), 4);
    // The offer screen hands out its spray can through the store.
    EXPECT_EQ(g->h().scene().FindObjectOfType<OfferPanel>(true)->store, store);
}

TEST_F(StoreScenario, RandomUnlockTakesTheCoinsAtOnceSearchesThenUnlocksSelectsAndSaves) {
    // Enough for exactly the two purchases this test makes at 200 each: 500, then 300, then 100.
    data().SetCurrency(500, false);
    Open();
    ASSERT_TRUE(Shown(store->unlockRandomButtonParent));
    EXPECT_EQ(store->unlockButtonText->text(), "200");
    auto& woods = Items(StorePanel::woodStoreIndex);
    EXPECT_FALSE(QuestionShown(woods[0]));  // the default wood shows its picture alone
    EXPECT_TRUE(QuestionShown(woods[1]) && QuestionShown(woods[2]));
    int badgeRefreshes = 0;
    // Counts how often the store asks for its unlock badges to be refreshed; the count is checked
    // after the first purchase.
    store->UpdateUnlockUI.Subscribe([&badgeRefreshes] { ++badgeRefreshes; });

    ASSERT_TRUE(g->h().Press(std::string(kCard) + "UnlockButton/Button"));
    EXPECT_EQ(data().Currency, 300);  // taken when the search starts
    EXPECT_TRUE(Shown(store->inputBlocker));
    EXPECT_FALSE(store->unlockRandomButton->IsInteractable());
    EXPECT_FALSE(store->rewardCurrencyButton->IsInteractable());

    // Follow the highlight frame by frame: never the same item twice in a row, and it goes on past 3 s.
    std::vector<StoreItem*> lit;
    double searched = 0.0;
    auto page = Page(StorePanel::woodStoreIndex, 0);
    // The blocker stays up for as long as the search lasts, so its disappearance marks the end.
    // The ten seconds only stop a search that would not finish.
    while (Shown(store->inputBlocker) && searched < 10.0) {
        // An item joins the list when the light reaches it and is not added again while it stays
        // lit.
        for (StoreItem* item : page->storeItems)
            if (item->IsSearching() && (lit.empty() || lit.back() != item)) lit.push_back(item);
        g->StepFrames(1);
        searched += 1.0 / 60.0;
    }
    EXPECT_GT(searched, 1.5);  // 3 s of accumulated time, which counts each frame and each wait
    EXPECT_LT(searched, 10.0);
    // Only items 1 and 2 are locked, so three entries mean the light came back to one it had
    // already left.
    ASSERT_GE(lit.size(), 3u);
    for (StoreItem* item : lit) EXPECT_NE(item, page->storeItems[0]) << "the default wood is never searched";

    // Which of the two is won depends on the draw, so the test finds out and uses that index from
    // here on.
    std::vector<int> unlocked;
    for (int i = 1; i < 3; ++i)
        if (data().woodData[i].isUnlocked) unlocked.push_back(i);
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(data().SelectedWoodIndex, unlocked[0]);
    EXPECT_TRUE(Items(StorePanel::woodStoreIndex)[unlocked[0]]->IsSelected());
    EXPECT_FALSE(Items(StorePanel::woodStoreIndex)[0]->IsSelected());
    // Still 300: the price was taken at the press and is not taken again when the item is handed
    // over.
    EXPECT_EQ(data().Currency, 300);
    EXPECT_TRUE(store->unlockRandomButton->IsInteractable());  // 300 still buys the last one
    EXPECT_GT(badgeRefreshes, 0);
    EXPECT_EQ(ui->woodUnlockImage->unlockedNumber, 5);  // the default, three premium woods and this one
    const auto ids = Saved()["unlockedWoodIds"];
    EXPECT_NE(std::find(ids.begin(), ids.end(), data().woodData[unlocked[0]].id), ids.end());

    // The last locked item of the page comes at once, without a search; then the button goes.
    ASSERT_TRUE(g->h().Press(std::string(kCard) + "UnlockButton/Button"));
    // The second 200 is gone, and the item is already unlocked on the next line without a frame in
    // between.
    EXPECT_EQ(data().Currency, 100);
    EXPECT_TRUE(data().woodData[1].isUnlocked && data().woodData[2].isUnlocked);
    EXPECT_FALSE(Shown(store->inputBlocker));
    EXPECT_FALSE(Shown(store->unlockRandomButtonParent));
    g->StepFrames(1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(QuestionShown(woods[static_cast<std::size_t>(i)])) << "wood " << i;
}

TEST_F(StoreScenario, TooFewCoinsGreyTheUnlockButtonAndChangeNothing) {
    // One coin short of the first page's price.
    data().SetCurrency(199, false);
    Open();
    EXPECT_FALSE(store->unlockRandomButton->IsInteractable());
    EXPECT_EQ(store->unlockButtonText->color(), store->unlockRandomButton->colors().disabledColor);
    // A greyed button stops only presses, so the handler has to check the coins itself.
    store->OnClickedUnlockRandomButton();  // even when reached from code
    // Longer than the three seconds a search accumulates, so one started by mistake would have
    // finished and shown up in the checks.
    g->StepSeconds(4.0);
    EXPECT_EQ(data().Currency, 199);
    EXPECT_FALSE(data().woodData[1].isUnlocked || data().woodData[2].isUnlocked);
    EXPECT_FALSE(Shown(store->inputBlocker));
    EXPECT_TRUE(store->rewardCurrencyButton->IsInteractable());  // handed back
    data().SetCurrency(200, false);
    // The button is refreshed by hand after the coins change, and exactly the price, 200, is
    // enough.
    store->SetUnlockButtonState();
    EXPECT_TRUE(store->unlockRandomButton->IsInteractable());
    EXPECT_EQ(store->unlockButtonText->color(), store->unlockRandomButton->colors().normalColor);
}

TEST_F(StoreScenario, FreeCoinsNeedAWatchedVideo) {
    auto* ads = g->h().scene().FindObjectOfType<PellamSDK::Ads::AdManager>(true);
    ASSERT_NE(ads, nullptr);
    std::vector<std::string> asked;
    bool answer = false;
    // Stands in for the ad player: notes the placement and answers within the same call. It
    // captures the answer by reference, so changing that variable below changes the outcome of the
    // next video.
    ads->playVideo = [&](const std::string& placement, std::function<void(bool)> done) {
        asked.push_back(placement);
        done(answer);
    };
    data().SetCurrency(10, false);
    Open();
    EXPECT_EQ(store->rewardCurrencyButtonText->text(), "+150");
    ASSERT_TRUE(g->h().Press(std::string(kCard) + "FreeCoinsButton/Button"));
    // The video was reported as not watched, so the coins stay as they were.
    EXPECT_EQ(data().Currency, 10);
    answer = true;
    ASSERT_TRUE(g->h().Press(std::string(kCard) + "FreeCoinsButton/Button"));
    // The +150 shown on the button is added to the 10.
    EXPECT_EQ(data().Currency, 160);
    // Both presses asked for a video, so a failed one does not block the next try.
    EXPECT_EQ(asked, (std::vector<std::string>{"StoreFreeGold", "StoreFreeGold"}));
    EXPECT_EQ(store->StartPos(), store->rewardCurrencyButtonParent->transform().position());
}

TEST_F(StoreScenario, TabsShowOneStoreAndEachPageGroupHasItsCaption) {
    Open();
    ui->OnMenuShopSprayButtonClicked();
    // The spray store is child 1, and the other three must be switched off.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store->stores->GetChild(i)->gameObject()->activeSelf(), i == 1) << i;
    EXPECT_EQ(store->storeScrollItem, Store(StorePanel::sprayCanStoreIndex));
    // The chosen tab is moved to the end of its siblings, so the last child is the spray tab.
    EXPECT_EQ(store->tabs->GetChild(store->tabs->childCount() - 1), store->sprayTabButton->transform().parent());
    struct Case {
        int page;
        const char* caption;
        bool badge;
    } cases[] = {{0, "Open more chests to unlock", false}, {1, "Play more levels to unlock", false}, {2, "Premium Items", true}};
    for (const auto& c : cases) {
        Store(StorePanel::sprayCanStoreIndex)->pager->GoToPage(c.page, true);
        // The panel changes its caption and buttons for the new page while the frame runs, so
        // checking straight after GoToPage would be too early.
        g->StepFrames(1);
        EXPECT_EQ(store->storePageItem, Page(StorePanel::sprayCanStoreIndex, c.page));
        EXPECT_TRUE(Shown(store->storeText->gameObject())) << c.page;
        EXPECT_EQ(store->storeText->text(), c.caption);
        EXPECT_EQ(Shown(store->premiumBadge), c.badge) << c.page;
        EXPECT_FALSE(Shown(store->unlockRandomButtonParent)) << c.page;
        EXPECT_FALSE(Shown(store->rewardCurrencyButtonParent)) << c.page;
    }
    // The first brush page is a Coin page, so the price button takes the place of the caption.
    ASSERT_TRUE(g->h().Press(std::string(kCard) + "Tabs/BrushTab/Toggle"));
    EXPECT_EQ(store->storeScrollItem, Store(StorePanel::brushStoreIndex));
    EXPECT_EQ(store->unlockButtonText->text(), "300");
    EXPECT_TRUE(Shown(store->unlockRandomButtonParent));
    EXPECT_FALSE(Shown(store->storeText->gameObject()));
}

TEST_F(StoreScenario, TappingChoosesOnlyUnlockedItems) {
    Open();
    int changes = 0;
    data().OnChangedSelectedWood.Subscribe([&changes] { ++changes; });
    // Item 1 is locked: the press reaches the tile, but neither the selection nor the listener may
    // react.
    ASSERT_TRUE(g->h().Press(std::string(kCard) + "Stores/Store/View/Content/Page0/Item1"));
    EXPECT_EQ(data().SelectedWoodIndex, 0);
    EXPECT_EQ(changes, 0);
    // Item 7 sits on page 2, since 7 / 3 is 2, so the pager goes there before the tile is pressed.
    Store(StorePanel::woodStoreIndex)->pager->GoToPage(2, true);
    g->StepFrames(1);
    ASSERT_TRUE(g->h().Press(std::string(kCard) + "Stores/Store/View/Content/Page2/Item7"));
    EXPECT_EQ(data().SelectedWoodIndex, 7);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Items(StorePanel::woodStoreIndex)[7]->IsSelected());
    EXPECT_FALSE(Items(StorePanel::woodStoreIndex)[0]->IsSelected());
}

TEST_F(StoreScenario, ChestCansAreDrawnFromTheLockedChestPageAndTakingOneSelectsAndSaves) {
    std::set<int> drawn;
    // The chest page holds cans 0 to 2 and can 0 is owned from the start, so forty draws should
    // show 1 and 2 and nothing else.
    for (int i = 0; i < 40; ++i) drawn.insert(store->GetRandomSprayCanIndexForChest());
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
    store->OnTakeSprayCan(2);
    EXPECT_TRUE(data().sprayCanData[2].isUnlocked);
    EXPECT_EQ(data().SelectedSprayCanIndex, 2);
    const auto ids = Saved()["unlockedSprayCanIds"];
    EXPECT_NE(std::find(ids.begin(), ids.end(), data().sprayCanData[2].id), ids.end()) << Saved().dump();
    // With can 2 taken only one is left, so the draw has a fixed answer.
    EXPECT_EQ(store->GetRandomSprayCanIndexForChest(), 1);
    store->OnTakeSprayCan(1);
    EXPECT_EQ(store->GetRandomSprayCanIndexForChest(), -1);  // nothing left to give
    store->OnTakeSprayCan(-1);                                // and handing out "nothing" changes nothing
    EXPECT_EQ(data().SelectedSprayCanIndex, 1);
}

TEST_F(StoreScenario, TheProgressCanIsChosenOnceAndHandedOverWithOrWithoutUse) {
    ASSERT_EQ(data().sprayIndexInProgress, -999);
    // A fresh game holds -999, which counts as no can chosen; the call replaces it with a locked
    // can of the Progress page, 3 to 5.
    store->SetRandomIndex();
    const int chosen = data().sprayIndexInProgress;
    EXPECT_TRUE(chosen >= 3 && chosen <= 5) << chosen;
    // Set by hand so that the rest of the test does not depend on which can was drawn.
    data().sprayIndexInProgress = 4;
    store->SetRandomIndex();
    EXPECT_EQ(data().sprayIndexInProgress, 4);  // a can already being earned stays
    EXPECT_EQ(store->GetProgressSpraySprite(4), data().sprayCanData[4].storeSprite);

    store->OnTakeSprayCanWithoutForcingUsing(4, false);
    EXPECT_TRUE(data().sprayCanData[4].isUnlocked);
    EXPECT_EQ(data().SelectedSprayCanIndex, 0);
    EXPECT_TRUE(g->log().Contains("INDEEEEEEEEEEEEX ===== 4"));
    // Can 4 is already unlocked by now; handing it over again with use still selects it.
    store->OnTakeSprayCanWithoutForcingUsing(4, true);
    EXPECT_EQ(data().SelectedSprayCanIndex, 4);

    // Painting a level chooses the can when none is being earned.
    data().sprayIndexInProgress = -1;
    g->game()->StartGameplay();
    // Finishes one stage after another until painting begins. The limit of ten rounds keeps a game
    // that gets stuck from hanging the test.
    for (int guard = 0; guard < 10 && g->state() != GameState::Paint; ++guard) {
        g->StepFrames(1);
        if (g->state() != GameState::Paint) g->FinishCurrentStage();
    }
    ASSERT_EQ(g->state(), GameState::Paint);
    // Can 4 was unlocked above, so only its two neighbours on the page can be chosen.
    EXPECT_TRUE(data().sprayIndexInProgress == 3 || data().sprayIndexInProgress == 5) << data().sprayIndexInProgress;
}

TEST_F(StoreScenario, WithoutProgressRewardsTheProgressPageIsLeftOut) {
    // Replaces the game that SetUp launched; a percentage of 0 switches the progress rewards off.
    ASSERT_NO_FATAL_FAILURE(Launch({{"ProgressIncrementationPercentage", "0"}}));
    const auto& cans = Items(StorePanel::sprayCanStoreIndex);
    ASSERT_EQ(cans.size(), 6u);
    // The list is indexed by position and itemIndex is the catalogue index: position 3 now holds
    // can 6.
    EXPECT_EQ(cans[3]->itemIndex, 6);  // positions run on past the missing page
    EXPECT_EQ(Store(StorePanel::sprayCanStoreIndex)->pages.size(), 2u);
    EXPECT_EQ(store->GetRandomSprayCanIndexForProgress(), -1);
    store->SetRandomIndex();
    EXPECT_EQ(data().sprayIndexInProgress, -1);
    EXPECT_EQ(data().GetUnlockSprayCanDatas()[0], 6);
    // The group is worked out from the catalogue index, so can 4 still belongs to Progress
    // although its page was not built.
    EXPECT_EQ(store->GetGroupTypeOfSprayCan(4), Group::Progress);
}

TEST_F(StoreScenario, AStoredCanThatIsLeftOutOrLockedFallsBack) {
    SaveData saved;
    saved.currency = 200;
    saved.selectedWoodId = saved.selectedBrushId = saved.selectedSignatureId = 1;
    saved.selectedSprayCanId = 5;  // catalogue index 4, on the Progress page, locked
    saved.unlockedSprayCanIds = {1, 3};
    saved.unlockedWoodIds = saved.unlockedBrushIds = saved.unlockedSignatureIds = {1};
    struct Case {
        const char* progress;
        int selected;
    } cases[] = {
        {"0", 0},   // the page is not built: the first unlocked can
        {"20", 8},  // built but locked: every unlocked can in page order in turn, so the last
    };
    for (const auto& c : cases) {
        // The save is placed in the prefs before the game starts, so it passes through the normal
        // loading path.
        ASSERT_NO_FATAL_FAILURE(Launch({{"ProgressIncrementationPercentage", c.progress}},
                                       {{SaveManager::SaveDataId, engine::PrefValue::String(saved.ToJson())}}));
        ASSERT_FALSE(data().sprayCanData[4].isUnlocked);
        EXPECT_EQ(data().SelectedSprayCanIndex, c.selected) << c.progress;
        // Selecting several cans in turn must unmark the one before each time, so exactly one tile
        // may be left marked. Can 8 comes last because the launch unlocks the premium page.
        int marked = 0;
        for (StoreItem* item : Items(StorePanel::sprayCanStoreIndex)) {
            marked += item->IsSelected() ? 1 : 0;
            if (item->IsSelected()) {
                EXPECT_EQ(item->itemIndex, c.selected) << c.progress;
            }
        }
        EXPECT_EQ(marked, 1) << c.progress;
    }
}

}  // namespace
