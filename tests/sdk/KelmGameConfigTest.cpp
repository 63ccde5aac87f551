// The SDK settings store: defaults, typed getters' failure values, remote overrides.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Log.h"
#include "platform/services/RemoteConfigScriptedBackend.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"
#include "sdk/KelmGameConfig.h"
#include "sdk/Log.h"
#include "sdk/SdkServices.h"

namespace {
using Kelm::Internal::GameConfig::KelmGameConfig;
using Keys = KelmGameConfig::GlobalConfigKeys;
using Remote = KelmGameConfig::FirebaseRemoteConfigGlobalConfigKeys;

// Runs each test against the one shared config instance, with preferences in memory and the log
// captured. Values reach it by two routes: its own tables, which Init fills and some tests write
// to directly, and a remote service registered by UseRemote, which the override calls consult.
class KelmGameConfigTest : public ::testing::Test {
protected:
    // The preferences backend and the capturing sink go in before Init, and the capture is cleared
    // after it so that tests count just their own records. Level Debug lets through the warnings
    // that the tests look for.
    void SetUp() override {
        engine::Prefs::SetBackend(std::make_shared<engine::MemoryPrefsBackend>());
        capture_ = std::make_shared<engine::CaptureLogSink>();
        engine::Log::ClearSinks();
        engine::Log::AddSink(capture_);
        Kelm::Components::Log::SetLogLevel(Kelm::Components::LogLevel::Debug);
        config().Init();
        capture_->Clear();
    }
    // The service is unregistered before remote_ frees it, since SdkServices was handed a bare
    // pointer.
    void TearDown() override {
        Kelm::Core::SdkServices::SetRemoteConfig(nullptr);
        Kelm::Components::Log::SetLogLevel(Kelm::Components::LogLevel::Error);
        engine::Log::ClearSinks();
        remote_.reset();
        engine::Prefs::SetBackend(nullptr);
    }
    static KelmGameConfig& config() { return KelmGameConfig::Instance(); }

    // A remote service whose fetched-and-activated values are `values`.
    void UseRemote(std::map<std::string, std::string> values) {
        // The service's own defaults stand in for fetched values: GetValue reads both alike.
        remote_ = std::make_unique<engine::RemoteConfigService>(std::make_unique<engine::RemoteConfigScriptedBackend>());
        remote_->SetDefaults({values.begin(), values.end()});
        // The assignment above destroys the service of an earlier call, so the new pointer has to
        // be registered each time; remote_ keeps the ownership.
        Kelm::Core::SdkServices::SetRemoteConfig(remote_.get());
    }

    std::shared_ptr<engine::CaptureLogSink> capture_;
    std::unique_ptr<engine::RemoteConfigService> remote_;
};

TEST_F(KelmGameConfigTest, DefaultsFillTheTableAndEveryInitRaisesTheEventAgain) {
    EXPECT_EQ(config().GetValue(Keys::RateUsTitleText), "Like the game?");
    EXPECT_EQ(config().GetIntValue(Keys::RateUsShowLevel), 4);
    EXPECT_EQ(config().GetIntValue(Keys::LTVPredictionFirstNSeconds), 3600);
    EXPECT_TRUE(config().GetBoolValue(Keys::UseRealtimeAdImpression));
    EXPECT_DOUBLE_EQ(config().GetDoubleValue(Keys::DiggerRewardedResetStep), 0.1);
    EXPECT_EQ(config().GetValue(Keys::OptinConfigID), "");
    EXPECT_EQ(config().GetValue("stepback_banner_lat_restricted_networks"), "[]");
    EXPECT_EQ(config().GetValue("digger_interstitial_start_step"), "3");
    // Table order: the first and the last of the rewarded floor-price keys bracket the rest.
    const auto& order = config().DefaultKeyOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "enable_sr_debugger");
    // A key added to the defaults or to the order list alone breaks this.
    EXPECT_EQ(order.size(), config().GetDefaults().size());

    int raised = 0;
    // SetUp's Init ran before this subscription and is not counted. The handler must be taken off
    // again: it refers to a local, and the shared instance runs Init again in the next SetUp.
    auto h = config().GameConfigFetched.Subscribe([&] { ++raised; });
    config().Init();
    config().Init();
    config().GameConfigFetched.Unsubscribe(h);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(config().GetRemoteData().empty());
}

