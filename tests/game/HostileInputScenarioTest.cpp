// Launches fed what a hostile user or a broken server sends: counters and
// coins at the int limits, values the game cannot use, a remote answer with a
// deeply nested value, a stored fetch time far in the future.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/SaveData.h"
#include "platform/storage/Prefs.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {
using burltest::GameHarness;
using burltest::GameHarnessOptions;

// The record goes into the preferences before the launch, under the key the game reads at start,
// so the values pass through the real loading code and not through setters.
GameHarnessOptions WithSave(const SaveData& record) {
    GameHarnessOptions o = burltest::ConsentedLaunch();
    o.prefsAtStart.push_back({"SaveData", engine::PrefValue::String(record.ToJson())});
    return o;
}

// The whole text must match, so a caller can pin the key, the bad value, the allowed range and the
// replacement in one string. The count lets a test tell one warning from a repeated one.
int WarningsWith(GameHarness& g, const std::string& text) {
    int n = 0;
    for (const auto& line : g.log().Lines()) n += line.type == engine::LogType::Warning && line.text == text;
    return n;
}

// Looks at lines of any type. rfind with position 0 can match only at the start of the line, so a
// prefix found further in does not count.
int LinesStartingWith(GameHarness& g, const std::string& prefix) {
    int n = 0;
    for (const auto& line : g.log().Lines()) n += line.text.rfind(prefix, 0) == 0;
    return n;
}

// A signed int that passes its limit is undefined behaviour in C++, so each counter that a
// finished level raises has to stop at INT_MAX.
TEST(HostileInputScenario, CountersAndCoinsAtTheIntLimitStayThereInsteadOfWrapping) {
    SaveData record;
    record.currentLevel = INT_MAX;
    record.currentOrderLevel = INT_MAX;
    record.GeneralLevelCount = INT_MAX;
    record.playedPremiumLevelCount = INT_MAX;
    // Ten below the limit, so that the first gain below overshoots it by 490.
    record.currency = INT_MAX - 10;
    GameHarness g(WithSave(record));
    ASSERT_TRUE(g.RunUntilMenu());
    // A whole level is played so that the game's own flow, and not the test, tries to raise the
    // counters.
    ASSERT_TRUE(g.PlayLevel());
    GameData& d = g.data();
    EXPECT_EQ(d.GeneralLevelCount, INT_MAX);
    EXPECT_EQ(d.CurrentOrderLevel, INT_MAX);
    EXPECT_EQ(d.CurrentLevel, INT_MAX);
    EXPECT_EQ(d.PlayedPremiumLevelCount, INT_MAX);

    // An offer near the limit, a chest's gold, the store's free coins: held at the limit.
    std::vector<std::pair<int, int>> changes;
    // The subscription comes after the level, so the list holds just the three changes made here.
    d.OnCurrencyChanged.Subscribe([&](int from, int to) { changes.push_back({from, to}); });
    d.AddCurrency(500);
    EXPECT_EQ(d.Currency, INT_MAX);
    // Already at the limit: the amount stays the same, yet the change is still announced, as the
    // pair of equal values below shows.
    d.AddCurrency(INT_MAX);
    EXPECT_EQ(d.Currency, INT_MAX);
    d.AddCurrency(-100);  // a spend from the top still counts down from the limit
    EXPECT_EQ(d.Currency, INT_MAX - 100);
    // A gain reports the old and the new amount. The spend reports the new amount on both sides,
    // so a listener cannot read the size of a spend from the pair.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{
                           {INT_MAX - 10, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX - 100, INT_MAX - 100}}));

    // A value not seen before in this test, so the record read back below must come from the save
    // that follows.
    d.SetCurrency(INT_MAX - 1, false);
    g.game()->SaveManager().SaveData(d);
    // Reads the stored text back through the parser, which shows that numbers at the int limit
    // survive the trip through JSON.
    auto saved = SaveData::FromJson(engine::Prefs::GetString("SaveData", ""));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GeneralLevelCount, INT_MAX);
    EXPECT_EQ(saved->currentLevel, INT_MAX);
    EXPECT_EQ(saved->currency, INT_MAX - 1);
}

