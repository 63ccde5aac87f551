// The SDK start-up as a dashboard would read it: the order of its log lines,
// what is stored, which services were started, and what a second launch does.
#include <gtest/gtest.h>

#include "ads/AdsSdkLinks.h"
#include "ads/KelmAds.h"
#include "analytics/KelmAnalytics.h"
#include "consent/GDPRWindowController.h"
#include "consent/UserConsentManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "sdk/FacebookInitializer.h"
#include "sdk/InfoDialogPanel.h"
#include "sdk/KelmHost.h"
#include "sdk/startup/Kelm.h"
#include "sdk/Log.h"
#include "sdk/Settings.h"
#include "support/SdkHarness.h"

namespace {
using burltest::SdkHarness;
using burltest::SdkHarnessOptions;
using PellamSDK::UserConsent::UserConsentManager;

// Consent form off, so the start-up depends only on the window.
SdkHarnessOptions NoForm() {
    // Callers append to this list, and a later patch of the same record has to win: the ShowCMP
    // test starts from NoForm() and sets isCmpEnabled back to true that way.
    SdkHarnessOptions o;
    o.patches.push_back({"UserConsentSettings", {{"isCmpEnabled", false}}});
    return o;
}

TEST(KelmStartUpScenario, AFreshDeviceRunsTheSequenceInOrderAndStoresTheAnswer) {
    SdkHarness sdk(NoForm());
    int completions = 0;
    std::vector<bool> consents;
    auto* kelm = sdk.Start();
    ASSERT_NE(kelm, nullptr);
    // Subscribing after Start() is early enough only because no "cons" value is stored, so the
    // flow is still waiting on the window. With a stored answer the completion is raised inside
    // Start() and both counters would miss it.
    kelm->OnSDKInitComplete.Subscribe([&] { ++completions; });
    kelm->OnConsentChanged.Subscribe([&](bool c) { consents.push_back(c); });
    EXPECT_EQ(kelm->gameObject()->name(), "Kelm");
    // The window is up and nothing is started while it waits for the player.
    ASSERT_NE(UserConsentManager::Instance().Window(), nullptr);
    EXPECT_FALSE(kelm->InitialConsentFlowCompleted());
    // The key has three states in these tests: absent means not yet answered, 1 means accepted, -1
    // means consent was removed. It must still be absent here, since the window has had no answer.
    EXPECT_FALSE(engine::Prefs::HasKey("cons"));
    EXPECT_EQ(sdk.ads().InitializeCalls(), 0);

    // The scripted accept arrives during these frames. Stepping stops at the first completion, so
    // the checks below see the state right at that moment.
    ASSERT_TRUE(sdk.RunUntil([&] { return completions > 0; }, 2.0));
    EXPECT_EQ(engine::Prefs::GetInt("cons", 0), 1);
    EXPECT_EQ(consents, std::vector<bool>{true});
    EXPECT_EQ(sdk.ads().InitializeCalls(), 1);

    // Entries have to match the logged text exactly. The third is a single message with a line
    // break inside it, and its "False" is the state before the scripted accept, while NeedsConsent
    // further down already reads True.
    const char* order[] = {
        "[INFO]Kelm/GameConfigFetched: <--",
        "[INFO]Kelm/OnBeforeAdsInit: <--",
        "[Pellam User Consent Manager] 4.1 version initialized!\nGDPR answer was received: False.",
        "[Pellam User Consent Manager] Scripted answer: accept",
        "[INFO]Kelm/OnGDPRFlowComplete: <-- NeedsConsent: True",
        "[INFO]Kelm/InitAds: <--",
        "[INFO]Kelm/OnSdkInitComplete: <--",
    };
    // LineIndex gives -1 for a line that was not logged. Starting at -1 with a strict comparison
    // makes a missing line fail as well as one out of order: -1 > -1 is false.
    int last = -1;
    for (const char* line : order) {
        int at = sdk.LineIndex(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }
    // The window outlives the completion by a moment, so it gets two frames to go away. The same
    // frames would also expose a second completion.
    sdk.StepFrames(2);
    EXPECT_EQ(UserConsentManager::Instance().Window(), nullptr);  // accepted windows close
    EXPECT_EQ(completions, 1);
}

TEST(KelmStartUpScenario, ASecondLaunchShowsNoWindowAndCompletesInTheSameFrame) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    auto* kelm = sdk.Start();
    // No frame is stepped between Start() and these checks; that is what proves the flow ended
    // within the call.
    EXPECT_EQ(UserConsentManager::Instance().Window(), nullptr);
    // The form step has nothing to wait for: the routine ends within its first step.
    EXPECT_TRUE(kelm->InitialConsentFlowCompleted());
    EXPECT_TRUE(UserConsentManager::Instance().hasUserConsent());
    EXPECT_EQ(sdk.LineIndex("[Pellam User Consent Manager] Scripted answer: accept"), -1);
}

TEST(KelmStartUpScenario, ConsentRemovedEarlierMeansNoWindowAndNoConsent) {
    auto o = NoForm();
    // A removal is an answer too: -1 keeps the window away just as 1 does, but hasUserConsent()
    // stays false.
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(-1)}};
    SdkHarness sdk(o);
    // The flow completes inside the SDK's creation, so the log tells what it raised.
    auto* kelm = sdk.Start();
    EXPECT_EQ(UserConsentManager::Instance().Window(), nullptr);
    EXPECT_TRUE(kelm->InitialConsentFlowCompleted());
    EXPECT_FALSE(UserConsentManager::Instance().hasUserConsent());
    EXPECT_NE(sdk.LineIndex("[INFO]Kelm/OnGDPRFlowComplete: <-- NeedsConsent: False"), -1);
    // The start-up must leave the stored removal alone. Rewriting it as 1 would grant consent, and
    // deleting the key would bring the window back at the next launch.
    EXPECT_EQ(engine::Prefs::GetInt("cons", 0), -1);
}

