/*
 * Checks SimulatedAdMediationService, which lets networks bid by CPM under an optional price
 * ceiling, and the ceiling, presenter and expiry rules of ScriptedAdMediationService, the type it
 * can stand in for. Bench listens to a service and writes each outcome as a short note, and the
 * tests step frames and compare the notes. Chance is either taken out by fixed settings or
 * repeated by seeding the shared Random. The settings record is tested separately, with wrong,
 * missing and unreadable input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/services/SimulatedAdMediationService.h"

using engine::AdError;
using engine::AdInfo;
using engine::AdReward;
using engine::ScriptedAdMediationService;
using engine::ScriptedLoad;
using engine::SimulatedAdMediationService;
using engine::SimulatedAdNetworkSettings;
using engine::SimulatedNetwork;
using engine::SimulatedPlayer;

namespace {

const std::string kUnit = "rv";

// Loads and shows on one network, noting what each load and show ended in.
struct Bench {
    // Declare a Bench before its service: the handlers hold a pointer to it, and the service is
    // then destroyed first.
    engine::Engine engine;
    std::vector<std::string> notes;

    void Listen(ScriptedAdMediationService& ads) {
        ads.OnRewardedAdLoaded += [this](std::string, AdInfo i) {
            // Revenue is per view, so it is a thousandth of the CPM and is noted in millionths:
            // CPM 10 gives 0.01, noted as 10000. Adding 0.5 rounds to the nearest whole number,
            // because the cast alone would cut 2999.99 down to 2999.
            notes.push_back("loaded " + i.networkName + " " + std::to_string(static_cast<int>(i.revenue * 1e6 + 0.5)));
        };
        ads.OnRewardedAdLoadFailed += [this](std::string, AdError e) { notes.push_back("failed " + std::to_string(e.code)); };
        ads.OnRewardedAdReceivedReward += [this](std::string, AdReward, AdInfo) { notes.push_back("reward"); };
        ads.OnRewardedAdHidden += [this](std::string, AdInfo) { notes.push_back("hidden"); };
        ads.OnRewardedAdExpired += [this](std::string, AdInfo) { notes.push_back("expired"); };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
};

// Settings without chance: the lowest and highest values are equal and the error rate is 0. At 60
// frames a second a load takes about 3 frames and a watched video about 30, which the frame counts
// in the tests must exceed.
SimulatedAdNetworkSettings TwoNetworks() {
    SimulatedAdNetworkSettings s;
    s.loadSecondsMin = s.loadSecondsMax = 0.05;
    s.errorRate = 0.0;
    s.expireSeconds = 0.0;
    s.watchSeconds = 0.5;
    s.networks = {{"High", "h", 1.0, 10.0, 10.0}, {"Low", "l", 1.0, 3.0, 3.0}};
    return s;
}

}  // namespace

TEST(SimulatedAdNetwork, TheBestBidUnderTheCeilingWins) {
    struct Case {
        const char* ceiling;  // nullptr: none set
        const char* outcome;
    };
    // A bid equal to the ceiling still wins. At 5 only the 3.0 bid fits, at 2 none does and the
    // load fails, and text that is not a number counts as no ceiling.
    const Case cases[] = {
        {nullptr, "loaded High 10000"},
        {"10", "loaded High 10000"},
        {"5", "loaded Low 3000"},
        {"2", "failed 204"},
        {"not a number", "loaded High 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ceiling ? c.ceiling : "none");
        // A new bench and service for each case, so no ceiling or loaded video carries over.
        Bench b;
        SimulatedAdMediationService ads(TwoNetworks());
        b.Listen(ads);
        if (c.ceiling) ads.SetRewardedAdExtraParameter(kUnit, "mCv4b", c.ceiling);
        ads.LoadRewardedAd(kUnit);
        b.Frames(10);
        EXPECT_EQ(b.notes, std::vector<std::string>{c.outcome});
    }
}

TEST(SimulatedAdNetwork, TheSameSeedFillsTheSameWay) {
    auto run = [] {
        // Random is shared state, so each run must seed it again; otherwise the second run would
        // carry on where the first one stopped.
        engine::Random::InitState(42);
        Bench b;
        SimulatedAdNetworkSettings s = SimulatedAdNetworkSettings::Defaults();
        s.expireSeconds = 0.0;
        SimulatedAdMediationService ads(s, SimulatedPlayer::Skip);
        b.Listen(ads);
        for (int i = 0; i < 6; ++i) {
            ads.LoadRewardedAd(kUnit);
            b.Frames(120);
            // A load may fail here, and such a round adds its failure note and shows nothing.
            if (ads.IsRewardedAdReady(kUnit)) {
                ads.ShowRewardedAd(kUnit);
                b.Frames(120);
            }
        }
        return b.notes;
    };
    auto first = run();
    EXPECT_EQ(first, run());
    // Two empty lists would also be equal, so this makes sure the six rounds really produced
    // notes.
    EXPECT_GE(first.size(), 6u);
}

TEST(SimulatedAdNetwork, PlayersWatchSkipOrNeverGetAVideo) {
    struct Case {
        SimulatedPlayer player;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {SimulatedPlayer::Watch, {"loaded High 10000", "reward", "hidden"}},
        {SimulatedPlayer::Skip, {"loaded High 10000", "hidden"}},
        {SimulatedPlayer::NoFill, {"failed 204"}},
    };
    for (const Case& c : cases) {
        Bench b;
        SimulatedAdMediationService ads(TwoNetworks(), c.player);
        b.Listen(ads);
        ads.LoadRewardedAd(kUnit);
        b.Frames(10);
        // With NoFill there is nothing to show, even though the network settings would fill.
        if (ads.IsRewardedAdReady(kUnit)) ads.ShowRewardedAd(kUnit);
        b.Frames(60);
        EXPECT_EQ(b.notes, c.notes);
    }
}

TEST(SimulatedAdNetwork, SettingsRecordKeepsDefaultsForWhatIsMissingOrWrong) {
    auto s = SimulatedAdNetworkSettings::FromJson(R"({
        "countryCode": "DE", "fillRate": "high", "errorRate": 3, "watchSeconds": 8,
        "networks": [{"name": "Pine", "cpmMin": 9, "cpmMax": 2, "fillRate": 0.5}, {"cpmMin": 1}, 7]
    })");
    EXPECT_EQ(s.countryCode, "DE");
    // The record asks for 3, and a chance ends at 1.
    EXPECT_DOUBLE_EQ(s.errorRate, 1.0);  // clamped to a chance
    EXPECT_DOUBLE_EQ(s.watchSeconds, 8.0);
    ASSERT_EQ(s.networks.size(), 1u);  // nameless and non-object entries are dropped
    EXPECT_EQ(s.networks[0].name, "Pine");
    // The record gives 9 as the minimum and 2 as the maximum, and reading it swaps them.
    EXPECT_DOUBLE_EQ(s.networks[0].cpmMin, 2.0);  // the range is put in order
    EXPECT_DOUBLE_EQ(s.networks[0].cpmMax, 9.0);

    auto broken = SimulatedAdNetworkSettings::FromJson("{ not json");
    // Text that cannot be parsed gives the full defaults, not an empty network list.
    EXPECT_EQ(broken.networks.size(), SimulatedAdNetworkSettings::Defaults().networks.size());
    // The bundled record reads back as what it says.
    auto bundled = SimulatedAdNetworkSettings::Load();
    // Tied to the bundled record: adding or removing a network there means changing this count.
    EXPECT_EQ(bundled.networks.size(), 3u);
}

TEST(ScriptedAdNetwork, AFillPricedAboveTheCeilingIsNotServed) {
    Bench b;
    ScriptedAdMediationService ads;
    b.Listen(ads);
    ScriptedLoad dear;
    dear.revenue = 0.02;  // CPM 20
    dear.networkName = "Dear";
    // Queued twice, one for each load below.
    ads.QueueLoad(dear);
    ads.QueueLoad(dear);
    ads.SetRewardedAdExtraParameter(kUnit, "mCv4b", "12.5");
    ads.LoadRewardedAd(kUnit);
    b.Frames(5);
    ads.SetRewardedAdExtraParameter(kUnit, "mCv4b", "20");
    ads.LoadRewardedAd(kUnit);
    b.Frames(5);
    // CPM 20 is over 12.5, so the first load ends like one without fill. The second ceiling equals
    // the price and lets it through.
    EXPECT_EQ(b.notes, (std::vector<std::string>{"failed 204", "loaded Dear 20000"}));
    EXPECT_EQ(ads.CeilingRefusals(), 1);
}

TEST(ScriptedAdNetwork, APresenterDecidesHowTheVideoEnds) {
    for (bool watched : {true, false}) {
        Bench b;
        ScriptedAdMediationService ads;
        b.Listen(ads);
        std::function<void(ScriptedAdMediationService::ShowOutcome)> finish;
        ads.SetShowPresenter([&](const AdInfo&, std::function<void(ScriptedAdMediationService::ShowOutcome)> done) {
            // Kept beyond the presenter call, so the test decides when the show ends.
            finish = std::move(done);
        });
        ads.LoadRewardedAd(kUnit);
        b.Frames(5);
        ads.ShowRewardedAd(kUnit);
        b.Frames(100);  // the presenter holds the video as long as it likes
        EXPECT_TRUE(ads.IsShowing(kUnit));
        // Calling an empty std::function throws, so stop here if the presenter was never asked.
        ASSERT_TRUE(finish);
        // Ends the show within this call: the checks below run without another step.
        finish({watched, false});
        EXPECT_FALSE(ads.IsShowing(kUnit));
        std::vector<std::string> expected{"loaded SimNetwork 10000"};
        if (watched) expected.push_back("reward");
        expected.push_back("hidden");
        EXPECT_EQ(b.notes, expected);
    }
}

TEST(ScriptedAdNetwork, ALoadedVideoExpiresButAStaleTimerSparesTheNextOne) {
    Bench b;
    ScriptedAdMediationService ads;
    b.Listen(ads);
    ScriptedLoad fresh;
    fresh.latencyFrames = 1;
    fresh.expireFrames = 10;
    // Set as the default so that both loads get the same 10-frame life.
    ads.SetDefaultLoad(fresh);
    ads.LoadRewardedAd(kUnit);
    b.Frames(3);
    ads.ShowRewardedAd(kUnit);  // shown before it goes stale
    // The first video loaded in about frame 1 and would expire near frame 11, so its timer is long
    // over when the second load starts in frame 43.
    b.Frames(40);
    ads.LoadRewardedAd(kUnit);
    b.Frames(5);  // the first video's timer ran out meanwhile; this one is still fresh
    EXPECT_TRUE(ads.IsRewardedAdReady(kUnit));
    // The second video is about 4 frames old before this and about 14 after it, past its limit of
    // 10.
    b.Frames(10);
    EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));
    EXPECT_EQ(b.notes.back(), "expired");
}