// Each field is judged by itself: four bad ones are replaced while the good one beside them is
// kept.
TEST(HostileInputScenario, SavedValuesTheGameCannotUseGetTheirDefaultsWithOneWarningEach) {
    SaveData record;
    record.currency = -5000;
    record.GeneralLevelCount = -3;
    record.currentLevel = INT_MIN;
    // Above the upper bound of 200. The other three bad fields are below their lower bound of 0.
    record.progressCurrentPercentage = 5000;
    record.playedPremiumLevelCount = 4;  // fine as it is
    GameHarness g(WithSave(record));
    ASSERT_TRUE(g.RunUntilMenu());
    EXPECT_EQ(g.data().Currency, 200);
    EXPECT_EQ(g.data().GeneralLevelCount, 0);
    EXPECT_EQ(g.data().CurrentLevel, 0);
    EXPECT_EQ(g.data().progressCurrentPercentage, 0);
    EXPECT_EQ(g.data().PlayedPremiumLevelCount, 4);
    // Exactly one match is required, so a value that is reported again later in the launch would
    // fail as well.
    EXPECT_EQ(WarningsWith(g, "Save data: \"currency\" has the unusable value -5000 (allowed 0..2147483647); using 200"), 1);
    EXPECT_EQ(WarningsWith(g, "Save data: \"GeneralLevelCount\" has the unusable value -3 (allowed 0..2147483647); using 0"), 1);
    EXPECT_EQ(WarningsWith(g, "Save data: \"currentLevel\" has the unusable value -2147483648 (allowed 0..2147483647); using 0"), 1);
    EXPECT_EQ(WarningsWith(g, "Save data: \"progressCurrentPercentage\" has the unusable value 5000 (allowed 0..200); using 0"), 1);
    // A value that is kept must leave no line about its key at all.
    EXPECT_EQ(LinesStartingWith(g, "Save data: \"playedPremiumLevelCount\""), 0);
    // The repaired record is what is stored now.
    auto saved = SaveData::FromJson(engine::Prefs::GetString("SaveData", ""));
    ASSERT_TRUE(saved);
    // Without this write the next launch would meet the same bad value and warn again.
    EXPECT_EQ(saved->currency, 200);
}

// Each case is a launch of its own with the given remote values, so the checks run where the game
// takes its tuning over.
TEST(HostileInputScenario, TuningValuesTheGameCannotUseFallBackToTheirDefaults) {
    struct Case {
        std::map<std::string, std::string> remote;
        // Pointers to the static tuning values, so that they are read after the launch and not
        // when the table is built.
        std::vector<std::pair<int*, int>> expected;
        const char* warning;
    };
    using FC = FirebaseController;
    // Each rejected key falls back to its own default. The pair 900 and 100 is different: both lie
    // inside their range, but the minimum is above the maximum, so both are replaced. Keeping
    // either one could still leave an inverted pair.
    const Case cases[] = {
        {{{"OfferMinValue", "-100"}}, {{&FC::OfferMinValue, 300}},
         "Tuning keys: \"OfferMinValue\" has the unusable value -100 (allowed 0..100000000); using 300"},
        {{{"OfferMaxValue", "2147483647"}}, {{&FC::OfferMaxValue, 500}},
         "Tuning keys: \"OfferMaxValue\" has the unusable value 2147483647 (allowed 0..100000000); using 500"},
        {{{"StoreFreeGoldAmount", "-50"}}, {{&FC::StoreFreeGoldAmount, 150}},
         "Tuning keys: \"StoreFreeGoldAmount\" has the unusable value -50 (allowed 0..100000000); using 150"},
        {{{"PaletteRefillCost", "-1"}}, {{&FC::PaletteRefillCost, 200}},
         "Tuning keys: \"PaletteRefillCost\" has the unusable value -1 (allowed 0..100000000); using 200"},
        {{{"LevelCountForChestRoom", "0"}}, {{&FC::LevelCountForChestRoom, 3}},
         "Tuning keys: \"LevelCountForChestRoom\" has the unusable value 0 (allowed 1..2147483647); using 3"},
        {{{"ProgressIncrementationPercentage", "250"}}, {{&FC::ProgressIncrementationPercentage, 20}},
         "Tuning keys: \"ProgressIncrementationPercentage\" has the unusable value 250 (allowed 0..100); using 20"},
        {{{"CutStageHepticLevel", "7"}}, {{&FC::CutStageHepticLevel, 1}},
         "Tuning keys: \"CutStageHepticLevel\" has the unusable value 7 (allowed 0..3); using 1"},
        {{{"OfferMinValue", "900"}, {"OfferMaxValue", "100"}}, {{&FC::OfferMinValue, 300}, {&FC::OfferMaxValue, 500}},
         "Tuning keys: \"OfferMinValue\" 900 is above \"OfferMaxValue\" 100; using 300..500"},
        // At the edges of what is allowed nothing is replaced.
        {{{"OfferMinValue", "0"}, {"OfferMaxValue", "100000000"}, {"CutStageLaserSpeed", "1"}},
         {{&FC::OfferMinValue, 0}, {&FC::OfferMaxValue, 100000000}, {&FC::CutStageLaserSpeed, 1}},
         nullptr},
    };
    for (const auto& c : cases) {
        // The map is sorted by key, so a case with several keys is named by the first in the
        // alphabet: the last one shows as CutStageLaserSpeed=1.
        SCOPED_TRACE(c.remote.begin()->first + "=" + c.remote.begin()->second);
        GameHarness g(burltest::ConsentedLaunch(c.remote));
        ASSERT_TRUE(g.RunUntilMenu());
        for (auto [value, expected] : c.expected) EXPECT_EQ(*value, expected);
        if (c.warning) {
            EXPECT_EQ(WarningsWith(g, c.warning), 1);
        } else {
            // No warning expected means no tuning line of any type, not merely the absence of one
            // known text.
            EXPECT_EQ(LinesStartingWith(g, "Tuning keys:"), 0);
        }
    }
}

