#pragma once
// Decides whether the player has given data-processing consent and, where
// required, collects it: a one-time consent window for a player who never
// answered, then the platform's consent form (CMP) where that is required
// and switched on (a settings flag and a start date). Stored answers: "cons"
// (1 given, -1 removed, absent never answered) and "cmpwas" (the form was
// required or obtained once). Every log line starts with
// "[Pellam User Consent Manager] ".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "consent/NetworkStatusProvider.h"
#include "consent/UserConsentLocalization.h"
#include "consent/UserConsentSettings.h"
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"
#include "platform/services/ConsentFormService.h"

namespace PellamSDK::UserConsent {

class GDPRWindowController;

// How a run without a player answers the consent window.
enum class ConsentScript { None = 0, Accept = 1 };

struct ManagerVersionRecord {
    int major = 4, minor = 1, patch = 3;
};

class UserConsentManager {
public:
    static constexpr const char* PlayerPrefsConsentKey = "cons";
    static constexpr const char* PlayerPrefsCmpWasKey = "cmpwas";
    static inline const ManagerVersionRecord ManagerVersion{};
    static constexpr bool release = true;

    // Made on first read. Throws std::runtime_error when the settings record is missing
    // (and tries again on the next read).
    static UserConsentManager& Instance();
    static UserConsentManager* NullableInstance();
    static void ResetInstance();  // a new launch (tests)

    // Headless runs: press accept on the window for the player (logged).
    static void SetScriptedAnswer(ConsentScript script);
    static ConsentScript ScriptedAnswer();

    // Start-up flow; onConfirmed runs once when it ends.
    void HandleGdpr(std::function<void()> onConfirmed);
    void ShowGdprWithoutConsentWithLanguage(const std::optional<std::string>& languageIso);
    void ShowGdprFromSettings();
    void ShowCMPFromSettings(std::function<void(bool)> callback);
    bool NeedShowCMPButton();
    bool IsCMPEnabled();
    bool NeedShowCmp();
    bool CMPStatusIsRequired();
    void SetConsent();
    void RemoveGDPRConsent();

    // Raised (hasUserConsent) every time the stored answer is written, by the window, the
    // debug options or anything else calling SetConsent / RemoveGDPRConsent. It outlives
    // the instance, so a listener subscribed once hears every launch's manager.
    static engine::Event<bool>& StoredConsentChanged();

    bool HasUserConsent() const { return _hasUserConsent; }
    bool hasUserConsent() const { return _hasUserConsent; }
    const UserConsentSettings& ConsentSettings() const { return *_userConsentSettings; }
    UserConsentLocalization& Localization() { return *_userConsentLocalization; }
    NetworkStatusProvider& NetworkStatus() { return *_networkStatusProvider; }
    // The window on screen now, or null.
    GDPRWindowController* Window() const;
    bool CmpWas() const { return _cmpWas; }
    bool CmpHadError() const { return _cmpHadError; }

    // Opens the window; the accept action stores the answer unless ignoreConsent.
    void ShowGdprScreen(std::function<void()> onConfirmed, bool ignoreConsent);

private:
    UserConsentManager();
    engine::Routine HandleGdprRoutine(std::function<void()> onConfirmed);
    engine::Routine CMP();
    engine::Routine ShowCMPFromSettingsRoutine(std::function<void(bool)> callback);
    engine::Routine ProbeInternet();
    void LogCmpError(const engine::ConsentFormError& e);
    engine::ConsentStatus FormStatus() const;

    std::unique_ptr<NetworkStatusProvider> _networkStatusProvider;
    bool _hasUserConsent = false;
    bool _noAnsweredBefore = false;
    bool _cmpWas = false;
    bool _cmpHadError = false;
    std::unique_ptr<UserConsentSettings> _userConsentSettings;
    std::unique_ptr<UserConsentLocalization> _userConsentLocalization;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace PellamSDK::UserConsent
