/*
 * Checks how the gold counter reacts to a change of balance: a gain on a paying screen sends coins
 * to the icon and counts the number up, while a loss shows at once. The GoldCounter fixture wires
 * the panel, its coin flight and four screen groups by hand; most tests then set the screens'
 * alphas, change the balance in the shared GameData and step time. The screens have to be set
 * first, because the counter chooses its start point as the change arrives. The last two tests
 * take the coin pool alone and the counter inside the full game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/Harness.h"
#include "ui/GoldPanel.h"
#include "ui/GoldParticleSystem.h"
#include "ui/OfferPanel.h"
#include "ui/PoolManager.h"
#include "ui/PoolObjectFlag.h"
#include "ui/TimedUpdateRunner.h"
#include "ui/UIManager.h"
#include "UiGame.h"

namespace {
using burltest::GameHarness;
using burltest::Harness;
using engine::Vec3;

// These points differ in both x and y, so a start point taken from the wrong screen cannot pass
// for the right one.
const Vec3 kIcon{900.0f, 1800.0f, 0.0f};
const Vec3 kOfferPoint{540.0f, 700.0f, 0.0f};
const Vec3 kChestPoint{300.0f, 900.0f, 0.0f};
const Vec3 kStorePoint{700.0f, 400.0f, 0.0f};

// Serves as the coin template for both the flight and the pool. The coin becomes a child of the
// given parent, which lets Copies() count coins by counting children.
engine::GameObject* MakeCoin(engine::Scene& scene, engine::Transform* parent) {
    return scene.CreateObject("Coin", parent);
}

// The counter with its four screens, its number and its flight, on a bare scene.
class GoldCounter : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scene = h.scene();
        scene.CreateObject("Runner")->AddComponent<TimedUpdateRunner>();
        // The four screens start fully transparent; a test chooses the current screen by raising
        // its alpha to 1.
        for (auto** group : {&offer, &chest, &store, &shop}) {
            *group = scene.CreateObject("Screen")->AddComponent<engine::CanvasGroup>();
            (*group)->SetAlpha(0.0f);
        }
        icon = scene.CreateObject("Icon");
        icon->transform().SetPosition(kIcon);
        auto* flightObject = scene.CreateObject("Flight");
        flight = flightObject->AddComponent<GameUI::GoldParticleSystem>();
        flight->canvasGroup = flightObject->AddComponent<engine::CanvasGroup>();
        flight->canvasGroup->SetAlpha(0.0f);
        flight->destinationPosition = &icon->transform();
        flight->goldParticle = MakeCoin;

        auto* panelObject = scene.CreateObject("Gold");
        counter = scene.CreateObject("Counter", &panelObject->transform());
        gold = panelObject->AddComponent<GoldPanel>();
        gold->counterObject = counter;
        gold->goldText = counter->AddComponent<engine::Text>();
        gold->OfferPanel = offer;
        gold->ChestRoomPanel = chest;
        gold->StorePanel = store;
        gold->ColorShopPanel = shop;
        gold->GoldParticleSystem = flight;
        gold->offerStartPos = [] { return kOfferPoint; };
        gold->chestRoomStartPos = [] { return kChestPoint; };
        gold->storeStartPos = [] { return kStorePoint; };
        // Old and current balance start equal, so a test begins with no change pending.
        data.Currency = data._oldCurrency = 100;
        gold->gameData = &data;
        h.StepFrame();  // first frame: the counter subscribes
        // A hidden counter keeps new values without showing them, so the tests need it visible
        // before they change the balance.
        gold->SetVisible(true);
    }
    std::string Number() const { return gold->goldText->text(); }
    // Coins in the air only. Landed coins leave this list but stay children of the flight, so
    // Copies() still counts them.
    int Flying() const { return static_cast<int>(flight->_activeGoldParticles.size()); }
    int Copies() const { return flight->gameObject()->transform().childCount(); }

    // Declared before h and therefore destroyed after it, since members are destroyed in reverse
    // order.
    GameData data;  // outlives the scene, as the game's record does
    Harness h;
    engine::CanvasGroup *offer = nullptr, *chest = nullptr, *store = nullptr, *shop = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* counter = nullptr;
    GameUI::GoldParticleSystem* flight = nullptr;
    GoldPanel* gold = nullptr;
};

// The expected counts fit 20 + 4 * (fifth root of the gain), cut to a whole number: 150 has a
// fifth root of about 2.72, which gives 30.9 and so 30; 10000 has about 6.31, which gives 45.2 and
// so 45.
TEST(GoldPanelParticleCount, GrowsWithTheFifthRootOfTheGain) {
    struct Case {
        int gain, sprites;
    };
    for (Case c : {Case{1, 24}, Case{150, 30}, Case{1000, 35}, Case{10000, 45}})
        EXPECT_EQ(GoldPanel::ParticleCount(c.gain), c.sprites) << c.gain;
}

TEST_F(GoldCounter, FirstFrameShowsTheBalanceAndVisibilitySwitchesTheCounter) {
    EXPECT_EQ(Number(), "100");
    EXPECT_TRUE(gold->IsVisible());
    EXPECT_TRUE(counter->activeSelf());
    gold->SetVisible(false);
    EXPECT_FALSE(gold->IsVisible());
    EXPECT_FALSE(counter->activeSelf());
}

TEST_F(GoldCounter, OfferGainFliesFromTheOfferAndCountsUpFromTheOldBalanceBetweenOneAndThreeQuarterAndThreeQuarterSeconds) {
    offer->SetAlpha(1.0f);
    // The gain is 150, for which ParticleCount gives the 30 coins checked below. The start point
    // and the raycast block are in place as soon as this call returns, while the number still
    // shows the old balance.
    data.SetCurrency(250, false);
    EXPECT_EQ(Number(), "100");
    EXPECT_EQ(gold->StartPosUIObject, kOfferPoint);
    EXPECT_TRUE(flight->canvasGroup->blocksRaycasts());

    // The effect fades in over half a second, then 30 coins leave the offer's start point.
    h.StepSeconds(0.25);
    EXPECT_NEAR(flight->canvasGroup->alpha(), 0.5f, 0.05f);
    EXPECT_EQ(Flying(), 0);
    ASSERT_TRUE(h.RunUntil([&] { return flight->_isActive; }, 1.0));
    EXPECT_EQ(Flying(), 30);
    EXPECT_FLOAT_EQ(flight->canvasGroup->alpha(), 1.0f);
    const Vec3 p = flight->_activeGoldParticles.front().first->transform().position();
    EXPECT_FLOAT_EQ(p.x, kOfferPoint.x);
    EXPECT_FLOAT_EQ(p.y, kOfferPoint.y);

    // The 0.5 s fade and about one frame have already passed, hence the subtraction. The checks
    // from here on bracket a count-up that runs from about 1.75 s to 3.25 s, with its middle at
    // 2.5 s.
    h.StepSeconds(1.7 - 0.5 - h.dt());
    EXPECT_EQ(Number(), "100");  // still waiting at 1.7 s
    h.StepSeconds(0.8);          // 2.5 s: half way through the count-up
    const int mid = std::stoi(Number());
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 250);
    h.StepSeconds(0.65);  // 3.15 s
    EXPECT_LT(std::stoi(Number()), 250);
    h.StepSeconds(0.15);  // 3.3 s
    EXPECT_EQ(Number(), "250");
    EXPECT_EQ(gold->_oldCurrency, 250);
}

TEST_F(GoldCounter, ALossShowsAtOnceAndFiresNothing) {
    store->SetAlpha(1.0f);
    // Preset to a point that is not the store's, so that a loss wrongly treated as a store gain
    // would show as a changed start point.
    gold->StartPosUIObject = kChestPoint;
    data.SetCurrency(60, false);
    EXPECT_EQ(Number(), "60");
    // Longer than the 3.25 s a gain needs, so a count-up started by mistake would have ended by
    // now.
    h.StepSeconds(4.0);
    EXPECT_EQ(Number(), "60");
    EXPECT_EQ(Copies(), 0);
    EXPECT_FLOAT_EQ(flight->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(gold->StartPosUIObject, kChestPoint);  // a loss in the store keeps the previous start point
}

// Calls UpdateGold directly with an old balance of 100, so 150 is a gain and 50 a loss. A fully
// shown chest room wins over the offer, and a half-faded one still keeps the offer from setting
// its point.
TEST_F(GoldCounter, StartPointFollowsTheScreenThatPaid) {
    struct Case {
        const char* name;
        float offerAlpha, chestAlpha, storeAlpha;
        int to;
        Vec3 expected;
    };
    const Vec3 before{1.0f, 2.0f, 3.0f};
    for (const Case& c : {
             Case{"offer alone", 1, 0, 0, 150, kOfferPoint},
             Case{"offer and chest room both shown", 1, 1, 0, 150, kChestPoint},
             Case{"offer under a half-faded chest room", 1, 0.5f, 0, 150, before},
             Case{"chest room", 0, 1, 0, 150, kChestPoint},
             Case{"store gain", 0, 0, 1, 150, kStorePoint},
             Case{"store loss", 0, 0, 1, 50, before},
         }) {
        offer->SetAlpha(c.offerAlpha);
        chest->SetAlpha(c.chestAlpha);
        store->SetAlpha(c.storeAlpha);
        // Reset for each row to a point no screen uses, so "unchanged" can be told apart from a
        // point left by the row before.
        gold->StartPosUIObject = before;
        gold->UpdateGold(100, c.to);
        EXPECT_EQ(gold->StartPosUIObject, c.expected) << c.name;
    }
}

TEST_F(GoldCounter, ElsewhereTheColourShopShowsTheNewBalanceAndOtherScreensWaitForTheNextChange) {
    shop->SetAlpha(1.0f);
    data.SetCurrency(130, false);
    EXPECT_EQ(Number(), "130");
    shop->SetAlpha(0.0f);
    data.SetCurrency(180, false);
    EXPECT_EQ(Number(), "130");  // no screen that pays: the number waits
    gold->SetVisible(false);
    offer->SetAlpha(1.0f);
    // After this change the number has moved from 130 to 180, the balance before it, and 300 waits
    // in _newCurrency. Because the counter is hidden, the offer's full alpha starts neither coins
    // nor a count-up.
    data.SetCurrency(300, false);
    EXPECT_EQ(Number(), "180");  // hidden: only the values are kept
    EXPECT_EQ(gold->_oldCurrency, 180);
    EXPECT_EQ(gold->_newCurrency, 300);
    h.StepSeconds(4.0);
    EXPECT_EQ(Number(), "180");
    EXPECT_EQ(Copies(), 0);
}

TEST_F(GoldCounter, ASpendDuringACountUpStopsItAtTheNewBalance) {
    offer->SetAlpha(1.0f);
    data.SetCurrency(400, false);
    // 2.2 s is inside the count-up, so the number has left 100 and is on its way to 400.
    h.StepSeconds(2.2);
    ASSERT_NE(Number(), "100");
    data.SetCurrency(90, false);
    EXPECT_EQ(Number(), "90");
    // Runs past 3.25 s, where the old count-up would have written 400 had the spend not stopped
    // it.
    h.StepSeconds(2.0);
    EXPECT_EQ(Number(), "90");
}

TEST_F(GoldCounter, CoinsStartingOnTheIconGetNoLeanAndLandAtOnce) {
    int finished = 0;
    // BeginAnimation skips the fade that StartGoldParticle goes through, so the coins are in the
    // air when it returns. Start and target coincide here, so there is no direction to normalise:
    // the sideways values have to be 0, and a division by the zero distance would show up as NaN
    // in the scale below.
    flight->BeginAnimation(kIcon.x, kIcon.y, 5, nullptr, [&] { ++finished; });
    ASSERT_EQ(Flying(), 5);
    for (const auto& [sprite, v] : flight->_activeGoldParticles) {
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
    }
    h.StepFrame();
    EXPECT_EQ(Flying(), 0);
    for (int i = 0; i < Copies(); ++i) {
        const Vec3 s = flight->gameObject()->transform().GetChild(i)->localScale();
        EXPECT_FALSE(std::isnan(s.x));
    }
    h.StepSeconds(0.3);
    EXPECT_EQ(finished, 1);
}

TEST_F(GoldCounter, EveryCoinLandsCountingDownThenTheFlightEndsAFifthLaterAndTheNextReusesThePool) {
    std::vector<int> left;
    int finished = 0;
    flight->StartGoldParticle(100.0f, 200.0f, 30, [&](int n) { left.push_back(n); }, [&] { ++finished; });
    // _isActive is part of the condition because the air is also empty during the fade, before the
    // first coin has left.
    ASSERT_TRUE(h.RunUntil([&] { return flight->_isActive && Flying() == 0; }, 10.0));
    ASSERT_EQ(left.size(), 30u);
    // The callback gets the number of coins left including the one landing, so it runs 30, 29, ...
    // 1 and never reports 0.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(left[i], 30 - i);
    // The last landing does not end the flight: the finish callback and the release of raycasts
    // come 0.2 s later, which the 0.25 s step covers.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(flight->canvasGroup->blocksRaycasts());
    h.StepSeconds(0.25);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(flight->_isActive);
    EXPECT_FLOAT_EQ(flight->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(flight->canvasGroup->blocksRaycasts());
    EXPECT_FALSE(flight->canvasGroup->interactable());
    EXPECT_EQ(Copies(), 30);
    for (int i = 0; i < Copies(); ++i) EXPECT_FALSE(flight->gameObject()->transform().GetChild(i)->gameObject()->activeSelf());

    flight->StartGoldParticle(100.0f, 200.0f, 30, nullptr, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return Flying() == 30; }, 1.0));
    EXPECT_EQ(Copies(), 30);  // no new copies
}

TEST_F(GoldCounter, AFlightThatTakesOffJustAsTheLastOneLandsIsNotFrozenByItsStop) {
    flight->BeginAnimation(kIcon.x, kIcon.y, 3, nullptr, nullptr);
    h.StepFrame();  // the first flight lands and stops 0.2 s later
    ASSERT_EQ(Flying(), 0);
    int finished = 0;
    flight->BeginAnimation(100.0f, 200.0f, 10, nullptr, [&] { ++finished; });
    // Passes the moment when the first flight's delayed stop is due. That stop must leave the
    // second flight active, or its coins would hang in the air and finished would stay 0.
    h.StepSeconds(0.3);
    EXPECT_TRUE(flight->_isActive);
    ASSERT_TRUE(h.RunUntil([&] { return Flying() == 0; }, 10.0));
    h.StepSeconds(0.25);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(flight->_isActive);
}

// Objects go back to the template they came from: with a coin waiting in the pool, asking for
// index 1 still makes a new gem, and asking for index 0 returns the same coin, active again. An
// index past the last template gives null.
TEST(GoldPool, HandsOutOnlyObjectsOfTheAskedTemplateAndClears) {
    Harness h;
    auto* parent = h.scene().CreateObject("Parent");
    ToolScripts::PoolManager pool(&h.scene());
    pool.SetUnits({MakeCoin, [](engine::Scene& s, engine::Transform* p) { return s.CreateObject("Gem", p); }});
    EXPECT_EQ(pool.GetObjectCount(), 2);
    engine::GameObject* coin = pool.GetObjectFromPool(0, &parent->transform());
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->GetComponent<ToolScripts::PoolObjectFlag>(), nullptr);
    pool.AddObjectToPool(coin);
    EXPECT_FALSE(coin->activeSelf());
    engine::GameObject* gem = pool.GetObjectFromPool(1, &parent->transform());
    EXPECT_NE(gem, coin);
    EXPECT_EQ(gem->name(), "Gem");
    EXPECT_EQ(pool.GetObjectFromPool(0, &parent->transform()), coin);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(pool.GetObjectFromPool(2, &parent->transform()), nullptr);
    // The coin is now in the pool and the gem is still out, so clearing has to remove the first
    // and leave the second.
    pool.AddObjectToPool(coin);
    pool.ClearPool();
    h.StepFrame();
    EXPECT_TRUE(pool._objectsInPool.empty());
    EXPECT_EQ(parent->transform().childCount(), 1);  // only the gem is left
}

// The counter as the game builds it: shown in the menu, a sale's coins counted up and announced.
TEST(GoldPanelScenario, ASaleOnTheOfferScreenFliesCoinsAndAnnouncesTheEndOfTheCountUp) {
    GameHarness g{burltest::GameHarnessOptions{}};
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    UIManager* ui = uitest::Ui(g);
    ASSERT_NE(ui, nullptr);
    GoldPanel* gold = ui->goldPanel;
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->IsVisible());
    const int before = g.data().Currency;
    EXPECT_EQ(gold->goldText->text(), std::to_string(before));

    int done = 0;
    g.game()->CurrenyIncreaseIsDone.Subscribe([&] { ++done; });
    // The offer has to be on screen before the balance changes, or the gain would not start a
    // flight.
    ui->offerPanel->ShowPanel();
    g.data().SetCurrency(before + 150, false);
    // The steps add up to 0.6 s (fade over, 30 coins out), 1.6 s (number still waiting) and 3.35 s
    // (count-up over, announced once).
    g.StepSeconds(0.6);
    EXPECT_EQ(static_cast<int>(gold->GoldParticleSystem->_activeGoldParticles.size()), 30);
    g.StepSeconds(1.0);
    EXPECT_EQ(gold->goldText->text(), std::to_string(before));
    EXPECT_EQ(done, 0);
    g.StepSeconds(1.75);
    EXPECT_EQ(gold->goldText->text(), std::to_string(before + 150));
    EXPECT_EQ(done, 1);
    // The coins land on their own schedule, apart from the count-up, so the end of the flight is
    // awaited separately.
    ASSERT_TRUE(g.h().RunUntil([&] { return !gold->GoldParticleSystem->_isActive; }, 10.0));
    EXPECT_FALSE(gold->GoldParticleSystem->canvasGroup->blocksRaycasts());
}

}  // namespace
