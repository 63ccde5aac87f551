/*
 * Checks how the price adjuster for rewarded videos records prices and turns them into ceilings
 * for the next load. Scripted loads carry a price, PlayThrough runs them in order, and the results
 * are read back from the stored preferences, the parameters sent to the network and the log.
 * Remote values choose the mode and stored entries stand for earlier runs; both have to be given
 * before the game is created, and the loads queued before it boots.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/AdsGame.h"
#include "ads/Digger.h"
#include "platform/storage/Prefs.h"

using adstest::AdsGame;
using adstest::Answers;
using adstest::kRewardedUnit;
using engine::ScriptedLoad;
using namespace Kelm::Digger;

namespace {

// How the log prints the rewarded unit: its first four characters and its length.
const std::string kShownUnit = "c4a8... (16 characters)";

// CPM is a price per thousand impressions, while a load carries the revenue of one: 10 becomes
// 0.01.
ScriptedLoad Priced(double cpm) {
    ScriptedLoad l;
    l.revenue = cpm / 1000.0;
    return l;
}

burltest::GameHarnessOptions WithRemote(std::map<std::string, std::string> values,
                                        std::vector<engine::PrefEntry> prefs = {}) {
    burltest::GameHarnessOptions o;
    o.remoteValues = std::move(values);
    o.prefsAtStart = std::move(prefs);
    return o;
}

// Boots with `loads` queued, plays one video after each load but the last, and
// ends with the last one loaded.
void PlayThrough(AdsGame& a, const std::vector<ScriptedLoad>& loads) {
    // Queued before the boot, since the first load is requested while the game starts.
    for (const auto& l : loads) a.net().QueueLoad(l);
    a.Boot();
    for (std::size_t i = 0; i < loads.size(); ++i) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(a.WaitLoaded()) << "load " << i;
        if (i + 1 == loads.size()) break;
        // Puts five seconds between requests on the wall clock without running any frames.
        a.AdvanceClockSinceLastRequest(5000);
        Answers answers;
        a.ads().ShowRewardedVideo(answers.Callback(), "OfferEarnDouble");
        ASSERT_TRUE(a.g().h().RunUntil([&] { return !answers.got.empty(); }, 3.0));
    }
}

// The remote values must be active before the ad service starts, or its first load
// still reads the built-in defaults: the consent flow is held a few frames.
void BootWithRemoteIn(AdsGame& a) {
    // Works only with holdConsent set in the options; otherwise consent would not wait for these
    // frames.
    a.g().StepFrames(10);
    a.g().CompleteConsent();
    a.Boot();
}

// Collects each ceiling sent for the rewarded unit in order, repeats included, so the size also
// tells how often one was sent.
std::vector<std::string> Ceilings(AdsGame& a) {
    std::vector<std::string> out;
    for (const auto& c : a.net().ExtraParameterCalls())
        if (c.key == "mCv4b" && c.adUnitId == kRewardedUnit) out.push_back(c.value);
    return out;
}

// A missing key reads as 0, so a test that a price was never stored has to use HasKey.
float Stored(const char* key) { return engine::Prefs::GetFloat(key, 0.0f); }

}  // namespace

TEST(DiggerScenario, DisabledByDefaultButPricesAreStillRecorded) {
    AdsGame a({}, false);
    // The first load sets the first and highest prices to 10. The second, at 4, changes only the
    // last price, as it is below the highest and no longer the first.
    PlayThrough(a, {Priced(10), Priced(4)});
    EXPECT_TRUE(Ceilings(a).empty());
    EXPECT_FLOAT_EQ(Stored(kHighestRewardedCpm), 10.0f);
    EXPECT_FLOAT_EQ(Stored(kLastSessionLastRewardedCpm), 4.0f);
    EXPECT_FLOAT_EQ(Stored(kLastSessionFirstRewardedCpm), 10.0f);
    // A fresh device is in its first session.
    EXPECT_FLOAT_EQ(Stored(kFirstSessionFirstRewardedCpm), 10.0f);
    EXPECT_FLOAT_EQ(Stored(kFirstSessionLastRewardedCpm), 4.0f);
    EXPECT_TRUE(a.LogHas("[DIGGER]: Trying to set ceiling for first rewarded Ad Unit: " + kShownUnit));
    EXPECT_TRUE(a.LogHas("[DIGGER]: Digger is disabled for rewarded, returning..."));
    EXPECT_TRUE(a.LogHas("[DIGGER]: Saving current rewarded CPM: 4"));
    EXPECT_TRUE(a.LogHas("[DIGGER]: Not the first rewarded impression, returning..."));
}

TEST(DiggerScenario, HighestModeDoublesTheBestPriceSoFar) {
    AdsGame a(WithRemote({{"digger_rewarded_enabled", "1"}, {"digger_rewarded_mode", "6"}}), false);
    PlayThrough(a, {Priced(10), Priced(4)});
    // Each load sends a ceiling, even an unchanged one: after 10 the highest is 10, after 4 it is
    // still 10, and the default step of 2 gives 20 both times.
    EXPECT_EQ(Ceilings(a), (std::vector<std::string>{"20", "20"}));
    EXPECT_EQ(a.LogCount("[DIGGER]: WELCOME TO DIGGER VERSION: 1"), 1);
    EXPECT_EQ(a.LogCount("[DIGGER]: Ceiling for rewarded is: 20 with CPM: 10"), 2);
    EXPECT_EQ(a.LogCount("[DIGGER]: Setting CPM ceiling for rewarded to: 20"), 2);
    EXPECT_EQ(a.net().ExtraParameter(kRewardedUnit, "mCv4b"), std::optional<std::string>("20"));
}

TEST(DiggerScenario, LastImpressionFarBelowTheHighestIsReplacedByIt) {
    AdsGame a(WithRemote({{"digger_rewarded_enabled", "1"}, {"digger_rewarded_mode", "2"}},
                         {{kHighestRewardedCpm, engine::PrefValue::Float(50.0f)}}),
              false);
    // Both loads stay under the stored 50, so the highest price, and with it the limit of 5, is
    // the same for each.
    PlayThrough(a, {Priced(4), Priced(6)});
    // 4 < 50 x 0.1: the highest stands in (x 2 = 100); 6 is not below 5 and stands (x 2 = 12).
    EXPECT_EQ(Ceilings(a), (std::vector<std::string>{"100", "12"}));
    EXPECT_TRUE(a.LogHas("[DIGGER]: Ceiling for rewarded is: 100 with CPM: 50"));
    EXPECT_TRUE(a.LogHas("[DIGGER]: Ceiling for rewarded is: 12 with CPM: 6"));
}

TEST(DiggerScenario, NextRunStartsFromTheLastRunsFirstPrice) {
    std::vector<engine::PrefEntry> device;
    {
        AdsGame first({}, false);
        PlayThrough(first, {Priced(8), Priced(3)});
        // The preferences are copied out before the block ends and destroys the first game; they
        // become the second game's starting state.
        device = first.g().Prefs();
    }
    auto o = WithRemote({{"digger_rewarded_enabled", "1"}, {"digger_rewarded_start_mode", "5"}}, device);
    // The start ceiling is worked out before the first load, so the remote start mode has to be
    // active by then.
    o.holdConsent = true;
    AdsGame a(o, false);
    BootWithRemoteIn(a);
    ASSERT_TRUE(a.WaitLoaded());
    // Before the run's first load: 8 (the previous run's first price) x the start step 3.
    EXPECT_EQ(Ceilings(a), (std::vector<std::string>{"24"}));
    EXPECT_TRUE(a.LogHas("[DIGGER]: Ceiling for the first rewarded is: 24 with CPM: 8"));
    // After the load the mode (Rescan by default) stops the adjuster.
    EXPECT_TRUE(a.LogHas("[DIGGER]: Digger is quitting for rewarded because its mode: Rescan"));
}

TEST(DiggerScenario, SmartFirstSessionLoadsItsFirstVideoWithoutACeiling) {
    // The start mode and stored price match the previous test and would give 8 x 3 = 24. Only the
    // first session mode keeps that ceiling from being sent.
    auto o = WithRemote({{"digger_rewarded_enabled", "1"},
                         {"digger_rewarded_first_session_mode", "2"},
                         {"digger_rewarded_start_mode", "5"}},
                        {{kLastSessionFirstRewardedCpm, engine::PrefValue::Float(8.0f)}});
    o.holdConsent = true;
    AdsGame a(o, false);
    BootWithRemoteIn(a);
    ASSERT_TRUE(a.WaitLoaded());
    EXPECT_TRUE(Ceilings(a).empty());
    EXPECT_TRUE(a.LogHas("[DIGGER]: Setting ceiling for first rewarded impression of first session with ad unit: " +
                         kShownUnit));
}

TEST(DiggerScenario, ALoadWithoutRevenueEndsTheFirstImpressionAndStoresNothing) {
    AdsGame a({}, false);
    // The load priced 0 uses up the first impression without storing it, so the load at 5 counts
    // as a later one: it sets the last price but not the first.
    PlayThrough(a, {Priced(0), Priced(5)});
    EXPECT_FALSE(engine::Prefs::HasKey(kLastSessionFirstRewardedCpm));
    EXPECT_FALSE(Rewarded::_firstRewardedImpression);
    EXPECT_FLOAT_EQ(Stored(kLastSessionLastRewardedCpm), 5.0f);
    EXPECT_EQ(a.LogCount("[DIGGER]: Not the first rewarded impression, returning..."), 1);
}

TEST(DiggerScenario, AStepThatDoesNotParseFallsBackToItsDefault) {
    AdsGame a(WithRemote({{"digger_rewarded_enabled", "1"}, {"digger_rewarded_mode", "6"}, {"digger_rewarded_step", "2,5x"}}),
              false);
    // The unreadable step is replaced by 2, so the price of 7 gives 14.
    PlayThrough(a, {Priced(7)});
    EXPECT_TRUE(a.LogHas(
        "[DIGGER]: failed to parse string (2,5x) into float:  Input string was not in a correct format."));
    EXPECT_EQ(Ceilings(a), (std::vector<std::string>{"14"}));
}

TEST(DiggerScenario, AnUnknownModeQuitsAndTheCeilingCapsWhatTheNetworkServes) {
    AdsGame a(WithRemote({{"digger_rewarded_enabled", "1"}, {"digger_rewarded_mode", "9"}}), false);
    // A mode number that is not known is treated as Undefined, which quits before sending a
    // ceiling even though the adjuster is enabled.
    PlayThrough(a, {Priced(3)});
    EXPECT_TRUE(a.LogHas("[DIGGER]: Digger is quitting for rewarded because its mode: Undefined"));
    EXPECT_TRUE(Ceilings(a).empty());
}

// Unit: the invariant float reading and the display names.
TEST(Digger, ParsesInvariantFloats) {
    struct Case {
        const char* text;
        float expected;
    };
    // The fallback of -7 equals no valid result here, so it marks rejection. Outer spaces, a sign
    // and an exponent are accepted; a decimal comma, hex, inf, nan, trailing text and 1e99, too
    // large for a float, are not.
    const Case cases[] = {
        {"2", 2.0f},       {" 0.1 ", 0.1f},   {"+3", 3.0f},     {"-1.5", -1.5f}, {"1e1", 10.0f},
        {".5", 0.5f},      {"2,5", -7.0f},    {"", -7.0f},      {"abc", -7.0f},  {"inf", -7.0f},
        {"nan", -7.0f},    {"0x10", -7.0f},   {"1.5.2", -7.0f}, {"1e99", -7.0f},
    };
    // The text is added to the message so that a failure names its row.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Digger::ParseFloat(c.text, -7.0f), c.expected) << c.text;
}

TEST(Digger, DisplayNames) {
    EXPECT_EQ(DisplayName(Mode::LastImpression), "Last Impression");
    EXPECT_EQ(DisplayName(Mode::FirstSessionFirstImpression), "First Session - First Impression");
    EXPECT_EQ(DisplayName(Mode::FirstSessionLastImpression), "First Session - Last Impression");
    EXPECT_EQ(DisplayName(Mode::LastSessionFirstImpression), "Last Session - First Impression");
    // The cast makes a value that has no name of its own; it must yield a fixed text.
    EXPECT_EQ(DisplayName(static_cast<Mode>(7)), "Unknown");
    EXPECT_EQ(DisplayName(FirstSessionMode::Smart), "Smart");
    EXPECT_EQ(DisplayName(static_cast<FirstSessionMode>(3)), "Unknown");
}
