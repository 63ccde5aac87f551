/*
 * Builds the consent window as a tree of UI objects and later fills it for one language.
 * BuildTemplate creates the canvas, shade, panel, empty texts and buttons, and stores pointers to
 * them in a controller on the root object. Initialize then relies on those pointers to set logos,
 * fonts, words and button actions from a GDPRWindowSetup. A press on accept and the frame
 * countdown in Update both end in the accept button's onClick.
 */
#include "consent/GDPRWindowController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/services/UrlOpener.h"
#include "platform/text/KrutiDev.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageShape.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"
#include "sdk/SdkServices.h"

namespace PellamSDK::UserConsent {
namespace {
using engine::Color;
using engine::RectTransform;
using engine::Vec2;

const Color kInk{0.12f, 0.09f, 0.06f, 1.0f};
const Color kPaper{0.99f, 0.97f, 0.93f, 1.0f};
const Color kAccept{0.20f, 0.55f, 0.28f, 1.0f};
const Color kLink{0.16f, 0.33f, 0.62f, 1.0f};

// Text starts empty and is filled by Initialize. The font size given here matters twice, since
// BuildTemplate also uses it as the upper limit for shrinking most of these texts.
engine::Text* Label(engine::Scene& scene, RectTransform* parent, const char* name, Vec2 at, Vec2 size, int fontSize,
                    Color c) {
    auto* rt = engine::MakeCentredBox(scene, name, parent, at, size);
    return engine::AddWords(rt->gameObject(), "", fontSize, c);
}

// Hands back two things: the button as the result and its empty caption through `label`, which
// BuildTemplate points straight at the controller's own fields.
engine::Button* MakeButton(engine::Scene& scene, RectTransform* parent, const char* name, Vec2 at, Vec2 size,
                           Color fill, engine::Text** label, int fontSize, Color ink) {
    auto* rt = engine::MakeCentredBox(scene, name, parent, at, size);
    rt->gameObject()->AddComponent<engine::Image>()->SetColor(fill);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    rt->gameObject()->AddComponent<engine::ImageShape>();  // a rounded, shaded button that sinks when pressed
    *label = engine::MakeWords(scene, rt, "", fontSize, ink);
    return button;
}
}  // namespace

// Positions are offsets from the parent's centre, with y growing upwards. The 940 x 1480 panel
// therefore runs from -470 to 470 across and from -740 to 740 in height, and a box at y 390 with
// height 150 fills 315 to 465.
engine::GameObject* GDPRWindowController::BuildTemplate(engine::Scene& scene) {
    auto* root = RectTransform::CreateObject(scene, "GDPRWindow");
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetMatchWidthOrHeight(0.5f);
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(1000);  // above the loading screen and every panel

    // The dimmed back takes every touch, so nothing behind the window can be pressed.
    // A group over the whole canvas: screenshots count the window as the screen on top.
    auto* shade = RectTransform::CreateObject(scene, "ConsentShade", root);
    shade->StretchToParent();
    shade->gameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.72f});
    shade->gameObject()->AddComponent<engine::CanvasGroup>();

    auto* panel = engine::MakeCentredBox(scene, "Panel", root, {0.0f, 0.0f}, {940.0f, 1480.0f});
    panel->gameObject()->AddComponent<engine::Image>()->SetColor(kPaper);
    panel->gameObject()->AddComponent<engine::ImageShape>()->shape = engine::UiShape::Card;

    // The controller sits on the root, so a caller can get it from the returned object. Its
    // pointers have to be set here before Initialize runs.
    auto* c = root->gameObject()->AddComponent<GDPRWindowController>();
    auto* logo = engine::MakeCentredBox(scene, "CompanyLogo", panel, {0.0f, 580.0f}, {360.0f, 200.0f});
    c->companyLogoImage = logo->gameObject()->AddComponent<engine::Image>();
    c->companyLogoImage->SetRaycastTarget(false);
    auto* second = engine::MakeCentredBox(scene, "SecondLogo", panel, {-360.0f, -660.0f}, {140.0f, 100.0f});
    c->secondLogoImage = second->gameObject()->AddComponent<engine::Image>();
    c->secondLogoImage->SetRaycastTarget(false);

    c->headerText = Label(scene, panel, "Header", {0.0f, 390.0f}, {860.0f, 150.0f}, 72, kInk);
    c->descriptionText = Label(scene, panel, "Description", {0.0f, 20.0f}, {860.0f, 560.0f}, 42, kInk);
    c->descriptionText->SetAlignment(engine::TextAnchor::UpperCenter);
    // Kruti Dev text cannot carry Latin letters: the company's name has its own line above it.
    auto* hindi = engine::MakeCentredBox(scene, "HindiDescription", panel, {0.0f, 20.0f}, {860.0f, 560.0f});
    // Initialize finds this child by the name "CompanyName", so the two strings must stay the
    // same. The line fills 220 to 280 inside the block and the text below it -280 to 220, so
    // together they use the full 560 without overlapping.
    Label(scene, hindi, "CompanyName", {0.0f, 250.0f}, {860.0f, 60.0f}, 44, kInk);
    auto* hindiText = Label(scene, hindi, "Text", {0.0f, -30.0f}, {860.0f, 500.0f}, 42, kInk);
    hindiText->SetAlignment(engine::TextAnchor::UpperCenter);
    // This block covers the same area as the plain description. It stays hidden until Initialize
    // meets a Hindi text and swaps the two, so they are not drawn over each other.
    hindi->gameObject()->SetActive(false);
    c->hindiDescription = hindi->gameObject();

    // The two link buttons share a row: 420 wide at -215 and 215, they span -425 to -5 and 5 to
    // 425, leaving a gap of 10.
    c->termsButton = MakeButton(scene, panel, "TermsButton", {-215.0f, -330.0f}, {420.0f, 130.0f},
                                {0.93f, 0.93f, 0.96f, 1.0f}, &c->termsButtonText, 40, kLink);
    c->privacyButton = MakeButton(scene, panel, "PrivacyButton", {215.0f, -330.0f}, {420.0f, 130.0f},
                                  {0.93f, 0.93f, 0.96f, 1.0f}, &c->privacyButtonText, 40, kLink);
    c->acceptButton = MakeButton(scene, panel, "AcceptButton", {0.0f, -540.0f}, {720.0f, 160.0f}, kAccept,
                                 &c->acceptButtonText, 64, Color::White());
    c->languageCodeText = Label(scene, panel, "LanguageCode", {380.0f, -680.0f}, {140.0f, 50.0f}, 28,
                                {0.5f, 0.5f, 0.5f, 1.0f});
    // Longer languages shrink their words to the boxes rather than run out of them.
    for (engine::Text* t : {c->headerText, c->descriptionText, hindiText, c->termsButtonText, c->privacyButtonText,
                            c->acceptButtonText})
        t->SetResizeTextMaxSize(t->fontSize());
    return root->gameObject();
}

