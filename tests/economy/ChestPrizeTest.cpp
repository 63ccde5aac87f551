/*
 * Checks the chest prize rules in three layers: reading the two rates from text, deciding between
 * can and coins for a given roll, and drawing with the engine's random numbers. Decide takes its
 * roll as an argument, so its chances can be counted exactly, while Draw is sampled from a fixed
 * seed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/ChestPrize.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

class ChestPrizeTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so the sink is taken off again in TearDown;
    // otherwise it would go on collecting lines from later tests.
    void SetUp() override { engine::Log::AddSink(log); }
    void TearDown() override { engine::Log::RemoveSink(log); }
    std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
};

TEST_F(ChestPrizeTest, RatesFallBackPerEntryAndLogWhatTheyRead) {
    struct Case {
        const char* text;
        int first, second;
        std::vector<std::string> lines;
    };
    // Each entry falls back by itself, the first to 20 and the second to 35, and only an entry
    // that could be read is logged. In "10,abc,90" the 90 does not move up into the second place.
    const Case cases[] = {
        {"30,50", 30, 50, {"first rate: 30", "second rate: 50"}},
        {"", 20, 35, {}},
        {"45", 45, 35, {"first rate: 45"}},
        {"x, 60", 20, 60, {"second rate: 60"}},
        {"10,abc,90", 10, 35, {"first rate: 10"}},
    };
    for (const Case& c : cases) {
        // Without this the lines of the earlier cases would be compared as well.
        log->Clear();
        const ChestPrize::Rates r = ChestPrize::ParseRates(c.text);
        EXPECT_EQ(r.first, c.first) << c.text;
        EXPECT_EQ(r.second, c.second) << c.text;
        EXPECT_EQ(log->Texts(), c.lines) << c.text;
    }
}

// Every r of 0..99 is equally likely, so counting the r that give the can is the exact chance.
TEST_F(ChestPrizeTest, TheCanComesWithTheRatesAndAlwaysByTheThirdChest) {
    const ChestPrize::Rates rates{30, 50};
    int first = 0, second = 0, third = 0;
    for (int r1 = 0; r1 < 100; ++r1) {
        if (ChestPrize::Decide(true, 1, false, r1, rates).sprayCan) {
            // A won can ends the branch, so later chests are counted only for rolls that have
            // failed so far. Of 100 first rolls 70 go on, giving 70 * 50 = 3500 wins at the second
            // chest; the other 3500 paths each try 100 third rolls, 350000 in all.
            ++first;
            continue;
        }
        for (int r2 = 0; r2 < 100; ++r2) {
            if (ChestPrize::Decide(true, 2, false, r2, rates).sprayCan) {
                ++second;
                continue;
            }
            for (int r3 = 0; r3 < 100; ++r3) third += ChestPrize::Decide(true, 3, false, r3, rates).sprayCan;
        }
    }
    EXPECT_EQ(first, 30);              // 30 / 100
    EXPECT_EQ(second, 70 * 50);        // 50 / 100 of the rest
    EXPECT_EQ(third, 70 * 50 * 100);   // all of what is left
}

TEST_F(ChestPrizeTest, CoinRangesByChestAndWhetherTheCanIsStillThere) {
    struct Case {
        bool hasCan;
        int chest;
        bool won;
        int r;
        bool can;
        int lo, hi;
    };
    const ChestPrize::Rates rates{30, 50};
    // The can needs a roll below the rate: at rate 30 a roll of 29 wins and 30 does not. lo and hi
    // bound the draw, not the coins, which are about ten times as many; in the can rows they are
    // unused.
    const Case cases[] = {
        {false, 1, false, 0, false, 20, 30},  // nothing left to give: coins only, even at r 0
        {false, 3, false, 0, false, 20, 30},
        {true, 1, false, 29, true, 0, 0},
        {true, 1, false, 30, false, 10, 25},
        {true, 2, false, 49, true, 0, 0},
        {true, 2, false, 50, false, 15, 25},
        {true, 2, true, 0, false, 15, 25},  // the can is given once
        {true, 3, false, 99, true, 0, 0},
        {true, 3, true, 0, false, 20, 30},
    };
    for (const Case& c : cases) {
        const auto d = ChestPrize::Decide(c.hasCan, c.chest, c.won, c.r, rates);
        EXPECT_EQ(d.sprayCan, c.can) << "chest " << c.chest << " r " << c.r;
        if (!c.can) {
            EXPECT_EQ(d.minDraw, c.lo) << "chest " << c.chest;
            EXPECT_EQ(d.maxDraw, c.hi) << "chest " << c.chest;
        }
    }
    // A draw pays ten times its value, cut down to a multiple of 50: 14 would be 140 and pays 100.
    EXPECT_EQ(ChestPrize::CoinsFor(14), 100);
    EXPECT_EQ(ChestPrize::CoinsFor(10), 100);
    EXPECT_EQ(ChestPrize::CoinsFor(25), 250);
    EXPECT_EQ(ChestPrize::CoinsFor(30), 300);
}

TEST_F(ChestPrizeTest, DrawnCoinsCoverTheWholeRangeInStepsOfFifty) {
    // The fixed seed makes the 400 rounds repeatable. 300 can come only from a draw of exactly 30,
    // and 250 for the first chest only from 25, so both upper ends are shown to be included.
    engine::Random::InitState(7);
    std::set<int> noCan, firstChest;
    for (int i = 0; i < 400; ++i) {
        const ChestPrize a = ChestPrize::Draw(false, 1, false, "30,50");
        EXPECT_FALSE(a.isBestReward);
        noCan.insert(a.gold);
        const ChestPrize b = ChestPrize::Draw(true, 1, false, "0,0");  // rate 0: never the can
        EXPECT_FALSE(b.isBestReward);
        firstChest.insert(b.gold);
    }
    EXPECT_EQ(noCan, (std::set<int>{200, 250, 300}));
    EXPECT_EQ(firstChest, (std::set<int>{100, 150, 200, 250}));
    // Even with both rates at 0 the third chest gives the can, and then no gold.
    const ChestPrize can = ChestPrize::Draw(true, 3, false, "0,0");
    EXPECT_TRUE(can.isBestReward);
    EXPECT_EQ(can.gold, 0);
}

}  // namespace