// A parser that recurses once for each bracket could exhaust the stack on such a value, so its
// depth has to be limited.
TEST(HostileInputScenario, ADeeplyNestedRemoteValueIsLeftOutAndTheRestApplies) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("burl-nested-" + std::to_string(::getpid()) + ".json");
    {
        // The inner scope closes the stream, so the file is complete before the launch reads it.
        std::ofstream out(file, std::ios::binary);
        // The deep value sits between two good keys, so the one after it applies only if reading
        // resumes at the right place. Its 50000 opening and 50000 closing brackets are the 100000
        // bytes named in the warning.
        out << R"({"CutStageLaserSpeed": 80, "Deep": )" << std::string(50000, '[') << std::string(50000, ']')
            << R"(, "OfferMaxValue": 700})";
    }
    GameHarnessOptions o = burltest::ConsentedLaunch();
    o.remoteConfigSource = file.string();
    GameHarness g(o);
    ASSERT_TRUE(g.RunUntilMenu());
    fs::remove(file);
    EXPECT_EQ(FirebaseController::CutStageLaserSpeed, 80);
    EXPECT_EQ(FirebaseController::OfferMaxValue, 700);
    // The key must not count as delivered by the remote side.
    EXPECT_FALSE(g.remoteConfig().GetValue("Deep").Source() == engine::RemoteConfigValueSource::Remote);
    // The warning quotes just the start of the value, so a huge one cannot flood the log.
    EXPECT_EQ(WarningsWith(g, "RemoteConfig: the value of \"Deep\" (100000 bytes, starting [[[[[[[[[[[[[[[[[[[[[[[[...) "
                              "is nested deeper than 15 levels; the key is left out"),
              1);
}

// The stamps are the largest 64-bit signed number, one too large for 64 bits, a negative one, and
// one with letters after its digits. The last must be refused whole and not read as 12.
TEST(HostileInputScenario, AStoredFetchTimeFarInTheFutureCountsAsNeverFetched) {
    for (const char* stamp : {"9223372036854775807", "99999999999999999999", "-5", "12abc"}) {
        SCOPED_TRACE(stamp);
        GameHarnessOptions o = burltest::ConsentedLaunch();
        o.remoteValues.reset();  // the fetch never answers: what was stored is all there is
        o.prefsAtStart.push_back({engine::RemoteConfigService::kFetchTimeKey, engine::PrefValue::String(stamp)});
        GameHarness g(o);
        ASSERT_TRUE(g.RunUntilMenu());
        // A time of zero since the epoch is how never fetched shows here.
        EXPECT_EQ(g.remoteConfig().Info().fetchTime.time_since_epoch().count(), 0);
        // The prefix ends after the lower bound, so the test does not depend on which upper bound
        // the service names.
        EXPECT_EQ(LinesStartingWith(g, std::string("RemoteConfig: \"RemoteConfig.FetchTime\" has the unusable value ") + stamp +
                                " (allowed 0.."),
                  1);
    }
}

}  // namespace
