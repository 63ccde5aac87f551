// The SDK's small shared pieces: the logger's lines, device facts, the store
// name, singletons outside a running engine, ids and random numbers.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/DefaultPlatformInfo.h"
#include "platform/storage/MemoryPrefsBackend.h"
#include "platform/storage/Prefs.h"
#include "sdk/DeviceUtils.h"
#include "sdk/EngineStorage.h"
#include "sdk/startup/Kelm.h"
#include "sdk/Log.h"
#include "sdk/RandomUtils.h"
#include "sdk/SdkServices.h"
#include "sdk/SessionCounter.h"
#include "sdk/utilities/DeviceUtils.h"

namespace {
using Kelm::Components::Log;
using Kelm::Components::LogLevel;

// Fixture for helpers that keep static state: the prefs backend, log sinks and level, registered
// services and the cached device facts. SetUp and TearDown both reset the cache, so a store name
// worked out in one test cannot reach the next.
class SdkUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetBackend(std::make_shared<engine::MemoryPrefsBackend>());
        capture_ = std::make_shared<engine::CaptureLogSink>();
        engine::Log::ClearSinks();
        engine::Log::AddSink(capture_);
        Kelm::Core::SdkServices::SetPlatform(&platform_);
        Utilities::Utils::DeviceUtils::ResetCache();
    }
    void TearDown() override {
        // The services hold the address of platform_, a member of this fixture, so they are
        // cleared before it is destroyed.
        Kelm::Core::SdkServices::Clear();
        Utilities::Utils::DeviceUtils::ResetCache();
        Log::SetLogLevel(LogLevel::Error);
        engine::Log::ClearSinks();
        engine::Prefs::SetBackend(nullptr);
    }
    std::shared_ptr<engine::CaptureLogSink> capture_;
    engine::DefaultPlatformInfo platform_;
};

// Error and editor lines pass at every level, the others from their own level upwards. Level 1,
// for example, lets through error, warn and editor, in the order of the calls.
TEST_F(SdkUtilitiesTest, LogLinesCarryTheirLevelAndPassTheLevelFilter) {
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        capture_->Clear();
        Log::SetLogLevel(static_cast<LogLevel>(level), true);
        Log::Error("e", "Op");
        Log::Warn("w", "Op");
        Log::Info("i", "Op");
        Log::Debug("d", "Op");
        Log::Editor("x", "Op");
        std::vector<std::string> expected = {"[ERROR]Kelm/Op: e"};
        if (level >= 1) expected.push_back("[WARN]Kelm/Op: w");
        if (level >= 2) expected.push_back("[INFO]Kelm/Op: i");
        if (level >= 3) expected.push_back("[DEBUG]Kelm/Op: d");
        expected.push_back("[EDITOR]Kelm/Op: x");
        EXPECT_EQ(capture_->Texts(), expected);
        EXPECT_EQ(Log::GetLogLevel(), static_cast<LogLevel>(level));
    }
    // The capture is cleared at the start of each pass, so these are the lines of the last one,
    // level 3, where index 1 is the warning and index 2 the info line.
    auto lines = capture_->Lines();
    EXPECT_EQ(lines[0].type, engine::LogType::Error);
    EXPECT_EQ(lines[1].type, engine::LogType::Warning);
    EXPECT_EQ(lines[2].type, engine::LogType::Normal);
}

TEST_F(SdkUtilitiesTest, TabletsAreLargeMobileScreens) {
    struct Case {
        int w, h;
        float dpi;
        const char* platform;
        bool tablet;
    };
    // Size is the diagonal in pixels over the density: sqrt(1600² + 2560²) is about 3019, and
    // 3019/320 gives 9.4 inches. The 720x790 screen would come to about 17.8 inches at 60 dpi, so
    // the pixel minimum is what rejects it. Swapping width and height does not matter.
    const Case cases[] = {
        {1080, 1920, 420.0f, "android", false},  // about 5.2 inches
        {1600, 2560, 320.0f, "android", true},   // about 9.4 inches
        {720, 790, 60.0f, "android", false},     // too few pixels whatever the density
        {1600, 2560, 320.0f, "editor", false},   // desktops are not tablets
        {2560, 1600, 320.0f, "ios", true},
        {1600, 2560, 0.0f, "android", false},    // density unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.platform);
        EXPECT_EQ(Kelm::Internal::Utils::DeviceUtils::IsTablet(c.w, c.h, c.dpi, c.platform), c.tablet);
    }
    // The overload without arguments takes its numbers from the registered platform, so it has to
    // agree with the explicit call in the second row.
    platform_.SetScreen(1600, 2560, 320.0f);
    EXPECT_TRUE(Kelm::Internal::Utils::DeviceUtils::IsTablet());
    platform_.SetLocale(std::nullopt);
    EXPECT_FALSE(Kelm::Internal::Utils::DeviceUtils::GetLocale().has_value());
}

