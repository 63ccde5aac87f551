/*
 * Runs the consent flow as coroutines that wait frame by frame on flags set by callbacks. At
 * start-up a player without a stored answer gets the window first. The platform form follows when
 * it is switched on, its start date has come, its status calls for it and the probe finds
 * internet. The settings screen enters the same window and form by separate routines that skip the
 * stored-answer check. Callbacks and routines hold a weak copy of alive_ and test it before
 * touching members, because ResetInstance can destroy the manager while they wait.
 */
#include "consent/UserConsentManager.h"

#include <ctime>
#include <stdexcept>

#include "consent/GDPRWindowController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/PlatformInfo.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "sdk/RoutineRunner.h"
#include "sdk/SdkServices.h"

namespace PellamSDK::UserConsent {
namespace {
const std::string kPrefix = "[Pellam User Consent Manager] ";
std::unique_ptr<UserConsentManager> g_instance;
ConsentScript g_script = ConsentScript::None;
// Kept outside the instance and weak, so a window destroyed elsewhere reads as null here instead
// of dangling.
engine::WeakRef<GDPRWindowController> g_window;

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Prefers the SDK's own runner and falls back to the engine's when no runner exists yet, so the
// flow can start either way.
engine::RoutineHandle Run(engine::Routine r) {
    if (auto* runner = Kelm::Components::RoutineRunner::Instance()) return runner->Begin(std::move(r));
    return engine::StartRoutine(std::move(r));
}
}  // namespace

UserConsentManager& UserConsentManager::Instance() {
    if (!g_instance) g_instance.reset(new UserConsentManager());
    return *g_instance;
}
UserConsentManager* UserConsentManager::NullableInstance() { return g_instance.get(); }
// Destroying the instance expires alive_, which makes waiting routines and late callbacks stop.
// The scripted answer and the StoredConsentChanged subscribers are kept.
void UserConsentManager::ResetInstance() {
    g_instance.reset();
    g_window.Reset();
}
void UserConsentManager::SetScriptedAnswer(ConsentScript script) { g_script = script; }
ConsentScript UserConsentManager::ScriptedAnswer() { return g_script; }
engine::Event<bool>& UserConsentManager::StoredConsentChanged() {
    static engine::Event<bool> changed;
    return changed;
}

UserConsentManager::UserConsentManager() {
    _networkStatusProvider = std::make_unique<NetworkStatusProvider>();
    engine::Log::Info(kPrefix + "CMP flow is enabled in settings.");
    // The settings must be loaded before IsCMPEnabled is called below, since that method
    // dereferences them without a check.
    _userConsentSettings = UserConsentSettings::Load();
    if (!_userConsentSettings) throw std::runtime_error(kPrefix + "Can't find User Consent Settings under Resources folder!");
    _networkStatusProvider->SetProbeUrl(_userConsentSettings->probeUrl);
    // With the form off or its start date still ahead, an old "cmpwas" mark is dropped. This has
    // to come before _cmpWas is read below, or the settings button would still show.
    if (!IsCMPEnabled()) engine::Prefs::DeleteKey(PlayerPrefsCmpWasKey);
    _userConsentLocalization = UserConsentLocalization::Load();
    if (!_userConsentLocalization) {
        // Without the table the window still works, in the built-in English.
        engine::Log::Error(kPrefix + "Can't find User Consent Localization under Resources folder!");
        _userConsentLocalization = std::make_unique<UserConsentLocalization>();
        UserConsentLanguage en;
        en.languageIso = UserConsentLocalization::EnglishIso;
        en.GDPRHeader = "Your privacy";
        en.GDPRDescription =
            "<companyname> and its partners use your data to show ads and to improve the game. Press Accept to "
            "agree.";
        en.GDPRAcceptButton = "Accept";
        en.GDPRTermsButton = "Terms of Service";
        en.GDPRPrivacyButton = "Privacy Policy";
        _userConsentLocalization->localizations.push_back(en);
        _userConsentLocalization->SetLanguage(std::string(UserConsentLocalization::EnglishIso));
    }
    // Any stored value counts as an answer, including the -1 of a removed consent, so a player who
    // withdrew is not asked again at the next start.
    _noAnsweredBefore = !engine::Prefs::HasKey(PlayerPrefsConsentKey);
    _cmpWas = engine::Prefs::HasKey(PlayerPrefsCmpWasKey);
    engine::Log::Info(kPrefix + std::to_string(ManagerVersion.major) + "." + std::to_string(ManagerVersion.minor) +
                      " version initialized!\nGDPR answer was received: " + TrueFalse(!_noAnsweredBefore) + ".");
}

// The flag must be on in every case; ignoring the date only lifts the date test. The result can
// change during a run, as the clock passes the start date.
bool UserConsentManager::IsCMPEnabled() {
    const auto& s = *_userConsentSettings;
    bool ignoreDate = s.IgnoreCmpDate();
    if (ignoreDate) engine::Log::Info(kPrefix + "Settings: CMP date is ignored!");
    if (!s.isCmpEnabled) return false;
    if (ignoreDate) return true;
    std::tm start{};
    // std::tm counts years from 1900 and months from 0, so 1 March 2024 becomes year 124, month 2,
    // day 1.
    start.tm_year = s.cmpYear - 1900;
    start.tm_mon = s.cmpMonth - 1;
    start.tm_mday = s.cmpDay;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 could shift the start by an hour.
    start.tm_isdst = -1;
    std::time_t startTime = std::mktime(&start);  // local midnight of the start date
    std::time_t now = std::chrono::system_clock::to_time_t(engine::Time::Now());
    // mktime answers -1 for a date it can't represent, and the form then counts as off.
    return startTime != static_cast<std::time_t>(-1) && now >= startTime;
}

engine::ConsentStatus UserConsentManager::FormStatus() const {
    auto* form = Kelm::Core::SdkServices::ConsentForm();
    return form ? form->Status() : engine::ConsentStatus::Unknown;
}

// Unknown counts as required, so a status not yet fetched doesn't stop CMP from asking the form
// service for an update.
bool UserConsentManager::CMPStatusIsRequired() {
    engine::ConsentStatus status = FormStatus();
    engine::Log::Info(kPrefix + "CMP consent status = " + engine::ConsentStatusName(status));
    return status == engine::ConsentStatus::Required || status == engine::ConsentStatus::Unknown;
}

bool UserConsentManager::NeedShowCmp() { return IsCMPEnabled() && CMPStatusIsRequired(); }

// A form that was required or obtained once keeps the button for good, even after an error or
// without a form service. Otherwise an Unknown status hides it, the opposite of how
// CMPStatusIsRequired treats Unknown.
bool UserConsentManager::NeedShowCMPButton() {
    if (_cmpWas) return true;
    if (!IsCMPEnabled() || _cmpHadError) return false;
    engine::ConsentStatus status = FormStatus();
    return status != engine::ConsentStatus::NotRequired && status != engine::ConsentStatus::Unknown;
}

// The value is saved and the member updated before the event is raised, so listeners that read
// either one see the new answer.
void UserConsentManager::SetConsent() {
    engine::Prefs::SetInt(PlayerPrefsConsentKey, 1);
    engine::Prefs::Save();
    _hasUserConsent = true;
    engine::Log::Info(kPrefix + "Consent stored: cons = 1");
    StoredConsentChanged().Invoke(true);
}

void UserConsentManager::RemoveGDPRConsent() {
    // Writes -1 instead of deleting the key, because a missing key means "never answered" and
    // would bring the start-up window back.
    engine::Prefs::SetInt(PlayerPrefsConsentKey, -1);
    engine::Prefs::Save();
    _hasUserConsent = false;
    engine::Log::Info(kPrefix + "Consent removed: cons = -1");
    StoredConsentChanged().Invoke(false);
}

GDPRWindowController* UserConsentManager::Window() const { return g_window.get(); }

void UserConsentManager::ShowGdprScreen(std::function<void()> onConfirmed, bool ignoreConsent) {
    engine::Engine* running = engine::Engine::Current();
    if (!running) {
        engine::Log::Error(kPrefix + "No scene to show the consent window in");
        if (!ignoreConsent) SetConsent();
        // Still runs without a scene, so HandleGdprRoutine finds its flag already set and doesn't
        // wait for a press that can't come.
        if (onConfirmed) onConfirmed();
        return;
    }
    if (auto* open = g_window.get()) engine::Destroy(open->gameObject());  // one window at a time
    engine::GameObject* root = GDPRWindowController::BuildTemplate(running->scene());
    // Keeps the window through a scene change; otherwise the start-up routine would wait on a
    // button that no longer exists.
    engine::DontDestroyOnLoad(root);
    auto* window = root->GetComponent<GDPRWindowController>();
    g_window = window;

    const auto& s = *_userConsentSettings;
    GDPRWindowSetup setup;
    setup.texts = _userConsentLocalization->Texts(s.companyName);
    setup.companyName = s.companyName;
    setup.companyLogo = s.companyLogo;
    setup.sharkLogo = s.sharkLogo;
    setup.termsLink = s.termsLink;
    setup.privacyLink = s.privacyLink;
    setup.languageCode = _userConsentLocalization->currentLanguage;
    setup.debugBuild = Kelm::Core::SdkServices::Platform().IsDebugBuild();
    // The window can outlive the manager and can also be destroyed before the press, so the accept
    // action holds only weak handles to both.
    std::weak_ptr<bool> alive = alive_;
    engine::WeakRef<engine::GameObject> windowObject(root);
    setup.onAccept = [this, alive, ignoreConsent, windowObject] {
        if (alive.expired()) return;
        if (!ignoreConsent) SetConsent();
        if (auto* o = windowObject.get()) engine::Destroy(o);
    };
    window->Initialize(setup);
    engine::Log::Info(kPrefix + "Consent window shown (" + (ignoreConsent ? "from settings" : "first answer") +
                      ", language " + _userConsentLocalization->currentLanguage + ")");
    // Listens to the button directly, apart from onAccept, so it also runs when ignoreConsent
    // leaves the stored answer alone.
    if (onConfirmed) window->acceptButton->onClick.Subscribe(std::move(onConfirmed));
    // The script answers the start-up question only; the settings screen's window waits for a press.
    if (g_script == ConsentScript::Accept && !ignoreConsent) {
        engine::Log::Info(kPrefix + "Scripted answer: accept");
        window->autoAcceptAfterFrames = 1;
    }
}

void UserConsentManager::ShowGdprWithoutConsentWithLanguage(const std::optional<std::string>& languageIso) {
    // The choice stays in the shared localization, so windows opened later use this language too
    // until SetLanguage is called again.
    _userConsentLocalization->SetLanguage(languageIso);
    ShowGdprFromSettings();
}

// Passing true for ignoreConsent means that accepting here closes the window without writing an
// answer, and a scripted answer doesn't press the button.
void UserConsentManager::ShowGdprFromSettings() { ShowGdprScreen(nullptr, true); }

void UserConsentManager::HandleGdpr(std::function<void()> onConfirmed) {
    Run(HandleGdprRoutine(std::move(onConfirmed)));
}

engine::Routine UserConsentManager::HandleGdprRoutine(std::function<void()> onConfirmed) {
    std::weak_ptr<bool> alive = alive_;
    // Only a positive value is consent: 1 gives true, while -1 and the default 0 for a missing key
    // give false.
    _hasUserConsent = engine::Prefs::GetInt(PlayerPrefsConsentKey, 0) > 0;
    if (_noAnsweredBefore) {
        // Shared with the button's callback, which may still be held by the window after this
        // routine has ended.
        auto accepted = std::make_shared<bool>(false);
        ShowGdprScreen([accepted] { *accepted = true; }, false);
        while (!*accepted) {
            co_await engine::NextFrame();
            if (alive.expired()) co_return;
        }
    }
    // CMP also returns when the form is off, not required, offline or failed, so none of these
    // keeps onConfirmed from running.
    co_await CMP();
    if (alive.expired()) co_return;
    if (onConfirmed) onConfirmed();
}

// Returns nothing itself: callers read HasInternet afterwards, once they have checked that the
// manager still exists.
engine::Routine UserConsentManager::ProbeInternet() {
    std::weak_ptr<bool> alive = alive_;
    auto done = std::make_shared<bool>(false);
    _networkStatusProvider->CheckConnection([done] { *done = true; });
    while (!*done) {
        co_await engine::NextFrame();
        if (alive.expired()) co_return;
    }
}

void UserConsentManager::LogCmpError(const engine::ConsentFormError& e) {
    engine::Log::Error(kPrefix + "CMP flow error! Code " + std::to_string(e.code) + ". Message: " + e.message);
}

engine::Routine UserConsentManager::CMP() {
    std::weak_ptr<bool> alive = alive_;
    if (!IsCMPEnabled() || !CMPStatusIsRequired()) co_return;
    co_await ProbeInternet();
    // The alive test must stay on the left, because the provider belongs to the manager and is
    // gone with it.
    if (alive.expired() || !_networkStatusProvider->HasInternet()) co_return;
    auto* form = Kelm::Core::SdkServices::ConsentForm();
    if (!form) {
        engine::Log::Warning(kPrefix + "No consent-form SDK in this build; the form step is skipped");
        co_return;
    }
    // Cleared only once a form is about to be requested, so an offline start keeps the result of
    // the previous attempt.
    _cmpHadError = false;
    auto finished = std::make_shared<bool>(false);
    form->RequestConsentInfoUpdate(false, [this, alive, finished, form](std::optional<engine::ConsentFormError> err) {
        // Leaves finished unset on purpose of order: the waiting loop below ends through its own
        // alive test.
        if (alive.expired()) return;
        if (err) {
            LogCmpError(*err);
            _cmpHadError = true;
            *finished = true;
            return;
        }
        // The form is asked for only after a successful information update, and finished is set in
        // its callback, so the routine waits for both steps.
        form->LoadAndShowConsentFormIfRequired([this, alive, finished](std::optional<engine::ConsentFormError> e) {
            if (alive.expired()) return;
            if (e) {
                _cmpHadError = true;
                LogCmpError(*e);
            }
            *finished = true;
        });
    });
    while (!*finished) {
        co_await engine::NextFrame();
        if (alive.expired()) co_return;
    }
    // Read after failures too, since both error paths set finished. A status of Required is
    // therefore recorded even when the form couldn't be shown.
    engine::ConsentStatus status = form->Status();
    if (status == engine::ConsentStatus::Required || status == engine::ConsentStatus::Obtained) {
        engine::Prefs::SetInt(PlayerPrefsCmpWasKey, 1);
        engine::Prefs::Save();
        _cmpWas = true;
    }
}

void UserConsentManager::ShowCMPFromSettings(std::function<void(bool)> callback) {
    Run(ShowCMPFromSettingsRoutine(std::move(callback)));
}

// The callback gets false when there is no internet, no form service or a form error, and true
// once the form closes without error. It isn't called when the form is switched off or not
// required.
engine::Routine UserConsentManager::ShowCMPFromSettingsRoutine(std::function<void(bool)> callback) {
    std::weak_ptr<bool> alive = alive_;
    if (!IsCMPEnabled()) co_return;
    co_await ProbeInternet();
    if (alive.expired()) co_return;
    if (!_networkStatusProvider->HasInternet()) {
        if (callback) callback(false);
        co_return;
    }
    auto* form = Kelm::Core::SdkServices::ConsentForm();
    // Without a form service FormStatus gives Unknown, so that case passes this test and is
    // answered by the null check below.
    if (FormStatus() == engine::ConsentStatus::NotRequired) {
        engine::Log::Info(kPrefix + "Settings: CMP does not required!");
        co_return;
    }
    if (!form) {
        if (callback) callback(false);
        co_return;
    }
    auto finished = std::make_shared<bool>(false);
    // Kept apart from finished, which only says that the form has ended, not how.
    auto failed = std::make_shared<bool>(false);
    form->ShowPrivacyOptionsForm([this, alive, finished, failed](std::optional<engine::ConsentFormError> e) {
        if (alive.expired()) return;
        if (e) {
            LogCmpError(*e);
            _cmpHadError = true;
            *failed = true;
        }
        *finished = true;
    });
    while (!*finished) {
        co_await engine::NextFrame();
        if (alive.expired()) co_return;
    }
    if (callback) callback(!*failed);
}

}  // namespace PellamSDK::UserConsent
