/*
 * Checks the rules of the store's page model without a scene, then the page's random search on
 * three real tiles. The fixture fills nine can records, and the model is built on pointers to
 * them, so a can unlocked through the model or straight in the record is seen by both. Indexes
 * come in two kinds here: a can's place in the catalogue and its position among the pages that
 * were built, and the two part as soon as a page is left out. Random draws are seeded, so a run
 * repeats exactly.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "economy/StoreCatalogue.h"
#include "economy/StoreItem.h"
#include "economy/StorePageItem.h"
#include "game/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace {

// A spray-can store of nine cans on three pages (chest, progress, premium), the
// first can owned, as the game lays it out; built on a player record of its own.
class StoreCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The draws below come from the engine's shared generator; seeding it for each test keeps
        // one test's draws from depending on those before it.
        engine::Random::InitState(11);
        // The records get their final number here, before any pointer to them is taken; resizing
        // later could move them and leave the model with dangling pointers.
        data.sprayCanData.resize(9);
        // Ids run from 100 to 108 while indexes run from 0 to 8, so an id used where an index
        // belongs cannot pass by luck.
        for (int i = 0; i < 9; ++i) data.sprayCanData[static_cast<std::size_t>(i)].id = 100 + i;
        data.sprayCanData[0].isUnlocked = true;
    }
    std::vector<CustomizableData*> Records() {
        std::vector<CustomizableData*> out;
        for (auto& can : data.sprayCanData) out.push_back(&can);
        return out;
    }
    // The group list is passed by address, so it is moved into the fixture first and outlives the
    // call. The last argument puts three items on a page.
    void Build(bool progressOn, std::vector<GroupType> groups = StoreCatalogue::SprayCanGroups()) {
        groups_ = std::move(groups);
        model.Build(StoreCatalogue::sprayCanStoreIndex, Records(), &groups_, StoreCatalogue::kDefaultPagePrices,
                    progressOn, 3);
    }
    // Writes to the records and not through the model, which has to notice the change at its next
    // query without being built again.
    void Unlock(std::initializer_list<int> indexes) {
        for (int i : indexes) data.sprayCanData[static_cast<std::size_t>(i)].isUnlocked = true;
    }

    GameData data;
    StoreCatalogue model;
    std::vector<GroupType> groups_;
};

TEST_F(StoreCatalogueTest, PagesTakeTheirGroupAndPriceAndProgressOffLeavesThatPageOut) {
    Build(true);
    ASSERT_EQ(model.pages().size(), 3u);
    const GroupType groups[] = {GroupType::Chest, GroupType::Progress, GroupType::Premium};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(model.pages()[p].group, groups[p]);
        EXPECT_EQ(model.pages()[p].price, StoreCatalogue::kDefaultPagePrices[p]);
        // Page p holds catalogue indexes 3p to 3p + 2, so page 1 holds 3, 4 and 5.
        EXPECT_EQ(model.pages()[p].items, (std::vector<int>{int(p) * 3, int(p) * 3 + 1, int(p) * 3 + 2}));
    }
    EXPECT_EQ(model.positions(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    Build(false);
    ASSERT_EQ(model.pages().size(), 2u);
    EXPECT_EQ(model.pages()[1].group, GroupType::Premium);
    EXPECT_EQ(model.pages()[1].price, 400);  // the price slot is the catalogue page's, gaps included
    // Each entry is the catalogue index at that position: with cans 3 to 5 gone, position 3 holds
    // can 6 and position 4 holds can 7.
    EXPECT_EQ(model.positions(), (std::vector<int>{0, 1, 2, 6, 7, 8}));
    // Cans 3 to 5 are still locked, but a page that was not built offers nothing to draw.
    EXPECT_EQ(model.RandomLocked(GroupType::Progress), -1);
}

TEST_F(StoreCatalogueTest, AStoreLongerThanItsGroupListKeepsTheLastGroupAndTheThirdPrice) {
    const std::array<int, 3> prices = StoreCatalogue::PagePrices("250,oops,450");
    EXPECT_EQ(prices, (std::array<int, 3>{250, 300, 450}));  // a price that does not parse keeps its default
    EXPECT_EQ(StoreCatalogue::PagePrices("99999999999"),
              StoreCatalogue::kDefaultPagePrices);  // nor does one out of range
    groups_ = {GroupType::Coin, GroupType::Premium};
    // Nine items at two a page make five pages, the last with the single item 8. Pages 2 to 4 lie
    // past the two groups and the three prices, so they repeat the last of each.
    model.Build(StoreCatalogue::woodStoreIndex, Records(), &groups_, prices, true, 2);
    ASSERT_EQ(model.pages().size(), 5u);
    const int expected[] = {250, 300, 450, 450, 450};
    for (std::size_t p = 0; p < 5; ++p) EXPECT_EQ(model.pages()[p].price, expected[p]) << p;
    EXPECT_EQ(model.pages()[4].group, GroupType::Premium);
    EXPECT_EQ(model.pages()[4].items, (std::vector<int>{8}));

    model.Build(StoreCatalogue::markStoreIndex, Records(), nullptr, prices, true, 3);  // no list: all Coin
    for (const auto& page : model.pages()) EXPECT_EQ(page.group, GroupType::Coin);

    // The page is index / 3, held to the last entry of the list: index 40 gives page 13, which
    // falls back to entry 1. A negative index needs its own answer, since -1 / 3 is 0 in C++ and
    // would otherwise name the Chest entry.
    struct Case {
        std::vector<GroupType> groups;
        int index;
        GroupType group;
    } cases[] = {
        {{}, 5, GroupType::Coin},
        {{GroupType::Chest, GroupType::Progress}, 2, GroupType::Chest},
        {{GroupType::Chest, GroupType::Progress}, 3, GroupType::Progress},
        {{GroupType::Chest, GroupType::Progress}, 40, GroupType::Progress},
        {{GroupType::Chest, GroupType::Progress}, -1, GroupType::Coin},
    };
    for (const auto& c : cases) EXPECT_EQ(StoreCatalogue::GroupOfItem(c.groups, c.index, 3), c.group) << c.index;
}

TEST_F(StoreCatalogueTest, OnlyACoinPageWithALockedItemAndEnoughCoinsCanBeBought) {
    groups_ = {GroupType::Coin, GroupType::Coin, GroupType::Premium};
    model.Build(StoreCatalogue::woodStoreIndex, Records(), &groups_, StoreCatalogue::kDefaultPagePrices, true, 3);
    // One coin short of the second page's 300 but enough for the first page's 200.
    data.Currency = 299;
    EXPECT_EQ(model.LockedItems(0), (std::vector<int>{1, 2}));
    EXPECT_TRUE(model.CanBuy(0, data));
    EXPECT_FALSE(model.CanBuy(1, data));  // 300 for the second page
    // Now more than any page costs, so the refusals that follow cannot come from a lack of coins.
    data.Currency = 5000;
    EXPECT_TRUE(model.CanBuy(1, data));
    EXPECT_FALSE(model.CanBuy(2, data));  // premium pages are never sold
    EXPECT_FALSE(model.CanBuy(7, data));
    model.Unlock(1);
    model.Unlock(2);
    EXPECT_TRUE(data.sprayCanData[2].isUnlocked);  // the model works on the player's own records
    EXPECT_FALSE(model.HasLockedItem(0));
    EXPECT_FALSE(model.CanBuy(0, data));
    EXPECT_EQ(model.LockedPremiumItems(), (std::vector<int>{6, 7, 8}));
    // Unlocked in the record behind the model's back; the list must still shrink.
    Unlock({7});
    EXPECT_EQ(model.LockedPremiumItems(), (std::vector<int>{6, 8}));
}

TEST_F(StoreCatalogueTest, RandomPicksComeOnlyFromLockedItemsOfTheGroupUntilNoneIsLeft) {
    Build(true);
    Unlock({4});
    std::set<int> drawn;
    // Cans 3 and 5 are the locked ones left on the Progress page, and sixty draws are plenty for
    // both to turn up.
    for (int i = 0; i < 60; ++i) drawn.insert(model.RandomLocked(GroupType::Progress));
    EXPECT_EQ(drawn, (std::set<int>{3, 5}));
    Unlock({3, 5});
    EXPECT_EQ(model.RandomLocked(GroupType::Progress), -1);
    EXPECT_EQ(model.RandomLocked(GroupType::Coin), -1);  // no such page

    // The search never lights the same item twice in a row, and the first light is never the first item.
    int previous = 0;
    std::set<int> lit;
    for (int i = 0; i < 50; ++i) {
        // With previous at 0 the first pick can only be 1 or 2; each pick then becomes the one the
        // next call must avoid.
        const int pick = StoreCatalogue::NextSearchPick(3, previous);
        ASSERT_NE(pick, previous);
        ASSERT_TRUE(pick >= 0 && pick < 3);
        lit.insert(pick);
        previous = pick;
    }
    EXPECT_EQ(lit.size(), 3u);
    // A single candidate has no other to change to, so repeating it is allowed here.
    EXPECT_EQ(StoreCatalogue::NextSearchPick(1, 0), 0);
}

TEST_F(StoreCatalogueTest, TheSelectionFallsBackWhenItsItemIsLeftOutOrLocked) {
    Build(false);
    Unlock({2, 7});
    EXPECT_EQ(model.InitialSelection(7), 4);  // the stored can, at its position
    EXPECT_EQ(model.InitialSelection(4), 0);  // left out with its page: the first unlocked can
    EXPECT_EQ(model.InitialSelection(-3), 0);
    for (auto& can : data.sprayCanData) can.isUnlocked = false;
    // The stored index is now read as a position: six were built, so 4 exists and 9 does not.
    EXPECT_EQ(model.InitialSelection(4), 4);   // nothing owned: whatever sits at the stored index
    EXPECT_EQ(model.InitialSelection(9), -1);  // ... if anything does

    Build(true);
    Unlock({0, 2, 7});
    // The answer is a list of positions to select one after another. An unlocked record gives just
    // its own; a locked or null one gives every unlocked position, so can 7 ends up selected.
    EXPECT_EQ(model.Reselection(&data.sprayCanData[2]), (std::vector<int>{2}));
    EXPECT_EQ(model.Reselection(&data.sprayCanData[4]), (std::vector<int>{0, 2, 7}));  // locked: all, last one stays
    EXPECT_EQ(model.Reselection(nullptr), (std::vector<int>{0, 2, 7}));

    int changes = 0;
    data.OnChangedSelectedSprayCan.Subscribe([&changes] { ++changes; });
    model.WriteSelection(data, 7);
    EXPECT_EQ(data.SelectedSprayCanIndex, 7);
    EXPECT_EQ(changes, 1);
}

// Coin pages have an empty caption because they are bought with the unlock button.
TEST(StoreCatalogueCaptions, EachWayToWinAPageHasItsCaption) {
    EXPECT_STREQ(StoreCatalogue::UnlockCaption(GroupType::Coin), "");
    EXPECT_STREQ(StoreCatalogue::UnlockCaption(GroupType::Chest), "Open more chests to unlock");
    EXPECT_STREQ(StoreCatalogue::UnlockCaption(GroupType::Progress), "Play more levels to unlock");
    EXPECT_STREQ(StoreCatalogue::UnlockCaption(GroupType::Premium), "Premium Items");
}

}  // namespace

namespace {

// The page's search only reports its pick; buying is left to the listener.
TEST(StorePageSearch, ThePickIsReportedAndNothingIsBoughtByThePageItself) {
    engine::Engine e;
    engine::Random::InitState(2);
    // Sized before the loop takes addresses, since each tile is given a pointer to its record.
    std::vector<CustomizableData> records(3);
    auto* page = e.scene().CreateObject("Page")->AddComponent<StorePageItem>();
    for (auto& record : records) {
        auto* tile = e.scene().CreateObject("Item")->AddComponent<StoreItem>();
        // The index is the number of tiles already on the page, so it must be read before the
        // push: 0, 1, then 2.
        tile->Initialize(0, static_cast<int>(page->storeItems.size()), &record);
        page->storeItems.push_back(tile);
    }
    std::vector<StoreItem*> picks;
    int animEnds = 0;
    page->OnRandomPick.Subscribe([&picks](StoreItem* pick) { picks.push_back(pick); });
    page->UnlockAnimEnds.Subscribe([&animEnds] { ++animEnds; });

    page->StartRandomPurchase({2});  // one locked tile: at once, without a search
    ASSERT_EQ(picks, (std::vector<StoreItem*>{page->storeItems[2]}));
    // Without a search there is no animation, so its end is not announced either.
    EXPECT_EQ(animEnds, 0);

    page->StartRandomPurchase({});  // nothing locked: a null pick hands the buttons back
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1], nullptr);

    page->StartRandomPurchase({0, 1});
    EXPECT_TRUE(page->isSearching);
    // Two candidates need a search that runs over many frames. The loop stops at the third pick,
    // or after 600 frames, ten seconds of game time, if none comes.
    for (int frame = 0; frame < 600 && picks.size() < 3; ++frame) e.Step(1.0f / 60.0f);
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_TRUE(picks[2] == page->storeItems[0] || picks[2] == page->storeItems[1]);
    EXPECT_EQ(animEnds, 1);
    EXPECT_FALSE(page->isSearching);
    for (const auto& record : records) EXPECT_FALSE(record.isUnlocked);
}

}  // namespace
