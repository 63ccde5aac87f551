/*
 * Answers consent calls some frames later with the scripted status or error. Each call takes its
 * error when it is made, and the posted callback updates the status before telling the caller, so
 * Status() is already current inside onDone. The destructor lowers the flag handed to each post,
 * because some callbacks capture this.
 */
#include "platform/services/ScriptedConsentFormService.h"

#include <utility>

#include "platform/services/FrameDelay.h"

namespace engine {

ScriptedConsentFormService::ScriptedConsentFormService() = default;
ScriptedConsentFormService::~ScriptedConsentFormService() { *alive_ = false; }

void ScriptedConsentFormService::Later(std::function<void()> fn) {
    FrameDelay::Post(latencyFrames_, std::move(fn), alive_);
}

void ScriptedConsentFormService::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done onDone) {
    ++updateRequests_;
    lastUnderAgeTag_ = tagForUnderAgeOfConsent;
    // Taking the error empties the slot, so a second request made before this answer arrives does
    // not fail too.
    auto error = std::exchange(updateError_, std::nullopt);
    Later([this, error, onDone = std::move(onDone)] {
        // A failed update leaves the earlier status in place.
        if (!error) status_ = statusAfterUpdate_;
        if (onDone) onDone(error);
    });
}

void ScriptedConsentFormService::LoadAndShowConsentFormIfRequired(Done onDismissed) {
    // Unknown also lands here: no form is counted, and a scripted form error stays queued for the
    // next form that is required.
    if (status_ != ConsentStatus::Required) {
        Later([onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(std::nullopt);
        });
        return;
    }
    ++formsShown_;
    auto error = std::exchange(formError_, std::nullopt);
    Later([this, error, onDismissed = std::move(onDismissed)] {
        if (!error) status_ = statusAfterForm_;
        if (onDismissed) onDismissed(error);
    });
}

void ScriptedConsentFormService::ShowPrivacyOptionsForm(Done onDismissed) {
    ++privacyFormsShown_;
    auto error = std::exchange(privacyError_, std::nullopt);
    Later([error, onDismissed = std::move(onDismissed)] {
        if (onDismissed) onDismissed(error);
    });
}

}  // namespace engine
