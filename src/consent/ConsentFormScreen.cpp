/*
 * Builds a modal form entirely in code and reports one yes-or-no answer through a callback. Show
 * creates a canvas, a dimmed shade and a white card with the words and two buttons, then attaches
 * the component that holds the callback. Both buttons lead to Answer, which destroys the form's
 * objects and then passes on the choice. Without a running engine there is no form, and the
 * callback gets false straight away.
 */
#include "consent/ConsentFormScreen.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilders.h"

namespace PellamSDK::UserConsent {
namespace {
using engine::RectTransform;

}  // namespace

// Returns null when no engine runs; the callback has then already run, before Show returns.
ConsentFormScreen* ConsentFormScreen::Show(bool privacyOptions, std::function<void(bool)> onAnswer) {
    auto* running = engine::Engine::Current();
    if (!running) {
        engine::Log::Error("[Consent form] no scene to show the form in; answered: do not consent");
        if (onAnswer) onAnswer(false);
        return nullptr;
    }
    engine::Scene& scene = running->scene();
    auto* root = RectTransform::CreateObject(scene, "ConsentForm");
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetMatchWidthOrHeight(0.5f);
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(1050);  // above the consent window's place, below the toast
    // Keeps the form and its pending callback alive when another scene is loaded before the player
    // answers.
    engine::DontDestroyOnLoad(root->gameObject());
    auto* shade = RectTransform::CreateObject(scene, "Shade", root);
    shade->StretchToParent();
    shade->gameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.6f});

    const engine::Color ink{0.1f, 0.1f, 0.12f, 1.0f};
    auto* card = engine::MakeCentredBox(scene, "Card", root, {0.0f, 0.0f}, {960.0f, 1200.0f});
    card->gameObject()->AddComponent<engine::Image>()->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    engine::MakeWords(scene, engine::MakeCentredBox(scene, "Title", card, {0.0f, 480.0f}, {880.0f, 120.0f}),
                      privacyOptions ? "Privacy options" : "Manage your data", 64, ink);
    auto* purposes = engine::MakeCentredBox(scene, "Purposes", card, {0.0f, 90.0f}, {860.0f, 600.0f});
    auto* body = engine::MakeWords(scene, purposes,
                                   "We and our partners store and access information on your device, and use it for "
                                   "personalised ads, ad measurement, audience research and to improve the game.",
                                   40, ink);
    body->SetAlignment(engine::TextAnchor::UpperLeft);

    auto* c = root->gameObject()->AddComponent<ConsentFormScreen>();
    c->onAnswer_ = std::move(onAnswer);
    // Places a button by its centre on the card: at x -220 and 220 with a width of 400 they span
    // -420 to -20 and 20 to 420, a gap of 40.
    auto button = [&](const char* name, engine::Vec2 at, engine::Color fill, const char* text, engine::Color textColor) {
        auto* rt = engine::MakeCentredBox(scene, name, card, at, {400.0f, 140.0f});
        rt->gameObject()->AddComponent<engine::Image>()->SetColor(fill);
        auto* b = rt->gameObject()->AddComponent<engine::Button>();
        engine::MakeWords(scene, rt, text, 48, textColor);
        return b;
    };
    c->declineButton = button("DoNotConsentButton", {-220.0f, -440.0f}, {0.9f, 0.9f, 0.92f, 1.0f}, "Do not consent", ink);
    c->consentButton = button("ConsentButton", {220.0f, -440.0f}, {0.16f, 0.4f, 0.78f, 1.0f}, "Consent",
                              engine::Color::White());
    // The handlers hold a weak reference, so a press that arrives after the component is gone does
    // nothing.
    engine::WeakRef<ConsentFormScreen> self(c);
    c->declineButton->onClick.Subscribe([self] {
        if (auto* s = self.get()) s->Answer(false);
    });
    c->consentButton->onClick.Subscribe([self] {
        if (auto* s = self.get()) s->Answer(true);
    });
    return c;
}

void ConsentFormScreen::Answer(bool consented) {
    // A moved-from std::function has an unspecified value, so the member is cleared explicitly and
    // a second press finds nothing to call. The local one stays valid whatever happens to this
    // object.
    auto answer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    engine::Destroy(gameObject());
    if (answer) answer(consented);
}

}  // namespace PellamSDK::UserConsent
