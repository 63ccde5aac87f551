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
#include "ui/UIManager.h"

using engine::Color;
using engine::RectTransform;
using engine::Scene;
using engine::Vec2;
using uiwidgets::Box;
using uiwidgets::kButton;
using uiwidgets::kDim;
using uiwidgets::kGreen;
using uiwidgets::kInk;
using uiwidgets::kPaper;
using uiwidgets::Label;
using uiwidgets::MakeButton;
using uiwidgets::Picture;
using uiwidgets::Place;
using uiwidgets::RectOf;
using uiwidgets::Stretched;

using namespace uiwidgets::anchors;

namespace {


// Where everything of the customer-order card sits (from the card's top middle unless told).
struct ChallengeLayout {
    // The column from the top ends with the words at 620 + 100 = 720, and the answers reach 260 +
    // 160 = 420 up from the bottom. That uses 1140 of the 1260 units of height, so 120 are left
    // before the two groups meet.
    static constexpr Place card{kMiddle, {0.0f, -60.0f}, {920.0f, 1260.0f}};  // below the coin counter
    static constexpr Place shine{kTop, {0.0f, 0.0f}, {920.0f, 160.0f}};
    static constexpr Place title{kTop, {0.0f, -30.0f}, {860.0f, 110.0f}};
    static constexpr int titleFontSize = 76;
    static constexpr Place client{kTop, {-220.0f, -170.0f}, {360.0f, 420.0f}};
    static constexpr Place bubble{kTop, {200.0f, -170.0f}, {440.0f, 420.0f}};
    static constexpr Place ask{kTop, {0.0f, -10.0f}, {420.0f, 70.0f}};
    static constexpr int askFontSize = 40;
    // The bubble is filled exactly: a 10 margin, the 70 high question, this 320 picture and a 20
    // margin make its 420. Enlarging one of them means enlarging the bubble.
    static constexpr Place order{kBottom, {0.0f, 20.0f}, {320.0f, 320.0f}};
    static constexpr Place words{kTop, {0.0f, -620.0f}, {860.0f, 100.0f}};
    static constexpr int wordsFontSize = 44;
    // The answers, from the card's bottom middle.
    static constexpr Place accept{kBottom, {0.0f, 260.0f}, {560.0f, 160.0f}};
    static constexpr Place refuse{kBottom, {0.0f, 60.0f}, {420.0f, 140.0f}};
    static constexpr int answerFontSize = 56;
    // A tenth of the green button still shows through the cover.
    static constexpr float loadingAlpha = 0.9f;
    static constexpr Place loadingCircle{kMiddle, {0.0f, 0.0f}, {100.0f, 100.0f}};
    static constexpr float loadingCircleFill = 0.75f;
};

// Where everything of the settings popup sits (from the card's top middle unless told).
struct SettingsPopupLayout {
    static constexpr Place card{kMiddle, {0.0f, 0.0f}, {860.0f, 1180.0f}};
    static constexpr Place title{kTop, {0.0f, -40.0f}, {600.0f, 120.0f}};
    static constexpr int titleFontSize = 80;
    static constexpr Place exit{kRightTop, {-30.0f, -30.0f}, {110.0f, 110.0f}};
    static constexpr int exitFontSize = 64;
    // The switch rows are 130 high (SwitchLayout::row) and 160 apart, which leaves a gap of 30.
    // The two link buttons below keep the same step, so a taller row needs new values here.
    static constexpr float soundY = -200.0f, hapticY = -360.0f;
    static constexpr Place consent{kTop, {0.0f, -560.0f}, {640.0f, 130.0f}};
    static constexpr Place privacy{kTop, {0.0f, -720.0f}, {640.0f, 130.0f}};
    static constexpr int linkFontSize = 48;
    static constexpr Place version{kBottom, {0.0f, 30.0f}, {600.0f, 70.0f}};
    static constexpr int versionFontSize = 40;
    static constexpr float versionAlpha = 0.7f;
};

// A switch row of the popup: the name on the left, the track with its knob on the right.
struct SwitchLayout {
    static constexpr Vec2 row{720.0f, 130.0f};
    static constexpr Place title{kLeft, {0.0f, 0.0f}, {420.0f, 110.0f}};
    static constexpr int titleFontSize = 60;
    // Kept as its own constant because both the track's size and the knob's travel derive from it;
    // changing it here keeps the knob inside the track.
    static constexpr float trackWidth = 240.0f;
    static constexpr Place track{kRight, {0.0f, 0.0f}, {trackWidth, 110.0f}};
    // 12 larger than the track in both directions, so with the same centre a rim of 6 shows around
    // it.
    static constexpr Place stroke{kMiddle, {0.0f, 0.0f}, {252.0f, 122.0f}};
    static constexpr float strokeAlpha = 0.45f;
    // The knob rides on the track, a little inside either end.
    static constexpr float knob = 94.0f, knobInset = 8.0f;
    // Distance from the track's centre to the knob's centre at either end: (240 - 94) * 0.5 - 8 =
    // 65. The knob's outer edge is then at 65 + 47 = 112, which is 8 short of the track's end at
    // 120.
    static constexpr float knobTravel = (trackWidth - knob) * 0.5f - knobInset;
};

// Where everything of the settings panel sits (from the card's top middle unless told).
struct SettingsPanelLayout {
    static constexpr Place card{kMiddle, {0.0f, 0.0f}, {860.0f, 760.0f}};
    static constexpr Place title{kTop, {0.0f, -40.0f}, {600.0f, 120.0f}};
    static constexpr int titleFontSize = 80;
    static constexpr Place exit{kRightTop, {-30.0f, -30.0f}, {110.0f, 110.0f}};
    // The vibration row, laid out as the popup's switch rows; the word sits left of the switch.
    static constexpr Place row{kTop, {0.0f, -200.0f}, {SwitchLayout::row.x, SwitchLayout::row.y}};
    static constexpr Place name{kLeft, {0.0f, 0.0f}, {340.0f, 110.0f}};
    static constexpr int nameFontSize = SwitchLayout::titleFontSize;
    static constexpr Place toggleLabel{kRight, {-SwitchLayout::trackWidth - 24.0f, 0.0f}, {130.0f, 100.0f}};
    static constexpr int toggleFontSize = 48;
    static constexpr float toggleLabelAlpha = 0.75f;
    static constexpr Place toggle = SwitchLayout::track;
    static constexpr Place privacy{kTop, {0.0f, -380.0f}, {640.0f, 130.0f}};
    static constexpr int privacyFontSize = 48;
    static constexpr Place close{kBottom, {0.0f, 50.0f}, {400.0f, 130.0f}};
};

// The stages' settings button: a square button with the gear (as the menu's coin "+"),
// below the level's display.
struct StageSettingsLayout {
    static constexpr Place button{kLeftBottom, {0.0f, -24.0f}, {120.0f, 120.0f}};
};

// A button with its background recoloured, in the answer font size of the order card whoever calls
// it. The colour goes through the Image that MakeButton must have put on the button's own object;
// the lookup is not checked.
engine::Button* ColouredButton(Scene& scene, const char* name, RectTransform* parent, const Place& place,
                               const char* text, Color colour) {
    auto* b = MakeButton(scene, name, parent, place, text, ChallengeLayout::answerFontSize);
    b->gameObject()->GetComponent<engine::Image>()->SetColor(colour);
    return b;
}

// A switch's look in `rt` (its track's box): the outline shown while off, the
// track that takes the on or off colour and the knob that slides between its ends.
OptionButton* SwitchFaceIn(Scene& scene, RectTransform* rt) {
    using L = SwitchLayout;
    auto* stroke = Box(scene, "Stroke", rt, L::stroke);
    Picture(stroke->gameObject(), kInk.WithAlpha(L::strokeAlpha), GamePictures::kSwitchTrack);
    stroke->gameObject()->SetActive(false);
    const uiwidgets::SwitchFace sw = uiwidgets::MakeSwitchFace(scene, rt, L::knob, {L::knobTravel, 0.0f});
    auto* option = rt->gameObject()->AddComponent<OptionButton>();
    option->render = sw.track;
    option->strokeView = stroke->gameObject();
    option->knob = sw.knob;
    option->knobOn = {L::knobTravel, 0.0f};
    option->knobOff = {-L::knobTravel, 0.0f};
    sw.track->SetColor(option->onColor);
    return option;
}

// A switch row of the popup: its name on the left, the switch on the right.
OptionButton* Switch(Scene& scene, const char* name, RectTransform* card, float y, const char* title) {
    using L = SwitchLayout;
    auto* row = Box(scene, name, card, kTop, {0.0f, y}, L::row);
    auto* titleBox = Box(scene, "Title", row, L::title);
    uiwidgets::TextOn(titleBox->gameObject(), title, L::titleFontSize)->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto* rt = Box(scene, "Switch", row, L::track);
    rt->gameObject()->SetActive(false);  // woken once its references are set
    OptionButton* option = SwitchFaceIn(scene, rt);
    option->button = rt->gameObject()->AddComponent<engine::Button>();
    rt->gameObject()->SetActive(true);
    return option;
}

// How far in from a card's box its face begins, at most, on any screen (canvas units).
constexpr float kInsideCard = 28.0f;

// The customer with the ordered piece in a speech bubble, and the words below.
void BuildChallengeOrder(Scene& scene, ChallengePanel* panel, RectTransform* card) {
    using L = ChallengeLayout;
    auto* client = Box(scene, "Client", card, L::client);
    panel->clientImg = Picture(client->gameObject(), Color::White(), "Client1");
    auto* bubble = Box(scene, "Bubble", card, L::bubble);
    Picture(bubble->gameObject(), Color::White());
    uiwidgets::Rounded(bubble->gameObject(), 32.0f);
    auto* ask = Box(scene, "Ask", bubble, L::ask);
    Label(scene, ask, "Can you make this?", L::askFontSize);
    auto* order = Box(scene, "Order", bubble, L::order);
    panel->orderImg = Picture(order->gameObject(), Color::White());
    auto* words = Box(scene, "Words", card, L::words);
    Label(scene, words, "They pay more for a piece made to order", L::wordsFontSize);
}

// The answers: accept at once, accept for a video (with its waiting look), or refuse.
void BuildChallengeAnswers(Scene& scene, ChallengePanel* panel, RectTransform* card) {
    using L = ChallengeLayout;
    // Both accept buttons take the same place on the card, so they are alternatives and one should
    // show at a time. Nothing here hides either; that choice is left to the panel through the two
    // fields.
    panel->freeAcceptChallengeBtn = ColouredButton(scene, "FreeAcceptButton", card, L::accept, "Accept", kGreen);
    panel->acceptChallengeBtn = ColouredButton(scene, "AcceptButton", card, L::accept, "Accept (video)", kGreen);
    // The waiting look covers the video button while no video is ready.
    auto* loading = Stretched(scene, "Loading", RectOf(panel->acceptChallengeBtn));
    Picture(loading->gameObject(), kButton.WithAlpha(L::loadingAlpha));
    auto* circle = Box(scene, "Circle", loading, L::loadingCircle);
    // With the pivot in the middle the circle turns on the spot instead of swinging around an
    // edge.
    circle->SetPivot(kMiddle);
    auto* ring = Picture(circle->gameObject(), kInk);
    ring->SetType(engine::ImageType::Filled);
    ring->SetFillMethod(engine::FillMethod::Radial360);
    // Three quarters of the ring are filled; the missing quarter is what makes a turn visible.
    ring->SetFillAmount(L::loadingCircleFill);
    loading->gameObject()->SetActive(false);
    // The cover and its circle are handed over separately: one is switched on and off as a whole,
    // the other can be turned by itself.
    panel->acceptLoadingBG = loading->gameObject();
    panel->acceptLoadingCircle = circle;
    panel->refuseChallengeBtn =
        ColouredButton(scene, "RefuseButton", card, L::refuse, "No thanks", uiwidgets::kRed);
}

}  // namespace

