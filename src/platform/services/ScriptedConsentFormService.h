#pragma once
// A consent-form SDK driven by the test: what the update finds, whether calls
// fail, how many frames the user spends on a form and what status it leaves.
#include <memory>

#include "platform/services/ConsentFormService.h"

namespace engine {

class ScriptedConsentFormService : public ConsentFormService {
public:
    ScriptedConsentFormService();
    ~ScriptedConsentFormService() override;

    void SetStatusAfterUpdate(ConsentStatus s) { statusAfterUpdate_ = s; }
    void SetStatusAfterForm(ConsentStatus s) { statusAfterForm_ = s; }
    void SetPrivacyOptionsRequired(bool required) { privacyOptionsRequired_ = required; }
    void SetLatencyFrames(int frames) { latencyFrames_ = frames; }  // update answers and form dismissals
    // The next call of each kind fails with this error (once).
    void FailNextUpdate(ConsentFormError e) { updateError_ = std::move(e); }
    void FailNextForm(ConsentFormError e) { formError_ = std::move(e); }
    void FailNextPrivacyForm(ConsentFormError e) { privacyError_ = std::move(e); }
    void SetStatus(ConsentStatus s) { status_ = s; }

    void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done onDone) override;
    void LoadAndShowConsentFormIfRequired(Done onDismissed) override;
    void ShowPrivacyOptionsForm(Done onDismissed) override;
    ConsentStatus Status() const override { return status_; }
    bool PrivacyOptionsRequired() const override { return privacyOptionsRequired_; }

    int UpdateRequests() const { return updateRequests_; }
    std::optional<bool> LastUnderAgeTag() const { return lastUnderAgeTag_; }
    int ConsentFormsShown() const { return formsShown_; }
    int PrivacyFormsShown() const { return privacyFormsShown_; }

private:
    void Later(std::function<void()> fn);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ConsentStatus status_ = ConsentStatus::Unknown;
    ConsentStatus statusAfterUpdate_ = ConsentStatus::NotRequired;
    ConsentStatus statusAfterForm_ = ConsentStatus::Obtained;
    bool privacyOptionsRequired_ = false;
    int latencyFrames_ = 1;
    std::optional<ConsentFormError> updateError_, formError_, privacyError_;
    int updateRequests_ = 0, formsShown_ = 0, privacyFormsShown_ = 0;
    std::optional<bool> lastUnderAgeTag_;
};

}  // namespace engine
