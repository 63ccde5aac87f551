// The consent flows as a player and a dashboard see them: the window, the
// stored answers, the consent form's steps, the internet probe, and what the
// next launch does.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "consent/ConsentFormScreen.h"
#include "consent/GDPRWindowController.h"
#include "platform/services/SimulatedConsentFormService.h"
#include "sdk/SdkServices.h"
#include "consent/UserConsentManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "support/SdkHarness.h"

namespace {
using burltest::SdkHarness;
using burltest::SdkHarnessOptions;
using PellamSDK::UserConsent::InternetConnectionStatus;
using PellamSDK::UserConsent::UserConsentManager;

// A loopback page for the internet probe: answers every request with `status`.
class ProbeServer {
public:
    explicit ProbeServer(int status) {
        // httplib also routes HEAD requests to a Get handler, which is how the probe's HEAD
        // reaches this page and gets recorded.
        server_.Get("/probe", [this, status](const httplib::Request& req, httplib::Response& res) {
            lastMethod_ = req.method;
            ++requests_;
            res.status = status;
        });
        // Binding happens on the caller's thread, so port_ is set before Url() can be used. The
        // loop below then holds the constructor until the server runs, so a test can probe it at
        // once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ProbeServer() {
        // listen_after_bind() returns only once the server is stopped, so stop() has to come
        // before join(), or the join would wait forever. The join itself is needed because
        // destroying a joinable std::thread ends the program.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }
    int Requests() const { return requests_; }
    std::string LastMethod() const { return lastMethod_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Counted on the server's threads while the test thread may read it, hence atomic.
    std::atomic<int> requests_{0};
    std::string lastMethod_;
};

// A port nothing listens on: bound, then closed, so a connection is refused at once.
std::string ClosedUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which makes bind pick a free one. getsockname then reads back which port
    // that was, before the socket is closed.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // sin_port is in network byte order, so it is converted before it goes into the address text.
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/probe";
}

// A server that accepts the connection and never answers.
class SilentServer {
public:
    SilentServer() {
        // Nothing here ever calls accept. The system completes the handshake for connections
        // waiting in the listen queue, so a client connects normally and then waits for a reply
        // that does not come.
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // The socket must stay open for the whole test: once it is closed, a probe would be refused at
    // once instead of running into its time-out.
    ~SilentServer() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Steps frames until cond holds, on the wall clock too (the probe's answer comes from a worker thread).
bool StepUntil(SdkHarness& sdk, const std::function<bool()>& cond, double wallSeconds = 8.0) {
    // The default of 8 seconds is longer than the 7 seconds allowed to the slowest probe case, so
    // that case can finish before this gives up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is tested before any frame is stepped, so one that already holds returns true
    // without moving the game on.
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        sdk.StepFrames(1);
        // Frames alone can pass much faster than real time; the short sleep gives the probe's
        // worker thread time to deliver its answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Options for a run with the consent form switched on and its probe sent to probeUrl. By default
// the start date is ignored, so these tests do not depend on the day they run.
SdkHarnessOptions FormOn(const std::string& probeUrl, bool ignoreDate = true) {
    SdkHarnessOptions o;
    o.withHttp = true;
    o.patches.push_back(
        {"UserConsentSettings", {{"isCmpEnabled", true}, {"ignoreCMPDate", ignoreDate}, {"probeUrl", probeUrl}}});
    return o;
}

TEST(UserConsentManagerScenario, AFreshPlayerAnswersTheWindowAndTheAnswerIsStored) {
    SdkHarnessOptions o;
    // Leaves the window to the test. With the harness's default, as in the next test, HandleGdpr
    // finishes without any button being pressed.
    o.acceptConsentWindow = false;
    o.patches.push_back({"UserConsentSettings", {{"isCmpEnabled", false}}});
    SdkHarness sdk(o);
    auto& consent = UserConsentManager::Instance();
    // A counter instead of a flag, so that a callback made twice would show.
    int confirmed = 0;
    consent.HandleGdpr([&] { ++confirmed; });
    auto* window = consent.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->headerText->text(), "Your privacy matters");
    EXPECT_NE(window->descriptionText->text().find("Pellam Games and our partners"), std::string::npos);
    sdk.StepFrames(10);
    EXPECT_EQ(confirmed, 0);  // nobody answered
    // A missing key means not answered yet, which differs from a stored refusal; merely showing
    // the window must not write it.
    EXPECT_FALSE(engine::Prefs::HasKey("cons"));

    // The links open the settings' pages and leave the window up.
    ASSERT_TRUE(sdk.h().Press("GDPRWindow/Panel/PrivacyButton"));
    ASSERT_TRUE(sdk.h().Press("GDPRWindow/Panel/TermsButton"));
    EXPECT_EQ(sdk.links().Opened(), (std::vector<std::string>{"https://pellam-games.example/privacy",
                                                              "https://pellam-games.example/terms"}));
    ASSERT_TRUE(sdk.h().Press("GDPRWindow/Panel/AcceptButton"));
    // The result is checked one frame after the press, when the callback has run, the answer is
    // stored and the window is gone.
    sdk.StepFrames(1);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(engine::Prefs::GetInt("cons", 0), 1);
    EXPECT_TRUE(consent.hasUserConsent());
    EXPECT_EQ(consent.Window(), nullptr);
}

TEST(UserConsentManagerScenario, ConsentRemovedLaterStaysRemovedOnTheNextLaunch) {
    // Carries the stored preferences from the first launch to the second. The block ends the first
    // harness before the second one starts, so nothing but these entries passes between them.
    std::vector<engine::PrefEntry> device;
    {
        SdkHarnessOptions o;
        o.patches.push_back({"UserConsentSettings", {{"isCmpEnabled", false}}});
        SdkHarness sdk(o);
        bool done = false;
        UserConsentManager::Instance().HandleGdpr([&] { done = true; });
        ASSERT_TRUE(sdk.RunUntil([&] { return done; }, 1.0));
        EXPECT_TRUE(UserConsentManager::Instance().hasUserConsent());
        UserConsentManager::Instance().RemoveGDPRConsent();  // the debug option
        EXPECT_FALSE(UserConsentManager::Instance().hasUserConsent());
        device = sdk.Prefs();
    }
    SdkHarnessOptions o;
    o.prefsAtStart = device;
    o.patches.push_back({"UserConsentSettings", {{"isCmpEnabled", false}}});
    SdkHarness sdk(o);
    bool done = false;
    UserConsentManager::Instance().HandleGdpr([&] { done = true; });
    // The stored -1 counts as an answer, so the player is not asked again.
    EXPECT_EQ(UserConsentManager::Instance().Window(), nullptr);
    // No frame was stepped since the call: with an answer stored and the form off, HandleGdpr
    // calls back before it returns.
    EXPECT_TRUE(done);
    EXPECT_FALSE(UserConsentManager::Instance().hasUserConsent());
    // "cons" holds 1 for consent given and -1 for consent removed.
    EXPECT_EQ(engine::Prefs::GetInt("cons", 0), -1);
}

TEST(UserConsentManagerScenario, BeforeItsStartDateTheFormIsNeverAskedFor) {
    auto o = FormOn("http://127.0.0.1:9/", /*ignoreDate=*/false);
    o.patches.push_back({"UserConsentSettings", {{"isCmpEnabled", true}, {"cmpDay", 1}, {"cmpMonth", 1},
                                                 {"cmpYear", 2999}, {"probeUrl", "http://127.0.0.1:9/"}}});
    // A player who has accepted the window and has seen the form before. The stored consent skips
    // the window, and the old "cmpwas" mark must not bring the form back before its date.
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}, {"cmpwas", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    auto& consent = UserConsentManager::Instance();
    EXPECT_FALSE(engine::Prefs::HasKey("cmpwas"));  // deleted at construction
    EXPECT_FALSE(consent.IsCMPEnabled());
    bool done = false;
    consent.HandleGdpr([&] { done = true; });
    // The flow ends within the call itself, as no frame has been stepped.
    EXPECT_TRUE(done);
    EXPECT_EQ(sdk.consentForm().UpdateRequests(), 0);
    EXPECT_FALSE(consent.NeedShowCMPButton());

    // A debug build ignores the date.
    sdk.platform().SetIsDebugBuild(true);
    // The same manager now gives the other answer, so the build kind is read at each call and not
    // kept from construction.
    EXPECT_TRUE(consent.IsCMPEnabled());
    EXPECT_TRUE(sdk.log().Contains("[Pellam User Consent Manager] Settings: CMP date is ignored!"));
}

TEST(UserConsentManagerScenario, WithoutInternetEveryFlowStillEnds) {
    auto o = FormOn(ClosedUrl());
    // Consent is already stored, so the window is passed over and only the probe and form steps
    // are tested.
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    auto& consent = UserConsentManager::Instance();
    bool done = false;
    consent.HandleGdpr([&] { done = true; });
    ASSERT_TRUE(StepUntil(sdk, [&] { return done; }));
    EXPECT_EQ(consent.NetworkStatus().ConnectionStatus(), InternetConnectionStatus::NotConnected);
    // The probe comes before the form service: without a connection the service is not even asked
    // for an update.
    EXPECT_EQ(sdk.consentForm().UpdateRequests(), 0);
    EXPECT_TRUE(sdk.log().Contains("[Pellam User Consent Manager] CMP consent status = Unknown"));

    // The optional tells a callback that has not come from one that came with false, which is the
    // answer expected here.
    std::optional<bool> answer;
    consent.ShowCMPFromSettings([&](bool shown) { answer = shown; });
    ASSERT_TRUE(StepUntil(sdk, [&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(sdk.consentForm().PrivacyFormsShown(), 0);
}

TEST(UserConsentManagerScenario, ARequiredFormIsShownAndRemembered) {
    ProbeServer probe(204);
    auto o = FormOn(probe.Url());
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    // The service will report Required after the update, which makes the flow show the form, and
    // Obtained once the form closes. Both are set before HandleGdpr, which starts the steps.
    sdk.consentForm().SetStatusAfterUpdate(engine::ConsentStatus::Required);
    sdk.consentForm().SetStatusAfterForm(engine::ConsentStatus::Obtained);
    auto& consent = UserConsentManager::Instance();
    bool done = false;
    consent.HandleGdpr([&] { done = true; });
    ASSERT_TRUE(StepUntil(sdk, [&] { return done; }));
    // One pass through the flow: a HEAD probe answered with 204, one update request, one form,
    // then the mark in "cmpwas" that the form was shown.
    EXPECT_EQ(probe.LastMethod(), "HEAD");
    EXPECT_EQ(sdk.consentForm().UpdateRequests(), 1);
    EXPECT_EQ(sdk.consentForm().LastUnderAgeTag(), false);
    EXPECT_EQ(sdk.consentForm().ConsentFormsShown(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("cmpwas", 0), 1);
    EXPECT_TRUE(consent.NeedShowCMPButton());

    // The settings screen's privacy options: shown, answered true.
    std::optional<bool> answer;
    consent.ShowCMPFromSettings([&](bool shown) { answer = shown; });
    ASSERT_TRUE(StepUntil(sdk, [&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    // The settings request opens the privacy options, which are counted apart from the consent
    // form of the first flow.
    EXPECT_EQ(sdk.consentForm().PrivacyFormsShown(), 1);
}

TEST(UserConsentManagerScenario, FormErrorsAreLoggedAndHideThePrivacyButton) {
    ProbeServer probe(200);
    auto o = FormOn(probe.Url());
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    // Only the update fails; the probe succeeds first, so this error comes from the form service
    // and not from the network check.
    sdk.consentForm().FailNextUpdate({3, "Publisher misconfiguration"});
    auto& consent = UserConsentManager::Instance();
    bool done = false;
    consent.HandleGdpr([&] { done = true; });
    // An error still ends the flow with the callback, so the game is not held up by it.
    ASSERT_TRUE(StepUntil(sdk, [&] { return done; }));
    EXPECT_TRUE(sdk.log().Contains(
        "[Pellam User Consent Manager] CMP flow error! Code 3. Message: Publisher misconfiguration"));
    EXPECT_TRUE(consent.CmpHadError());
    // Required would otherwise call for the button, so the false below comes from the remembered
    // error.
    sdk.consentForm().SetStatus(engine::ConsentStatus::Required);
    EXPECT_FALSE(consent.NeedShowCMPButton());
    EXPECT_FALSE(engine::Prefs::HasKey("cmpwas"));

    // The form not required: the settings request ends without an answer.
    sdk.consentForm().SetStatus(engine::ConsentStatus::NotRequired);
    bool called = false;
    consent.ShowCMPFromSettings([&](bool) { called = true; });
    // The callback is not made in this case, so the log line is the only sign that the request is
    // over. Callers must not wait for an answer here.
    ASSERT_TRUE(StepUntil(sdk, [&] { return sdk.log().Contains(
                                         "[Pellam User Consent Manager] Settings: CMP does not required!"); }));
    // A few more frames give a late callback the chance to show itself before the check.
    sdk.StepFrames(3);
    EXPECT_FALSE(called);
}

TEST(UserConsentManagerScenario, TheProbeNeedsASuccessStatusWithinFiveSeconds) {
    ProbeServer ok(200), broken(503);
    SilentServer silent;
    struct Case {
        std::string url;
        InternetConnectionStatus expected;
        // The lower bound matters for the silent server: at least 4.5 seconds shows that the
        // time-out ended the probe and not an early refusal.
        double minSeconds, maxSeconds;  // wall time to the answer
    };
    const Case cases[] = {
        {ok.Url(), InternetConnectionStatus::Connected, 0.0, 2.0},
        {broken.Url(), InternetConnectionStatus::NotConnected, 0.0, 2.0},
        {ClosedUrl(), InternetConnectionStatus::NotConnected, 0.0, 2.0},
        {silent.Url(), InternetConnectionStatus::NotConnected, 4.5, 7.0},  // the time-out ends it
        {"file:///etc/hostname", InternetConnectionStatus::NotConnected, 0.0, 2.0},
        {"", InternetConnectionStatus::NotConnected, 0.0, 2.0},
    };
    SdkHarnessOptions o;
    o.withHttp = true;
    SdkHarness sdk(o);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new provider for each case, so the status starts at Unknown and no earlier result can
        // pass for this one.
        PellamSDK::UserConsent::NetworkStatusProvider provider(c.url);
        EXPECT_EQ(provider.ConnectionStatus(), InternetConnectionStatus::Unknown);
        bool done = false;
        auto start = std::chrono::steady_clock::now();
        provider.CheckConnection([&] { done = true; });
        ASSERT_TRUE(StepUntil(sdk, [&] { return done; }));
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(took, c.minSeconds);
        EXPECT_LE(took, c.maxSeconds);
        EXPECT_EQ(provider.ConnectionStatus(), c.expected);
        // HasInternet() is true for Connected alone; a finished check that failed gives false.
        EXPECT_EQ(provider.HasInternet(), c.expected == InternetConnectionStatus::Connected);
    }
    EXPECT_EQ(broken.LastMethod(), "HEAD");
}

TEST(UserConsentManagerScenario, TheSettingsScreenShowsTheWindowAgainWithoutChangingTheAnswer) {
    SdkHarnessOptions o;
    o.acceptConsentWindow = false;
    // The player has refused earlier. Starting from -1 makes a wrongly stored acceptance visible,
    // since that would turn it into 1.
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(-1)}};
    o.patches.push_back({"UserConsentSettings", {{"isCmpEnabled", false}}});
    SdkHarness sdk(o);
    auto& consent = UserConsentManager::Instance();
    // The language comes from the caller, so the texts are Portuguese whatever the device's locale
    // is.
    consent.ShowGdprWithoutConsentWithLanguage(std::string("pt-PT"));
    ASSERT_NE(consent.Window(), nullptr);
    EXPECT_EQ(consent.Window()->acceptButtonText->text(), "Aceitar");
    EXPECT_EQ(consent.Window()->privacyButtonText->text(), "Política de\nPrivacidade");
    ASSERT_TRUE(sdk.h().Press("GDPRWindow/Panel/AcceptButton"));
    sdk.StepFrames(1);
    EXPECT_EQ(consent.Window(), nullptr);
    // Accept only closes the window in this mode: the stored refusal and the consent state stay as
    // they were.
    EXPECT_EQ(engine::Prefs::GetInt("cons", 0), -1);
    EXPECT_FALSE(consent.hasUserConsent());
}

TEST(UserConsentManagerScenario, TheSimulatedFormIsAScreenThePlayerAnswers) {
    ProbeServer probe(204);
    auto o = FormOn(probe.Url());
    o.prefsAtStart = {{"cons", engine::PrefValue::Int(1)}};
    SdkHarness sdk(o);
    engine::SimulatedConsentFormService form(nlohmann::json{{"statusAfterUpdate", "Required"}, {"latencyFrames", 2}});
    // The service draws nothing itself. It calls this presenter when a form is due, and the screen
    // hands the player's choice back through onAnswer.
    form.SetPresenter([](bool privacyOptions, std::function<void(bool)> onAnswer) {
        PellamSDK::UserConsent::ConsentFormScreen::Show(privacyOptions, std::move(onAnswer));
    });
    // Replaces the harness's form service and must happen before HandleGdpr, so that the flow
    // talks to this one.
    Kelm::Core::SdkServices::SetConsentForm(&form);
    auto& consent = UserConsentManager::Instance();
    bool done = false;
    consent.HandleGdpr([&] { done = true; });
    // Required shows that the update has been answered, after its simulated delay; the frames
    // after it let the screen open.
    ASSERT_TRUE(StepUntil(sdk, [&] { return form.Status() == engine::ConsentStatus::Required; }));
    sdk.StepFrames(3);
    EXPECT_FALSE(done);  // the form waits for the player
    ASSERT_TRUE(sdk.h().Press("ConsentForm/Card/ConsentButton"));
    ASSERT_TRUE(StepUntil(sdk, [&] { return done; }));
    EXPECT_EQ(form.LastAnswer(), true);
    EXPECT_EQ(form.Status(), engine::ConsentStatus::Obtained);
    EXPECT_EQ(engine::Prefs::GetInt("cmpwas", 0), 1);
    EXPECT_TRUE(sdk.log().Contains("[Consent form] answered: consent"));

    // The settings screen's privacy options: the same screen, answered the other way.
    std::optional<bool> shown;
    consent.ShowCMPFromSettings([&](bool s) { shown = s; });
    // The log line tells that the options are up; one more frame passes before the button is
    // pressed.
    ASSERT_TRUE(StepUntil(sdk, [&] { return sdk.log().Contains("[Consent form] privacy options shown"); }));
    sdk.StepFrames(1);
    ASSERT_TRUE(sdk.h().Press("ConsentForm/Card/DoNotConsentButton"));
    ASSERT_TRUE(StepUntil(sdk, [&] { return shown.has_value(); }));
    // The callback's value says that the form was shown, not what was chosen: it is true although
    // the player declined. The choice itself is in LastAnswer().
    EXPECT_TRUE(*shown);
    EXPECT_EQ(form.LastAnswer(), false);

    // A record that makes every update fail.
    engine::SimulatedConsentFormService failing(nlohmann::json{{"updateErrorCode", 7}, {"updateErrorMessage", "offline"}});
    std::optional<engine::ConsentFormError> error;
    // Called directly, without the manager or the registered service. The error comes some frames
    // later through the callback, within the twelve stepped below.
    failing.RequestConsentInfoUpdate(false, [&](std::optional<engine::ConsentFormError> e) { error = e; });
    sdk.StepFrames(12);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 7);
    EXPECT_EQ(error->message, "offline");
    // form is declared after sdk and so is destroyed first; unregistering it keeps the services
    // from pointing at a dead object while the harness shuts down.
    Kelm::Core::SdkServices::SetConsentForm(nullptr);
}

}  // namespace