// Needs the pointers from BuildTemplate, which it uses without checking. Meant to run once per
// window, because each call subscribes the button actions again.
void GDPRWindowController::Initialize(const GDPRWindowSetup& setup) {
    const ConsentTexts& t = setup.texts;
    companyLogoImage->SetSprite(setup.companyLogo);
    if (setup.companyLogo.empty()) companyLogoImage->gameObject()->SetActive(false);
    if (setup.sharkLogo.empty()) {
        secondLogoImage->gameObject()->SetActive(false);
    } else {
        secondLogoImage->SetSprite(setup.sharkLogo);
    }

    // Copies, because the Hindi branch replaces these words with their Kruti Dev form while
    // `setup` stays unchanged.
    std::string header = t.header, terms = t.terms, privacy = t.privacy, accept = t.accept;
    engine::Text* labels[] = {headerText, descriptionText, termsButtonText, privacyButtonText, acceptButtonText};
    if (t.isHindi) {
        // The Hindi face draws the legacy Kruti Dev encoding; the description has its own block.
        for (auto* l : {headerText, termsButtonText, privacyButtonText, acceptButtonText}) l->SetFont(hindiFont);
        header = engine::KrutiDev::FromUnicode(header);
        terms = engine::KrutiDev::FromUnicode(terms);
        privacy = engine::KrutiDev::FromUnicode(privacy);
        accept = engine::KrutiDev::FromUnicode(accept);
        std::string description = t.description;
        // The name is cut out wherever it occurs, as it gets its own line. The check for an empty
        // name is essential: find would match an empty string at 0 every time, erase nothing and
        // loop forever.
        if (!setup.companyName.empty())
            for (size_t at; (at = description.find(setup.companyName)) != std::string::npos;)
                description.erase(at, setup.companyName.size());
        // Cutting the name from the start or end can leave blanks there.
        description = UserConsentLocalization::Trim(description);
        for (int i = 0; i < hindiDescription->transform().childCount(); ++i) {
            engine::Transform* child = hindiDescription->transform().GetChild(i);
            auto* label = child->gameObject()->GetComponent<engine::Text>();
            if (!label) continue;
            if (child->gameObject()->name() == "CompanyName") {
                label->SetText(setup.companyName);
            } else {
                label->SetFont(hindiFont);
                label->SetText(engine::KrutiDev::FromUnicode(description));
            }
        }
        hindiDescription->SetActive(true);
        descriptionText->gameObject()->SetActive(false);
    } else if (t.isThai) {
        for (auto* l : labels) l->SetFont(thaiFont);
        // BuildTemplate capped each text at its built size, 72 for the header and 40 for the
        // links, so Thai has to raise the caps to let the words grow. The links get a larger font
        // size as well.
        headerText->SetResizeTextMaxSize(80);
        acceptButtonText->SetResizeTextMaxSize(80);
        descriptionText->SetResizeTextMaxSize(60);
        termsButtonText->SetFontSize(80);
        privacyButtonText->SetFontSize(80);
        termsButtonText->SetResizeTextMaxSize(80);
        privacyButtonText->SetResizeTextMaxSize(80);
    } else {
        for (auto* l : labels) l->SetFont(defaultFont);
    }
    // Right-to-left texts arrive laid out line by line; wrapping them again would scramble the order.
    if (t.needsOverflow) descriptionText->SetHorizontalOverflow(true);

    // Has to follow the language branches, which may have converted these words. The plain
    // description is set for Hindi too, but its object is hidden by then.
    headerText->SetText(header);
    descriptionText->SetText(t.description);
    termsButtonText->SetText(terms);
    privacyButtonText->SetText(privacy);
    acceptButtonText->SetText(accept);

    // A press only runs this action; nothing in this class closes the window afterwards.
    acceptButton->onClick.Subscribe(setup.onAccept);
    // Kept as members because the handlers run long after `setup` may be gone. Without a link
    // service a press does nothing.
    termsLink_ = setup.termsLink;
    privacyLink_ = setup.privacyLink;
    privacyButton->onClick.Subscribe([this] {
        if (auto* links = Kelm::Core::SdkServices::Links()) links->Open(privacyLink_);
    });
    termsButton->onClick.Subscribe([this] {
        if (auto* links = Kelm::Core::SdkServices::Links()) links->Open(termsLink_);
    });
    languageCodeText->SetText(setup.languageCode);
    if (setup.debugBuild) languageCodeText->gameObject()->SetActive(false);
}

// Goes through onClick, so every subscriber runs just as for a real press.
void GDPRWindowController::PressAccept() {
    if (acceptButton) acceptButton->onClick.Invoke();
}

// Counts down once per call and presses when it finds 0: a start value of 2 goes to 1, then 0, and
// the third call presses. The counter is back at -1 before the press, so it happens once.
void GDPRWindowController::Update() {
    if (autoAcceptAfterFrames < 0) return;
    if (autoAcceptAfterFrames-- == 0) {
        autoAcceptAfterFrames = -1;
        PressAccept();
    }
}

}  // namespace PellamSDK::UserConsent