TEST_F(KelmGameConfigTest, TypedGettersAnswerTheirFailureValues) {
    struct Case {
        const char* text;  // the value under a test key; nullptr: no such key
        int asInt;
        bool asBool;
        double asDouble;
        int exceptions;  // exception records logged by the three reads
    };
    // Bool behaves like an integer reading that is true for 1 alone, so "2" is false without an
    // exception, while "true" fails in all three reads. "2.5" and 99999999999, which is past the
    // int limit of 2147483647, fail as int and as bool, hence two records, but read well as
    // double. Spaces around a number are accepted. An empty text gives the failure values without
    // logging an exception.
    const Case cases[] = {
        {"1", 1, true, 1.0, 0},
        {"2", 2, false, 2.0, 0},
        {"-1", -1, false, -1.0, 0},
        {" 7 ", 7, false, 7.0, 0},
        {"true", -1, false, -1.0, 3},
        {"2.5", -1, false, 2.5, 2},
        {"99999999999", -1, false, 99999999999.0, 2},
        {"", -1, false, -1.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The remote table is consulted first: use it as the test's own key.
        const_cast<std::map<std::string, std::string>&>(config().GetRemoteData())["test_key"] = c.text;
        capture_->Clear();
        EXPECT_EQ(config().GetIntValue("test_key"), c.asInt);
        EXPECT_EQ(config().GetBoolValue("test_key"), c.asBool);
        EXPECT_DOUBLE_EQ(config().GetDoubleValue("test_key"), c.asDouble);
        int exceptions = 0;
        for (const auto& l : capture_->Lines()) exceptions += l.type == engine::LogType::Exception;
        EXPECT_EQ(exceptions, c.exceptions);
    }
    // The session rule's default "-1" reads the same as a missing key.
    EXPECT_EQ(config().GetIntValue(Keys::RateUsShowSession), -1);
    // A double past what a float holds is no float: the failure value, not a conversion.
    auto& remote = const_cast<std::map<std::string, std::string>&>(config().GetRemoteData());
    // The largest float is about 3.4e38, which puts 1e300 and -3.5e38 outside and 3e38 inside. The
    // first pair is spelled out because the list's element type is deduced from it.
    for (auto [text, asFloat] : {std::pair{"1e300", -1.0f}, {"-3.5e38", -1.0f}, {"3e38", 3e38f}, {"0.25", 0.25f}}) {
        remote["test_key"] = text;
        EXPECT_FLOAT_EQ(config().GetFloatValue("test_key"), asFloat) << text;
    }
}

TEST_F(KelmGameConfigTest, AnUnknownKeyWarnsOncePerReadAndReadsAsFailure) {
    EXPECT_EQ(config().GetValue("no_such_key"), "");
    EXPECT_EQ(capture_->Count("[WARN]Kelm/GetValue: Requested key no_such_key was neither in Remote or defaults"), 1);
    EXPECT_EQ(config().GetIntValue("no_such_key"), -1);
    EXPECT_FALSE(config().GetBoolValue("no_such_key"));
    EXPECT_FLOAT_EQ(config().GetFloatValue("no_such_key"), -1.0f);
    EXPECT_TRUE(config().GetJsonObject<std::vector<std::string>>("no_such_key").empty());
    // One warning from the plain read above plus one from each of the four typed reads, so a typed
    // getter must report a missing key exactly once.
    EXPECT_EQ(capture_->Count("[WARN]Kelm/GetValue: Requested key no_such_key was neither in Remote or defaults"), 5);
}

TEST_F(KelmGameConfigTest, JsonValuesDecodeOrGiveTheDefaultRecord) {
    // The getter returns a reference to the store's own table; the cast lets the test plant values
    // there without a fetch.
    auto& remote = const_cast<std::map<std::string, std::string>&>(config().GetRemoteData());
    remote["stepback_exclude_networks"] = R"(["Oakline","Maple"])";
    EXPECT_EQ(config().GetJsonObject<std::vector<std::string>>("stepback_exclude_networks"),
              (std::vector<std::string>{"Oakline", "Maple"}));
    remote["sb_config"] = R"({"AdTimeout": 12, "RewardedCPMThresholds": [{"Cpm": 1.5, "Stepback": 200}]})";
    auto c = config().GetJsonObject<Kelm::Data::Responses::Stepback::StepbackConfig>("sb_config");
    EXPECT_EQ(c.AdTimeout, 12);
    ASSERT_EQ(c.RewardedCPMThresholds.size(), 1u);
    EXPECT_EQ(c.RewardedCPMThresholds[0].Stepback, 200);
    remote["sb_config"] = R"({"AdTimeout": "soon"})";
    capture_->Clear();
    // A text where a number belongs doesn't throw to the caller: AdTimeout comes back as the
    // default 30, and a single exception record is logged.
    EXPECT_EQ(config().GetJsonObject<Kelm::Data::Responses::Stepback::StepbackConfig>("sb_config").AdTimeout, 30);
    EXPECT_EQ(capture_->Lines().size(), 1u);
    EXPECT_EQ(capture_->Lines()[0].type, engine::LogType::Exception);

    auto d = KelmGameConfig::GetDefaultStepbackConfig();
    EXPECT_EQ(d.AdTimeout, 30);
    ASSERT_EQ(d.BannerCPMThresholds.size(), 1u);
    EXPECT_EQ(d.BannerCPMThresholds[0].Stepback, 3000);
    EXPECT_EQ(d.InterstitialCPMThresholds.size(), 1u);
    EXPECT_EQ(d.RewardedCPMThresholds.size(), 1u);
}

TEST_F(KelmGameConfigTest, RemoteOverridesWinOnlyWithATextOfTheirOwn) {
    // No service at all: no override anywhere.
    EXPECT_FALSE(config().HasOverride(Remote::RateUsShowLevel));
    // With no service registered, the override call falls back to the store's default, 4.
    EXPECT_EQ(config().GetIntValueWithOverride(Keys::RateUsShowLevel, Remote::RateUsShowLevel), 4);
    EXPECT_FALSE(config().HasStepbackRemoteConfigOverride());

    // The entries cover an empty text, a good integer, a text that is no integer, and two plain
    // strings. Keys left out, such as the digger version, cover the case of nothing remote.
    UseRemote({{"rate_us_show_level", ""}, {"rate_us_type", "3"}, {"rate_us_show_session", "two"},
               {"rate_us_title_text", "Enjoying Burl?"}, {"optin_id_e", "A7"}});
    // kelmKey names the setting in the store, remoteKey the one in the service, which wins when it
    // holds a usable value.
    struct Case {
        const char* kelmKey;
        const char* remoteKey;
        int expected;
    };
    const Case ints[] = {
        {Keys::RateUsShowLevel, Remote::RateUsShowLevel, 4},     // "" is no override
        {Keys::RateUsType, Remote::RateUsType, 3},               // a remote integer wins
        {Keys::RateUsShowSession, Remote::RateUsShowSession, -1},  // not an integer: the store's value
        {Keys::DiggerVersion, Remote::DiggerVersion, 1},         // nothing remote
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.kelmKey);
        EXPECT_EQ(config().GetIntValueWithOverride(c.kelmKey, c.remoteKey), c.expected);
    }
    EXPECT_EQ(config().GetStringValueWithOverride(Keys::RateUsTitleText, Remote::RateUsTitleText), "Enjoying Burl?");
    EXPECT_EQ(config().GetStringValueWithOverride(Keys::RateUsText, Remote::RateUsText), "Please rate us");
    EXPECT_EQ(config().GetStringValueWithOverride(Keys::OptinConfigIDExisting, Remote::OptinConfigIDExisting), "A7");
    // A plain lookup never sees the service.
    EXPECT_EQ(config().GetIntValue(Keys::RateUsType), 1);
}

TEST_F(KelmGameConfigTest, StepbackOverrideNeedsANumberOtherThanMinusOne) {
    // Zero counts as an override, so the rule is not "a positive number"; "x" and "" hold no
    // number and count as none, just like -1.
    const std::pair<const char*, bool> cases[] = {{"-1", false}, {"5", true}, {"0", true}, {"x", false}, {"", false}};
    for (auto [text, expected] : cases) {
        SCOPED_TRACE(text);
        UseRemote({{"sb", text}});
        EXPECT_EQ(config().HasStepbackRemoteConfigOverride(), expected);
    }
    // Here a service is registered but lacks the key, unlike the earlier test, which starts with
    // no service at all.
    UseRemote({});
    EXPECT_FALSE(config().HasStepbackRemoteConfigOverride());
}

}  // namespace
