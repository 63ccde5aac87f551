/*
 * Drives a consent form from a settings record. The constructor passes the record's statuses,
 * delay and privacy flag to the scripted base, which then answers the requests. When a presenter
 * is set, it takes over the forms and the player's choice is kept in lastAnswer_.
 */
#include "platform/services/SimulatedConsentFormService.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

// Names must match ConsentStatusName exactly, including case; anything else, such as the empty
// text of a missing field, gives the fallback.
ConsentStatus SimulatedConsentFormService::ParseStatus(const std::string& name, ConsentStatus fallback) {
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                            ConsentStatus::Obtained})
        if (name == ConsentStatusName(s)) return s;
    return fallback;
}

SimulatedConsentFormService::SimulatedConsentFormService(const std::optional<nlohmann::json>& record) {
    // These two values stand when there is no record; a record then overrides them field by field.
    SetStatusAfterUpdate(ConsentStatus::NotRequired);
    SetLatencyFrames(10);
    if (!record) return;
    const auto& r = *record;
    auto text = [&](const char* key) {
        auto it = r.find(key);
        return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    SetStatusAfterUpdate(ParseStatus(text("statusAfterUpdate"), ConsentStatus::NotRequired));
    statusAfterForm_ = ParseStatus(text("statusAfterForm"), ConsentStatus::Obtained);
    // The status is kept in the member as well as the base because the presenter's path sets it
    // without going through the base's form.
    SetStatusAfterForm(statusAfterForm_);
    if (auto it = r.find("privacyOptionsRequired"); it != r.end() && it->is_boolean())
        SetPrivacyOptionsRequired(it->get<bool>());
    if (auto it = r.find("latencyFrames"); it != r.end() && it->is_number_integer())
        SetLatencyFrames(std::clamp(it->get<int>(), 0, 600));
    // The integer code alone switches the error on; a message without one has no effect.
    if (auto it = r.find("updateErrorCode"); it != r.end() && it->is_number_integer())
        updateErrorEveryTime_ = ConsentFormError{it->get<int>(), text("updateErrorMessage")};
}

void SimulatedConsentFormService::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done onDone) {
    Log::Info(std::string("[Consent form] consent information update (under age: ") +
              (tagForUnderAgeOfConsent ? "yes" : "no") + ")");
    // Armed again before each request, so the error returns every time and not just once.
    if (updateErrorEveryTime_) FailNextUpdate(*updateErrorEveryTime_);
    ScriptedConsentFormService::RequestConsentInfoUpdate(tagForUnderAgeOfConsent, std::move(onDone));
}

void SimulatedConsentFormService::LoadAndShowConsentFormIfRequired(Done onDismissed) {
    Log::Info(std::string("[Consent form] load and show if required (status ") + ConsentStatusName(Status()) + ")");
    // The presenter is used only when a form is really due; in the other cases the base deals with
    // the callback.
    if (!presenter_ || Status() != ConsentStatus::Required) {
        ScriptedConsentFormService::LoadAndShowConsentFormIfRequired(std::move(onDismissed));
        return;
    }
    presenter_(false, [this, alive = std::weak_ptr<bool>(token_), onDismissed = std::move(onDismissed)](bool consented) {
        // The captured this may be gone by the time the player answers, so the token is checked
        // before any member is touched. A late answer also leaves onDismissed uncalled.
        if (alive.expired()) return;
        lastAnswer_ = consented;
        // Set before onDismissed runs, so the callback sees the new status. Both answers lead to
        // the same status; only lastAnswer_ tells them apart.
        SetStatus(statusAfterForm_);
        Log::Info(std::string("[Consent form] answered: ") + (consented ? "consent" : "do not consent"));
        if (onDismissed) onDismissed(std::nullopt);
    });
}

void SimulatedConsentFormService::ShowPrivacyOptionsForm(Done onDismissed) {
    Log::Info("[Consent form] privacy options shown");
    if (!presenter_) {
        ScriptedConsentFormService::ShowPrivacyOptionsForm(std::move(onDismissed));
        return;
    }
    // Unlike the consent form, this answer changes lastAnswer_ but leaves the status alone.
    presenter_(true, [this, alive = std::weak_ptr<bool>(token_), onDismissed = std::move(onDismissed)](bool consented) {
        if (alive.expired()) return;
        lastAnswer_ = consented;
        Log::Info(std::string("[Consent form] privacy options answered: ") + (consented ? "consent" : "do not consent"));
        if (onDismissed) onDismissed(std::nullopt);
    });
}

}  // namespace engine