TEST(KelmStartUpScenario, TheFlowCompletesOnlyOnceWhateverCallsItAgain) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    auto* kelm = sdk.Start();
    int completions = 0;
    // The real completion has already happened inside Start(), so this counter sees just what the
    // two repeated calls raise, which must be nothing. The log counts below cover the whole
    // session and therefore expect 1.
    kelm->OnSDKInitComplete.Subscribe([&] { ++completions; });
    kelm->OnGDPRFlowComplete();
    kelm->OnGDPRFlowComplete();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(sdk.ads().InitializeCalls(), 1);
    EXPECT_EQ(sdk.log().Count("[INFO]Kelm/OnSdkInitComplete: <--"), 1);
    EXPECT_EQ(sdk.log().Count("[INFO]Kelm/InitAds: <--"), 1);
}

TEST(KelmStartUpScenario, HeldStartUpWaitsForTheTest) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    // The flag is static and has to be set before Start(): with a stored answer the flow would
    // otherwise be complete by the time that call returns.
    Kelm::Core::Kelm::holdStartUpForTests = true;
    auto* kelm = sdk.Start();
    sdk.StepFrames(5);
    EXPECT_FALSE(kelm->InitialConsentFlowCompleted());
    // Completion is synchronous here; the flag is read back without a frame in between.
    kelm->CompleteInitialConsentFlow();
    EXPECT_TRUE(kelm->InitialConsentFlowCompleted());
}