void BuildChallengePanel(Scene& scene, ChallengePanel* panel) {
    using L = ChallengeLayout;
    auto* rt = RectOf(panel);
    panel->clients = {"Client1", "Client2", "Client3", "Client4"};
    panel->newClients = {"NewClient1", "NewClient2", "NewClient3", "NewClient4"};
    Picture(Stretched(scene, "Dim", rt)->gameObject(), kDim);

    auto* card = Box(scene, "Card", rt, L::card);
    uiwidgets::Card(card->gameObject(), kPaper);
    panel->challengePanelChild = card;
    auto* shine = Box(scene, "Shine", card, L::shine);
    // Inside the card's face, which leaves room round it for the card's shadow.
    shine->SetSizeDelta(L::shine.size - Vec2{2.0f * kInsideCard, kInsideCard});
    shine->SetAnchoredPosition(L::shine.at - Vec2{0.0f, kInsideCard * 0.5f});
    panel->shine = Picture(shine->gameObject(), uiwidgets::kShineGold.WithAlpha(ChallengePanel::kShineRestAlpha));
    uiwidgets::Rounded(shine->gameObject(), 40.0f);
    auto* title = Box(scene, "Title", card, L::title);
    Label(scene, title, "Customer order", L::titleFontSize);
    BuildChallengeOrder(scene, panel, card);
    BuildChallengeAnswers(scene, panel, card);
}

