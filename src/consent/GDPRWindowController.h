#pragma once
// The consent window: a full-screen screen on its own canvas (1080 x 1920)
// with the company logo, a header, the description, links to the terms and
// the privacy policy, and the accept button. The texts arrive ready to draw;
// the window picks fonts and layout per language (Thai sizes, the Hindi
// block, overflow for right-to-left scripts).
#include <functional>
#include <string>

#include "consent/UserConsentLocalization.h"
#include "platform/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace PellamSDK::UserConsent {

struct GDPRWindowSetup {
    ConsentTexts texts;
    std::string companyName;
    std::string companyLogo;  // sprite name
    std::string sharkLogo;    // sprite name; empty hides the second logo
    std::string termsLink, privacyLink;
    std::string languageCode;
    bool debugBuild = false;
    std::function<void()> onAccept;
};

class GDPRWindowController : public engine::Component {
public:
    static constexpr const char* kThaiFont = "thai";
    static constexpr const char* kHindiFont = "hindi";
    static constexpr const char* kDefaultFont = "";

    // Builds the window template under a new root canvas; returns its root object.
    static engine::GameObject* BuildTemplate(engine::Scene& scene);

    engine::Text* headerText = nullptr;
    engine::Text* descriptionText = nullptr;
    engine::Text* termsButtonText = nullptr;
    engine::Text* privacyButtonText = nullptr;
    engine::Text* acceptButtonText = nullptr;
    engine::Button* acceptButton = nullptr;
    engine::Button* termsButton = nullptr;
    engine::Button* privacyButton = nullptr;
    std::string thaiFont = kThaiFont, hindiFont = kHindiFont, defaultFont = kDefaultFont;
    engine::GameObject* hindiDescription = nullptr;  // holds a Text
    engine::Image* companyLogoImage = nullptr;
    engine::Image* secondLogoImage = nullptr;
    engine::Text* languageCodeText = nullptr;

    void Initialize(const GDPRWindowSetup& setup);

    // Headless runs: press accept after this many frames (-1: never).
    int autoAcceptAfterFrames = -1;
    void Update() override;

    // What the accept button does (the manager's action and any extra listener).
    void PressAccept();

private:
    std::string termsLink_, privacyLink_;
};

}  // namespace PellamSDK::UserConsent