TEST(KelmStartUpScenario, AStoredLogLevelOverridesTheSettings) {
    struct Case {
        std::optional<int> stored;
        int settings;
        bool debugShown, infoShown;
    };
    // Read as stored level, settings level, debug shown, info shown. A stored 3 beats settings 0
    // and shows both lines; with nothing stored, 0 shows neither and 2 shows info but not debug; a
    // stored 0 silences even settings 3. So a stored 0 counts as a value, not as absent.
    const Case cases[] = {{3, 0, true, true}, {std::nullopt, 0, false, false}, {std::nullopt, 2, false, true},
                          {0, 3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        auto o = NoForm();
        o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
        // The key is left out entirely when the case has no stored level, because its absence is
        // what lets the settings decide.
        if (c.stored) o.prefsAtStart.push_back({"Kelm.Config.LogLevel", engine::PrefValue::Int(*c.stored)});
        o.patches.push_back({"KelmSettings", {{"LogLevel", c.settings}}});
        SdkHarness sdk(o);
        auto* kelm = sdk.Start();
        // Called by hand to provoke a debug-level line. The info-level probe needs no call, as
        // Start() already reaches OnSdkInitComplete with consent stored.
        kelm->ApplicationWillTerminate();
        EXPECT_EQ(sdk.LineIndex("[DEBUG]Kelm/ApplicationWillTerminate: --> applicationWillTerminate") != -1,
                  c.debugShown);
        EXPECT_EQ(sdk.LineIndex("[INFO]Kelm/OnSdkInitComplete: <--") != -1, c.infoShown);
    }
}

TEST(KelmStartUpScenario, MissingSettingsRecordsStopTheStartUpWhereTheyAreRead) {
    {
        SdkHarnessOptions o;
        // A record given as nullopt is absent from the content, unlike a patch, which changes
        // fields of a record that exists.
        o.records.push_back({"KelmSettings", std::nullopt});
        SdkHarness sdk(o);
        auto* kelm = sdk.Start();
        ASSERT_NE(kelm, nullptr);
        sdk.StepFrames(3);
        EXPECT_FALSE(kelm->InitialConsentFlowCompleted());
        EXPECT_TRUE(sdk.log().Contains("The SDK settings record \"KelmSettings\" is missing from content/settings"));
        // GameConfigFetched is the first step of the sequence checked in the fresh-device test, so
        // its absence shows that nothing of that sequence ran.
        EXPECT_EQ(sdk.LineIndex("GameConfigFetched", true), -1);
    }
    {
        // Starts from plain options because NoForm() patches UserConsentSettings, the very record
        // this block takes away.
        SdkHarnessOptions o;
        o.records.push_back({"UserConsentSettings", std::nullopt});
        SdkHarness sdk(o);
        auto* kelm = sdk.Start();
        sdk.StepFrames(3);
        EXPECT_FALSE(kelm->InitialConsentFlowCompleted());
        EXPECT_TRUE(sdk.log().Contains(
            "[Pellam User Consent Manager] Can't find User Consent Settings under Resources folder!"));
        EXPECT_EQ(sdk.ads().InitializeCalls(), 0);
    }
}

TEST(KelmStartUpScenario, ShowCmpTellsTheAdServiceOnlyOfAChangedAnswer) {
    auto o = NoForm();
    o.patches.push_back({"UserConsentSettings", {{"isCmpEnabled", true}, {"ignoreCMPDate", true}}});
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    o.withHttp = false;  // no probe address: every privacy-options request reads as offline
    SdkHarness sdk(o);
    auto* kelm = sdk.Start();
    // With the form enabled the flow may need frames to finish, so it is waited for and not
    // checked straight after Start().
    ASSERT_TRUE(sdk.RunUntil([&] { return kelm->InitialConsentFlowCompleted(); }, 2.0));
    // Subscribed after the initial flow, so the list holds just the events raised by the calls
    // below.
    std::vector<bool> consents;
    kelm->OnConsentChanged.Subscribe([&](bool c) { consents.push_back(c); });
    // Offline: the form is not shown and nothing is raised.
    kelm->ShowCMP();
    sdk.StepFrames(3);
    EXPECT_TRUE(consents.empty());
    EXPECT_EQ(sdk.consentForm().PrivacyFormsShown(), 0);
    // The form shown with the answer unchanged: the event comes, the ad service hears nothing new.
    ASSERT_TRUE(sdk.RunUntil([] { return Kelm::Core::KelmAds::Instance().initComplete; }, 3.0));
    // Read after initComplete, so a change made by the ad start-up itself cannot be mistaken for
    // one made by HandleGdprConsentResult.
    auto before = sdk.ads().HasUserConsent();
    kelm->HandleGdprConsentResult(true);
    EXPECT_EQ(consents, std::vector<bool>{true});
    EXPECT_EQ(sdk.ads().HasUserConsent(), before);
    // A removal is passed on at once, to the listeners and to the ad service.
    UserConsentManager::Instance().RemoveGDPRConsent();
    EXPECT_EQ(consents, (std::vector<bool>{true, false}));
    EXPECT_EQ(sdk.ads().HasUserConsent(), std::optional<bool>(false));
    // The privacy options closing afterwards report the answer they found.
    kelm->HandleGdprConsentResult(true);
    // The argument true does not restore consent after a removal: the third event carries false,
    // and the ad service keeps false.
    EXPECT_EQ(consents, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(sdk.ads().HasUserConsent(), std::optional<bool>(false));
}

TEST(KelmStartUpScenario, InitWhileOfflineWatchesUntilTheConnectionReturns) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    // Set before Init(), which looks at the connection to decide whether a watch is needed.
    sdk.platform().SetReachability(engine::NetworkReachability::NotReachable);
    auto* kelm = sdk.Start();
    kelm->Init();
    EXPECT_TRUE(kelm->Initialized());
    // Checks run once a second from Init(): those at 0, 1 and 2 s fail. The connection returns at
    // 2.5 s and is noticed by the check at 3 s, inside the 4 s stepped in total. Carrier data
    // counts as connected.
    sdk.StepSeconds(2.5);
    sdk.platform().SetReachability(engine::NetworkReachability::ViaCarrierDataNetwork);
    sdk.StepSeconds(1.5);
    int checking = sdk.LineIndex("[INFO]Kelm/CheckInternetConnection: Checking internet connection...");
    int connected = sdk.LineIndex("[INFO]Kelm/CheckInternetConnection: Connected to the internet!");
    // Both lines must exist before their order means anything; a missing "Checking" line would
    // give -1 and pass the less-than below.
    ASSERT_NE(checking, -1);
    ASSERT_NE(connected, -1);
    EXPECT_EQ(sdk.log().Count("[WARN]Kelm/CheckInternetConnection: Not connected..."), 3);  // 0 s, 1 s, 2 s
    EXPECT_LT(checking, connected);
    // Online at Init: no watch at all.
    kelm->Init();
    sdk.StepSeconds(1.0);
    // Counts over the whole session, so the 1 is the watch from the first, offline Init().
    EXPECT_EQ(sdk.log().Count("[INFO]Kelm/CheckInternetConnection: Checking internet connection..."), 1);
}

TEST(KelmStartUpScenario, SocialAndAttributionStartAsTheSettingsSay) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    sdk.Start();
    sdk.StepFrames(3);
    EXPECT_EQ(sdk.social().InitCalls(), 1);
    EXPECT_EQ(sdk.social().LimitEventUsage(), false);
    EXPECT_EQ(sdk.social().ActivateAppCalls(), 1);
    // Back from the background: activation again.
    sdk.h().engine().SetPaused(true);
    // No frame is stepped after the resume, so the second activation must come from the pause
    // notification itself.
    sdk.h().engine().SetPaused(false);
    EXPECT_EQ(sdk.social().ActivateAppCalls(), 2);

    // The ad service starts the attribution SDK once the mediation SDK is ready.
    ASSERT_TRUE(sdk.RunUntil([] { return Kelm::Core::KelmAds::Instance().initComplete; }, 3.0));
    EXPECT_EQ(sdk.attribution().InitCalls(), 1);
    EXPECT_EQ(sdk.attribution().DevKey(), Kelm::Data::Settings::Instance()->AppsFlyerDevKey);
    EXPECT_TRUE(sdk.attribution().AdRevenueStarted());
    EXPECT_EQ(sdk.attribution().StartCalls(), 1);
    EXPECT_EQ(sdk.attribution().Debug(), Kelm::Data::Settings::Instance()->LogLevel != Kelm::Components::LogLevel::Error);
    EXPECT_TRUE(sdk.log().Contains("[AppsFlayer] Init start"));
    // The key is handed to the attribution SDK but must not appear in any log line.
    for (const auto& line : sdk.Lines()) EXPECT_EQ(line.find(sdk.attribution().DevKey()), std::string::npos) << line;
}