void BuildSettingsPopup(Scene& scene, SettingsPopup* popup) {
    using L = SettingsPopupLayout;
    auto* rt = RectOf(popup);
    auto* bg = Stretched(scene, "SettingsBackground", rt);
    bg->gameObject()->AddComponent<engine::Image>()->SetColor(kDim);  // takes presses off the menu
    popup->bg = bg->gameObject()->AddComponent<engine::CanvasGroup>();
    popup->bgButton = bg->gameObject()->AddComponent<engine::Button>();

    auto* card = Box(scene, "Container", rt, L::card);
    card->SetPivot(kMiddle);
    card->gameObject()->AddComponent<engine::Image>()->SetColor(kPaper);  // presses on the card stay on it
    uiwidgets::Shaped(card->gameObject(), engine::UiShape::Card);
    popup->container = card;
    auto* title = Box(scene, "Title", card, L::title);
    popup->settingsText = Label(scene, title, "Settings", L::titleFontSize);
    popup->exitButton = MakeButton(scene, "ExitButton", card, L::exit, "", L::exitFontSize);
    uiwidgets::ButtonSign(scene, popup->exitButton, GamePictures::kIconClose);

    popup->soundButton = Switch(scene, "Sound", card, L::soundY, "Sound");
    popup->hapticButton = Switch(scene, "Haptic", card, L::hapticY, "Vibration");

    popup->consentButton = MakeButton(scene, "ConsentButton", card, L::consent, "", L::linkFontSize);
    popup->consentText = popup->consentButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    popup->consentText->SetText("Consent settings");
    popup->privacyButton = MakeButton(scene, "PrivacyButton", card, L::privacy, "", L::linkFontSize);
    popup->privacyText = popup->privacyButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    popup->privacyText->SetText("Privacy options");

    auto* version = Box(scene, "Version", card, L::version);
    popup->versionText = Label(scene, version, "v", L::versionFontSize, kInk.WithAlpha(L::versionAlpha));
}

