#pragma once
// The consent-form SDK as the desktop build has it: what the consent
// information update finds (status, an error), how long the form takes and
// the status it leaves all come from the settings record "ConsentForm".
// Every request is logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/ScriptedConsentFormService.h"

namespace engine {

class SimulatedConsentFormService : public ScriptedConsentFormService {
public:
    // Shows a form on screen and reports the player's choice once (true: consent).
    // privacyOptions: the settings screen's privacy-options form rather than the consent form.
    using Presenter = std::function<void(bool privacyOptions, std::function<void(bool consented)> onAnswer)>;

    // Reads the record (nothing: the form is never required).
    explicit SimulatedConsentFormService(const std::optional<nlohmann::json>& record);

    void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done onDone) override;
    void LoadAndShowConsentFormIfRequired(Done onDismissed) override;
    void ShowPrivacyOptionsForm(Done onDismissed) override;

    static ConsentStatus ParseStatus(const std::string& name, ConsentStatus fallback);

    // With a presenter (a window) the player answers the forms; without one (headless)
    // each form is answered after the record's latency.
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    std::optional<bool> LastAnswer() const { return lastAnswer_; }

private:
    std::shared_ptr<bool> token_ = std::make_shared<bool>(true);  // answers after destruction are dropped
    Presenter presenter_;
    std::optional<bool> lastAnswer_;
    ConsentStatus statusAfterForm_ = ConsentStatus::Obtained;
    std::optional<ConsentFormError> updateErrorEveryTime_;
};

}  // namespace engine
