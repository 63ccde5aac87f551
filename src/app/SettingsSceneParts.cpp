#include "app/SettingsSceneParts.h"

#include "app/UiWidgets.h"
#include "game/GamePictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/ChallengePanel.h"
#include "ui/OptionButton.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsPopup.h"

using engine::Color;
using engine::RectTransform;
using engine::Scene;
using uiwidgets::Box;
using uiwidgets::kButton;
using uiwidgets::kInk;
using uiwidgets::Label;
using uiwidgets::MakeButton;
using uiwidgets::Picture;
using uiwidgets::Stretched;

namespace {
const Color kCard{0.99f, 0.93f, 0.80f, 1.0f};    // paper
const Color kDim{0.05f, 0.03f, 0.02f, 0.6f};     // behind a popup
const Color kGreen{0.36f, 0.72f, 0.33f, 1.0f};
const Color kRed{0.86f, 0.33f, 0.25f, 1.0f};

RectTransform* RectOf(engine::Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }

engine::Button* ColouredButton(Scene& scene, const char* name, RectTransform* parent, engine::Vec2 at,
                               engine::Vec2 size, const char* text, Color colour) {
    auto* b = MakeButton(scene, name, parent, {0.5f, 0.0f}, at, size, text, 56);
    b->gameObject()->GetComponent<engine::Image>()->SetColor(colour);
    return b;
}

// A switch row of the popup: its name on the left, the switch on the right.
OptionButton* Switch(Scene& scene, const char* name, RectTransform* card, float y, const char* title) {
    auto* row = Box(scene, name, card, {0.5f, 1.0f}, {0.0f, y}, {720.0f, 130.0f});
    auto* titleBox = Box(scene, "Title", row, {0.0f, 0.5f}, {0.0f, 0.0f}, {420.0f, 110.0f});
    uiwidgets::TextOn(titleBox->gameObject(), title, 60)->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto* rt = Box(scene, "Switch", row, {1.0f, 0.5f}, {0.0f, 0.0f}, {240.0f, 110.0f});
    rt->gameObject()->SetActive(false);  // woken once its references are set
    auto* stroke = Box(scene, "Stroke", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {252.0f, 122.0f});
    Picture(stroke->gameObject(), kInk.WithAlpha(0.45f), GamePictures::kSwitchTrack);
    stroke->gameObject()->SetActive(false);
    auto* face = Stretched(scene, "Render", rt);
    auto* render = face->gameObject()->AddComponent<engine::Image>();  // takes the press for the button
    render->SetSprite(GamePictures::kSwitchTrack);
    // The knob rides on the track, a little inside either end.
    constexpr float kKnob = 94.0f, kTravel = (240.0f - kKnob) * 0.5f - 8.0f;
    auto* knob = Box(scene, "Knob", rt, {0.5f, 0.5f}, {kTravel, 0.0f}, {kKnob, kKnob});
    knob->SetPivot({0.5f, 0.5f});
    Picture(knob->gameObject(), Color::White(), GamePictures::kSwitchKnob);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    auto* option = rt->gameObject()->AddComponent<OptionButton>();
    option->button = button;
    option->render = render;
    option->strokeView = stroke->gameObject();
    option->knob = knob;
    option->knobOn = {kTravel, 0.0f};
    option->knobOff = {-kTravel, 0.0f};
    render->SetColor(option->onColor);
    rt->gameObject()->SetActive(true);
    return option;
}
}  // namespace

void BuildChallengePanel(Scene& scene, ChallengePanel* panel) {
    auto* rt = RectOf(panel);
    panel->clients = {"Client1", "Client2", "Client3", "Client4"};
    panel->newClients = {"NewClient1", "NewClient2", "NewClient3", "NewClient4"};
    Picture(Stretched(scene, "Dim", rt)->gameObject(), kDim);

    auto* card = Box(scene, "Card", rt, {0.5f, 0.5f}, {0.0f, -60.0f}, {920.0f, 1260.0f});  // below the coin counter
    Picture(card->gameObject(), kCard);
    panel->challengePanelChild = card;
    auto* shine = Box(scene, "Shine", card, {0.5f, 1.0f}, {0.0f, 0.0f}, {920.0f, 160.0f});
    panel->shine = Picture(shine->gameObject(), Color{1.0f, 0.85f, 0.35f, ChallengePanel::kShineRestAlpha});
    auto* title = Box(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -30.0f}, {860.0f, 110.0f});
    Label(scene, title, "Customer order", 76);

    auto* client = Box(scene, "Client", card, {0.5f, 1.0f}, {-220.0f, -170.0f}, {360.0f, 420.0f});
    panel->clientImg = Picture(client->gameObject(), Color::White(), "Client1");
    auto* bubble = Box(scene, "Bubble", card, {0.5f, 1.0f}, {200.0f, -170.0f}, {440.0f, 420.0f});
    Picture(bubble->gameObject(), Color::White());
    auto* ask = Box(scene, "Ask", bubble, {0.5f, 1.0f}, {0.0f, -10.0f}, {420.0f, 70.0f});
    Label(scene, ask, "Can you make this?", 40);
    auto* order = Box(scene, "Order", bubble, {0.5f, 0.0f}, {0.0f, 20.0f}, {320.0f, 320.0f});
    panel->orderImg = Picture(order->gameObject(), Color::White());
    auto* words = Box(scene, "Words", card, {0.5f, 1.0f}, {0.0f, -620.0f}, {860.0f, 100.0f});
    Label(scene, words, "They pay more for a piece made to order", 44);

    panel->freeAcceptChallengeBtn =
        ColouredButton(scene, "FreeAcceptButton", card, {0.0f, 260.0f}, {560.0f, 160.0f}, "Accept", kGreen);
    panel->acceptChallengeBtn =
        ColouredButton(scene, "AcceptButton", card, {0.0f, 260.0f}, {560.0f, 160.0f}, "Accept (video)", kGreen);
    auto* acceptRect = RectOf(panel->acceptChallengeBtn);
    // The waiting look covers the video button while no video is ready.
    auto* loading = Stretched(scene, "Loading", acceptRect);
    Picture(loading->gameObject(), kButton.WithAlpha(0.9f));
    auto* circle = Box(scene, "Circle", loading, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    circle->SetPivot({0.5f, 0.5f});
    auto* ring = Picture(circle->gameObject(), kInk);
    ring->SetType(engine::ImageType::Filled);
    ring->SetFillMethod(engine::FillMethod::Radial360);
    ring->SetFillAmount(0.75f);
    loading->gameObject()->SetActive(false);
    panel->acceptLoadingBG = loading->gameObject();
    panel->acceptLoadingCircle = circle;
    panel->refuseChallengeBtn =
        ColouredButton(scene, "RefuseButton", card, {0.0f, 60.0f}, {420.0f, 140.0f}, "No thanks", kRed);
}