TEST(KelmStartUpScenario, AFailedSocialStartIsFinalForTheSession) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    // Has to come before Start(), which sets off the social start-up.
    sdk.social().SetInitSucceeds(false);
    sdk.Start();
    sdk.StepFrames(3);
    EXPECT_TRUE(sdk.log().Contains("[ERROR]Kelm/InitCallback: Failed to initialize FacebookSDK."));
    // The same pause and resume that activates again in the previous test must do nothing after a
    // failed start: no second Init and no activation.
    sdk.h().engine().SetPaused(true);
    sdk.h().engine().SetPaused(false);
    sdk.StepFrames(3);
    EXPECT_EQ(sdk.social().InitCalls(), 1);
    EXPECT_EQ(sdk.social().ActivateAppCalls(), 0);
}

TEST(KelmStartUpScenario, AdUnitIdsComeFromTheSettingsAndTheCommandBufferKeepsTheLatest) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    o.patches.push_back({"KelmSettings", {{"AndroidRewardedVideoAdUnitId", "rv-1"}, {"AndroidAOAdUnitId", "ao-1"}}});
    SdkHarness sdk(o);
    auto* kelm = sdk.Start();
    EXPECT_EQ(kelm->GetAdUnitId(Kelm::Ads::AdUnitType::Rewarded), "rv-1");
    EXPECT_EQ(kelm->GetAdUnitId(Kelm::Ads::AdUnitType::AppOpen), "ao-1");
    // A value without a matching ad unit is refused with an exception, so a caller cannot mistake
    // it for a unit with no id set.
    EXPECT_THROW(kelm->GetAdUnitId(static_cast<Kelm::Ads::AdUnitType>(9)), std::invalid_argument);
    EXPECT_EQ(kelm->GetMediationMode(), 0);

    using E = Kelm::Core::KelmCommandBufferElement::Element;
    Kelm::Core::KelmCommandBuffer buffer;
    EXPECT_EQ(buffer.GetLastCommand(), E::Unknown);
    // A fixed time instead of the clock makes ties and gaps exact.
    auto t0 = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    buffer.Append(E::ShowRewarded, t0);
    buffer.Append(E::LevelEvent, t0);  // same time: the earlier element wins
    EXPECT_EQ(buffer.GetLastCommand(), E::ShowRewarded);
    // Appended last but five seconds older, so it must not become the last command: the buffer
    // goes by time, not by the order of the calls.
    buffer.Append(E::ShowInterstitial, t0 - std::chrono::seconds(5));
    EXPECT_EQ(buffer.GetLastCommand(), E::ShowRewarded);
    buffer.Append(E::LevelEvent, t0 + std::chrono::seconds(1));
    EXPECT_EQ(buffer.GetLastCommand(), E::LevelEvent);
}