TEST_F(SdkUtilitiesTest, StoreNameComesFromTheOldKeyThenTheNewThenTheInstaller) {
    using Utilities::Utils::DeviceUtils;
    // Side-loaded: no installer at all.
    platform_.SetInstallerPackage(std::string());
    EXPECT_EQ(DeviceUtils::StoreName(), "Unknown");
    EXPECT_FALSE(DeviceUtils::IsAppLive());
    EXPECT_EQ(engine::Prefs::GetString("INSTALLED_STORENAME"), "Unknown");
    EXPECT_TRUE(capture_->Contains("InstallingPackageName couldn't found"));

    // Both the cache and the stored key have to go. The "Unknown" just written would otherwise
    // answer again before the new installer is looked at.
    DeviceUtils::ResetCache();
    engine::Prefs::DeleteKey("INSTALLED_STORENAME");
    platform_.SetInstallerPackage(std::string("com.android.vending"));
    EXPECT_EQ(DeviceUtils::StoreName(), "GooglePlay");
    EXPECT_TRUE(DeviceUtils::IsAppLive());

    DeviceUtils::ResetCache();
    engine::Prefs::SetString("INSTALLED_STORENAME", "AmazonAppStore");
    engine::Prefs::SetString("BRASKLYTICS_STORENAME", "TestFlight");
    // With both keys set, BRASKLYTICS_STORENAME is read first. TestFlight is a known store name
    // but does not count as live, unlike GooglePlay above.
    EXPECT_EQ(DeviceUtils::StoreName(), "TestFlight");
    EXPECT_FALSE(DeviceUtils::IsAppLive());

    const std::pair<const char*, const char*> installers[] = {
        {"com.amazon.venezia", "AmazonAppStore"}, {"com.sec.android.app.samsungapps", "SamsungGalaxyAppsStore"},
        {"com.huawei.appmarket", "HuaweiAppGallery"}, {"org.fdroid.fdroid", "Unknown"}};
    // An installer the table does not know maps to "Unknown", the same answer as having no
    // installer.
    for (auto [installer, store] : installers) EXPECT_EQ(DeviceUtils::MapInstaller(installer), store);

    platform_.SetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(DeviceUtils::GetConnectivity(), "Offline");
    platform_.SetReachability(engine::NetworkReachability::ViaCarrierDataNetwork);
    EXPECT_EQ(DeviceUtils::GetConnectivity(), "Network");
    // GetConnectivity also leaves its latest answer in this static field.
    EXPECT_EQ(DeviceUtils::lastConnectivity, "Network");
}

TEST_F(SdkUtilitiesTest, SingletonsOutsideARunningEngineAndTheSmallHelpers) {
    // No engine: reading the scene singleton creates nothing.
    EXPECT_EQ(Kelm::Core::Kelm::Instance(), nullptr);

    auto& storage = Kelm::Internal::Storage::EngineStorage::Instance();
    storage.SetInt("Kelm.Test", 4);
    EXPECT_EQ(storage.GetInt("Kelm.Test", 0), 4);
    storage.Delete("Kelm.Test");
    EXPECT_FALSE(storage.HasKey("Kelm.Test"));
    EXPECT_EQ(storage.GetString("Kelm.Missing", "def"), "def");

    // Ids have to rise strictly even when requested back to back in a tight loop, so two sessions
    // never share one.
    std::int64_t last = 0;
    for (int i = 0; i < 100; ++i) {
        std::int64_t id = Kelm::Internal::Utils::SessionCounter::GetNewSession();
        EXPECT_GT(id, last);
        last = id;
    }
    // A fixed seed makes the 1000 draws the same on each run. Every number must have exactly eight
    // digits, with both bounds allowed.
    engine::Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        int n = Kelm::Internal::Utils::RandomUtils::GetRandomNumber();
        ASSERT_GE(n, 10000000);
        ASSERT_LE(n, 99999999);
    }
}

}  // namespace