void BuildSettingsPopup(Scene& scene, SettingsPopup* popup) {
    auto* rt = RectOf(popup);
    auto* bg = Stretched(scene, "SettingsBackground", rt);
    bg->gameObject()->AddComponent<engine::Image>()->SetColor(kDim);  // takes presses off the menu
    popup->bg = bg->gameObject()->AddComponent<engine::CanvasGroup>();
    popup->bgButton = bg->gameObject()->AddComponent<engine::Button>();

    auto* card = Box(scene, "Container", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 1180.0f});
    card->SetPivot({0.5f, 0.5f});
    card->gameObject()->AddComponent<engine::Image>()->SetColor(kCard);  // presses on the card stay on it
    popup->container = card;
    auto* title = Box(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -40.0f}, {600.0f, 120.0f});
    popup->settingsText = Label(scene, title, "Settings", 80);
    popup->exitButton = MakeButton(scene, "ExitButton", card, {1.0f, 1.0f}, {-30.0f, -30.0f}, {110.0f, 110.0f}, "X", 64);

    popup->soundButton = Switch(scene, "Sound", card, -200.0f, "Sound");
    popup->hapticButton = Switch(scene, "Haptic", card, -360.0f, "Vibration");

    popup->consentButton =
        MakeButton(scene, "ConsentButton", card, {0.5f, 1.0f}, {0.0f, -560.0f}, {640.0f, 130.0f}, "", 48);
    popup->consentText = popup->consentButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    popup->consentText->SetText("Consent settings");
    popup->privacyButton =
        MakeButton(scene, "PrivacyButton", card, {0.5f, 1.0f}, {0.0f, -720.0f}, {640.0f, 130.0f}, "", 48);
    popup->privacyText = popup->privacyButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    popup->privacyText->SetText("Privacy options");

    auto* version = Box(scene, "Version", card, {0.5f, 0.0f}, {0.0f, 30.0f}, {600.0f, 70.0f});
    popup->versionText = Label(scene, version, "v", 40, kInk.WithAlpha(0.7f));
}

void BuildSettingsPanel(Scene& scene, SettingsPanel* panel) {
    auto* rt = RectOf(panel);
    Picture(Stretched(scene, "Dim", rt)->gameObject(), kDim);
    auto* card = Box(scene, "Card", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 700.0f});
    Picture(card->gameObject(), kCard);
    auto* title = Box(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -40.0f}, {700.0f, 110.0f});
    Label(scene, title, "Settings", 76);

    auto* row = Box(scene, "Vibration", card, {0.5f, 1.0f}, {0.0f, -190.0f}, {680.0f, 120.0f});
    auto* name = Box(scene, "Title", row, {0.0f, 0.5f}, {0.0f, 0.0f}, {400.0f, 110.0f});
    uiwidgets::TextOn(name->gameObject(), "Vibration", 56)->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto* toggleRect = Box(scene, "Toggle", row, {1.0f, 0.5f}, {0.0f, 0.0f}, {220.0f, 110.0f});
    toggleRect->gameObject()->SetActive(false);  // woken once its references are set
    toggleRect->gameObject()->AddComponent<engine::Image>()->SetColor(kButton);
    auto* check = Box(scene, "Checkmark", toggleRect, {0.0f, 0.5f}, {10.0f, 0.0f}, {90.0f, 90.0f});
    auto* mark = Picture(check->gameObject(), kGreen);
    auto* toggle = toggleRect->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetGraphic(mark);
    toggle->SetIsOnWithoutNotify(true);
    auto* labelBox = Box(scene, "Label", toggleRect, {1.0f, 0.5f}, {-10.0f, 0.0f}, {110.0f, 100.0f});
    panel->vibrationToggleLabel = Label(scene, labelBox, "On", 48);
    panel->vibrationToggle = toggle;
    toggleRect->gameObject()->SetActive(true);

    panel->privacyPolicyButton =
        MakeButton(scene, "PrivacyButton", card, {0.5f, 0.0f}, {0.0f, 200.0f}, {600.0f, 120.0f}, "Privacy", 52);
    panel->closeButton =
        MakeButton(scene, "CloseButton", card, {0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 130.0f}, "Close");
}