// The ad service and the analytics sit below the SDK object and reach it through KelmHost.
TEST(KelmStartUpScenario, TheAdServiceAndTheAnalyticsReachTheSdkObject) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    o.patches.push_back({"KelmSettings", {{"AndroidRewardedVideoAdUnitId", "rv-2"}}});
    SdkHarness sdk(o);
    // Building the harness does not create the SDK object; the AdUnitId call below must be the
    // first thing to need it.
    EXPECT_EQ(Kelm::Core::KelmHost::Current(), nullptr);
    // Asking before the object exists makes it, as Kelm::Instance() does.
    EXPECT_EQ(Kelm::Ads::links::AdUnitId(Kelm::Ads::AdUnitType::Rewarded), "rv-2");
    // Start() is not used here, as the object already exists and only has to be fetched.
    auto* kelm = sdk.kelm();
    ASSERT_NE(kelm, nullptr);
    EXPECT_EQ(Kelm::Core::KelmHost::Current(), static_cast<Kelm::Core::KelmHost*>(kelm));

    using E = Kelm::Core::KelmCommandBufferElement::Element;
    Kelm::Core::KelmAnalytics::Instance()->LogLevelEvent(1, Kelm::Analytics::LevelStatus::Start);
    EXPECT_EQ(kelm->GetCommandBuffer().GetLastCommand(), E::LevelEvent);
    // Time must move on between the two commands. With equal times the earlier element wins, and
    // LevelEvent would still be reported after ShowRewarded.
    sdk.h().StepSeconds(0.1);
    Kelm::Ads::links::OnShowRewardedCommand();
    EXPECT_EQ(kelm->GetCommandBuffer().GetLastCommand(), E::ShowRewarded);
}

TEST(KelmStartUpScenario, TheInformationToastFadesInStaysAndFadesOut) {
    auto o = NoForm();
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    auto* kelm = sdk.Start();
    auto* toast = kelm->InfoDialog();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsInitialized());
    EXPECT_FLOAT_EQ(toast->infoMessagePanel->alpha(), 0.0f);
    kelm->ShowInfoDialogPanel("No internet connection");
    EXPECT_EQ(toast->infoMessageText->text(), "No internet connection");
    // Sampled on the frame clock (1/60 s): fade in over 0.4 s, stay 1 s, fade out over 0.6 s.
    const std::pair<double, float> curve[] = {{0.2, 0.5f}, {0.4, 1.0f}, {1.0, 1.0f}, {1.7, 0.5f}, {2.1, 0.0f}};
    // Curve times count from the message, while StepSeconds takes a difference, hence the running
    // mark. For example, the fade out begins at 0.4 + 1.0 = 1.4 s, so at 1.7 s it is 0.3 of 0.6 s
    // through and alpha is 0.5.
    double at = 0.0;
    for (auto [t, alpha] : curve) {
        sdk.StepSeconds(t - at);
        at = t;
        // One frame of the fade in changes alpha by (1/60) / 0.4, about 0.042, so 0.06 allows the
        // sample to be one frame off but not two.
        EXPECT_NEAR(toast->infoMessagePanel->alpha(), alpha, 0.06f) << t;
    }
    // A new message starts the curve again.
    kelm->ShowInfoDialogPanel("Again");
    sdk.StepSeconds(0.2);
    EXPECT_NEAR(toast->infoMessagePanel->alpha(), 0.5f, 0.06f);

    // A toast that was never set up refuses the message.
    auto* bare = sdk.h().scene().CreateObject("Bare")->AddComponent<Kelm::Components::InfoDialogPanel>();
    // The component was merely added, with no set-up. The refusal must come before any of its
    // panel or text is needed, and the negative time below shows that no message was begun.
    bare->ShowInfoMessage("x");
    EXPECT_TRUE(sdk.log().Contains("Info Dialog Panel not initialized. Canceling show info message request."));
    EXPECT_LT(bare->ShowMessageTime(), 0.0f);
}

}  // namespace
