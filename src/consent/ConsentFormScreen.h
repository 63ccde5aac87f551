#pragma once
// The consent-management form as the desktop build shows it: a screen of its
// own over everything, with the purposes of the data use and two answers,
// "Consent" and "Do not consent". The privacy-options variant is the same
// form reached again from the settings screen.
#include <functional>

#include "platform/core/Component.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace PellamSDK::UserConsent {

class ConsentFormScreen : public engine::Component {
public:
    // Opens the form in the running scene; onAnswer runs once, when a button is pressed.
    static ConsentFormScreen* Show(bool privacyOptions, std::function<void(bool consented)> onAnswer);

    engine::Button* consentButton = nullptr;
    engine::Button* declineButton = nullptr;

private:
    void Answer(bool consented);
    std::function<void(bool)> onAnswer_;
};

}  // namespace PellamSDK::UserConsent