namespace {

// The vibration row: its name, the "On"/"Off" word and the switch, the same
// switch as the popup's; the press goes to the toggle, which the panel follows.
void BuildVibrationRow(Scene& scene, SettingsPanel* panel, RectTransform* card) {
    using L = SettingsPanelLayout;
    auto* row = Box(scene, "Vibration", card, L::row);
    auto* name = Box(scene, "Title", row, L::name);
    uiwidgets::TextOn(name->gameObject(), "Vibration", L::nameFontSize)->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto* labelBox = Box(scene, "Label", row, L::toggleLabel);
    panel->vibrationToggleLabel = Label(scene, labelBox, "On", L::toggleFontSize, kInk.WithAlpha(L::toggleLabelAlpha));
    panel->vibrationToggleLabel->SetAlignment(engine::TextAnchor::MiddleRight);
    auto* toggleRect = Box(scene, "Toggle", row, L::toggle);
    toggleRect->gameObject()->SetActive(false);  // woken once its references are set
    panel->vibrationFace = SwitchFaceIn(scene, toggleRect);
    auto* toggle = toggleRect->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    panel->vibrationToggle = toggle;
    toggleRect->gameObject()->SetActive(true);
}

}  // namespace

void BuildSettingsPanel(Scene& scene, SettingsPanel* panel) {
    using L = SettingsPanelLayout;
    auto* rt = RectOf(panel);
    Picture(Stretched(scene, "Dim", rt)->gameObject(), kDim);  // takes the presses off the stage
    auto* card = Box(scene, "Card", rt, L::card);
    uiwidgets::Card(card->gameObject(), kPaper);
    auto* title = Box(scene, "Title", card, L::title);
    Label(scene, title, "Settings", L::titleFontSize);
    BuildVibrationRow(scene, panel, card);
    panel->privacyPolicyButton =
        MakeButton(scene, "PrivacyButton", card, L::privacy, "Consent settings", L::privacyFontSize);
    panel->closeButton = MakeButton(scene, "CloseButton", card, L::close, "Continue");
}

engine::Button* BuildStageSettingsButton(Scene& scene, RectTransform* below, UIManager* ui) {
    using L = StageSettingsLayout;
    if (!below) return nullptr;
    auto* button = MakeButton(scene, "SettingsButton", below, L::button, "");
    RectOf(button)->SetPivot(kLeftTop);
    uiwidgets::ButtonSign(scene, button, GamePictures::kIconSettings);
    button->onClick.Subscribe([screens = engine::WeakRef<UIManager>(ui)] {
        if (UIManager* flow = screens.get()) flow->ShowSettingsMenu();
    });
    return button;
}
