#pragma once
// The platform's consent-form SDK: it learns whether this user must be asked
// (a consent-information update), shows the consent form when required, and
// shows the privacy-options form on request. Every answer arrives once, on the
// main thread; an error carries the SDK's code and message.
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

const char* ConsentStatusName(ConsentStatus status);  // "Unknown", "NotRequired", ...

struct ConsentFormError {
    int code = 0;
    std::string message;
};

class ConsentFormService {
public:
    using Done = std::function<void(std::optional<ConsentFormError>)>;  // nullopt = success

    virtual ~ConsentFormService() = default;

    virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Done onDone) = 0;
    // Shows the form only when the status says it is required; onDismissed runs
    // when it closes (or at once, in a later frame, when it was not needed).
    virtual void LoadAndShowConsentFormIfRequired(Done onDismissed) = 0;
    virtual void ShowPrivacyOptionsForm(Done onDismissed) = 0;
    virtual ConsentStatus Status() const = 0;
    // Whether the app must offer a way back to the privacy options.
    virtual bool PrivacyOptionsRequired() const = 0;
};

}  // namespace engine
