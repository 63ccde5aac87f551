#include "app/UiSceneParts.h"

#include <random>
#include <string>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ButtonAnim.h"
#include "ui/ChallengePanel.h"
#include "ui/ChestRoomPanel.h"
#include "ui/ColorShopPanel.h"
#include "ui/CutPanel.h"
#include "ui/FinishPanel.h"
#include "ui/GoldPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/MenuPanel.h"
#include "ui/OfferPanel.h"
#include "ui/PaintPanel.h"
#include "ui/ScrapePanel.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/StorePanel.h"
#include "ui/TimedUpdateRunner.h"
#include "ui/UIManager.h"
#include "ui/UnlockImageScript.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Text;
using engine::Vec2;

namespace {

const Color kInk{0.18f, 0.11f, 0.05f, 1.0f};        // dark brown text
const Color kButton{0.96f, 0.80f, 0.45f, 1.0f};     // light wood
const Color kOverlay{0.24f, 0.15f, 0.08f, 1.0f};    // loading and splash background
const Color kBanner{0.93f, 0.36f, 0.22f, 1.0f};

// A box anchored at one spot of its parent (anchor = pivot), placed `at` from there.
RectTransform* Box(Scene& scene, const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 at, Vec2 size) {
    auto* rt = RectTransform::CreateObject(scene, name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

RectTransform* Stretched(Scene& scene, const std::string& name, RectTransform* parent) {
    auto* rt = RectTransform::CreateObject(scene, name, parent);
    rt->StretchToParent();
    return rt;
}

// Decorations never take presses: touches go on to the play field below.
Image* Picture(GameObject* o, Color c) {
    auto* image = o->AddComponent<Image>();
    image->SetColor(c);
    image->SetRaycastTarget(false);
    return image;
}

Text* Label(Scene& scene, RectTransform* parent, const std::string& text, int fontSize, Color c = kInk) {
    auto* rt = Stretched(scene, "Text", parent);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(c);
    label->SetRaycastTarget(false);
    return label;
}

// The words printed on a banner show exactly while the banner's picture does.
class BannerWords : public engine::Component {
public:
    Image* banner = nullptr;
    Text* words = nullptr;
    void LateUpdate() override {
        if (banner && words) words->SetEnabled(banner->enabled());
    }
};

void PrintOn(Image* banner, Text* words) {
    auto* follow = words->gameObject()->AddComponent<BannerWords>();
    follow->banner = banner;
    follow->words = words;
    words->SetEnabled(banner->enabled());
}

Button* MakeButton(Scene& scene, const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 at, Vec2 size,
                   const std::string& text, int fontSize = 56) {
    auto* rt = Box(scene, name, parent, anchor, at, size);
    rt->gameObject()->AddComponent<Image>()->SetColor(kButton);
    auto* button = rt->gameObject()->AddComponent<Button>();
    Label(scene, rt, text, fontSize);
    return button;
}

// A panel fills the canvas and carries the canvas group it shows and hides by.
template <typename T>
T* MakePanel(Scene& scene, const std::string& name, RectTransform* canvas) {
    auto* rt = Stretched(scene, name, canvas);
    auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* panel = rt->gameObject()->AddComponent<T>();
    panel->canvasGroup = group;
    return panel;
}

// The screens still to come get a title and a way out, so a player is never stuck behind them.
Button* PlaceholderScreen(Scene& scene, BaseUIPanel* panel, const std::string& title) {
    auto* rt = panel->gameObject()->GetComponent<RectTransform>();
    auto* card = Box(scene, "Card", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 600.0f});
    Picture(card->gameObject(), kButton.WithAlpha(0.95f));
    auto* titleBox = Box(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -40.0f}, {760.0f, 120.0f});
    Label(scene, titleBox, title, 72);
    auto* close = MakeButton(scene, "CloseButton", card, {0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 140.0f}, "Close");
    engine::WeakRef<BaseUIPanel> target(panel);
    close->onClick.Subscribe([target] {
        if (auto* p = target.get()) p->HidePanel();
    });
    return close;
}

UnlockImageScript* Badge(Scene& scene, const std::string& name, RectTransform* parent, Vec2 at, int type,
                         const std::string& title) {
    auto* rt = Box(scene, name, parent, {0.5f, 0.0f}, at, {240.0f, 240.0f});
    rt->gameObject()->AddComponent<Image>()->SetColor(kButton);
    rt->gameObject()->AddComponent<Button>();
    auto* badge = rt->gameObject()->AddComponent<UnlockImageScript>();
    badge->type = type;
    auto* fillBox = Box(scene, "Fill", rt, {0.5f, 0.5f}, {0.0f, 20.0f}, {180.0f, 180.0f});
    auto* fill = Picture(fillBox->gameObject(), kBanner.WithAlpha(0.6f));
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Radial360);
    fill->SetFillAmount(0.0f);
    badge->unlockFillImage = fill;
    auto* numberBox = Box(scene, "Number", rt, {0.5f, 0.5f}, {0.0f, 20.0f}, {220.0f, 80.0f});
    badge->unlockTxt = Label(scene, numberBox, "", 48);  // drawn once the player's data is there
    auto* titleBox = Box(scene, "Title", rt, {0.5f, 0.0f}, {0.0f, 10.0f}, {220.0f, 60.0f});
    Label(scene, titleBox, title, 36);
    return badge;
}

}  // namespace

void BuildUiSceneParts(Scene& scene, const GameServices& /*services*/) {
    auto* game = scene.FindObjectOfType<GameManager>(true);

    // Built asleep and woken together once every reference is in place.
    auto* runnerObject = scene.CreateObject("TimedUpdateRunner");
    runnerObject->SetActive(false);
    runnerObject->AddComponent<TimedUpdateRunner>();
    auto* eventObject = scene.CreateObject("EventSystem");
    eventObject->SetActive(false);
    eventObject->AddComponent<engine::EventSystem>();

    auto* canvasRect = RectTransform::CreateObject(scene, "Canvas");
    GameObject* canvasObject = canvasRect->gameObject();
    canvasObject->SetActive(false);
    canvasObject->AddComponent<engine::Canvas>();
    auto* ui = canvasObject->AddComponent<UIManager>();
    ui->gameManager = game;

    // Menu.
    auto* menu = MakePanel<MenuPanel>(scene, "MenuPanel", canvasRect);
    auto* menuRect = menu->gameObject()->GetComponent<RectTransform>();
    auto* splash = Stretched(scene, "Background", menuRect);
    Picture(splash->gameObject(), kOverlay);
    menu->backgroundImage = splash->gameObject();
    auto* logo = Box(scene, "Logo", menuRect, {0.5f, 1.0f}, {0.0f, -340.0f}, {800.0f, 260.0f});
    Picture(logo->gameObject(), kBanner);
    Label(scene, logo, "Burl", 160, Color::White());
    menu->logoImage = logo->gameObject();
    auto* premium = Box(scene, "PremiumLabel", menuRect, {0.5f, 1.0f}, {0.0f, -660.0f}, {640.0f, 110.0f});
    Picture(premium->gameObject(), kBanner);
    Label(scene, premium, "Premium level", 64, Color::White());
    premium->gameObject()->SetActive(false);
    menu->premiumLevelLabel = premium->gameObject();
    auto* stars = Box(scene, "Stars", menuRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {1080.0f, 1080.0f});
    // A decoration must not shift the game's seeded random draws: the effect takes its own seed
    // from the shared generator, which is put back as it was.
    const std::mt19937_64 randomState = engine::Random::Generator();
    auto* starEffect = stars->gameObject()->AddComponent<engine::ParticleSystem>();
    engine::Random::Generator() = randomState;
    stars->gameObject()->SetActive(false);
    menu->starsParticleSystem = starEffect;
    menu->startButton = MakeButton(scene, "StartButton", menuRect, {0.5f, 0.0f}, {0.0f, 560.0f}, {520.0f, 180.0f},
                                   "Play", 80);
    menu->startButton->gameObject()->AddComponent<ButtonAnim>();
    menu->colorShopButton = MakeButton(scene, "ColorShopButton", menuRect, {0.0f, 0.0f}, {60.0f, 360.0f},
                                       {300.0f, 140.0f}, "Colours");
    menu->storeButton = MakeButton(scene, "StoreButton", menuRect, {1.0f, 0.0f}, {-60.0f, 360.0f}, {300.0f, 140.0f},
                                   "Store");
    // The shines: the colour shop's is its button's first child.
    for (auto [button, field] : {std::pair{menu->colorShopButton, &menu->colorShopShine},
                                 std::pair{menu->storeButton, &menu->storeShine}}) {
        auto* shine = Box(scene, "Shine", button->gameObject()->GetComponent<RectTransform>(), {0.5f, 0.5f},
                          {0.0f, 0.0f}, {40.0f, 140.0f});
        shine->transform().SetSiblingIndex(0);
        *field = Picture(shine->gameObject(), Color::White().WithAlpha(0.0f));  // seen only while it sweeps
    }
    menu->settingsButton = MakeButton(scene, "SettingsButton", menuRect, {1.0f, 1.0f}, {-40.0f, -40.0f},
                                      {260.0f, 110.0f}, "Settings", 48);
    ui->restartGameButton = MakeButton(scene, "RestartButton", menuRect, {0.0f, 1.0f}, {40.0f, -40.0f},
                                       {260.0f, 110.0f}, "Restart", 48);
    auto* popup = Stretched(scene, "SettingsPopup", menuRect);
    menu->settingsPopup = popup->gameObject()->AddComponent<SettingsPopup>();
    ui->brushUnlockImage = Badge(scene, "BrushBadge", menuRect, {-300.0f, 60.0f}, 0, "Brushes");
    ui->sprayUnlockImage = Badge(scene, "SprayBadge", menuRect, {0.0f, 60.0f}, 1, "Sprays");
    ui->woodUnlockImage = Badge(scene, "WoodBadge", menuRect, {300.0f, 60.0f}, 2, "Woods");
    ui->menuPanel = menu;

    // Stage panels: nothing on them takes a press over the play field.
    auto* scrape = MakePanel<ScrapePanel>(scene, "ScrapePanel", canvasRect);
    auto* scrapeBanner = Box(scene, "PremiumBanner", scrape->gameObject()->GetComponent<RectTransform>(),
                             {0.5f, 1.0f}, {0.0f, -120.0f}, {640.0f, 110.0f});
    scrape->premiumBanner = Picture(scrapeBanner->gameObject(), kBanner);
    scrape->premiumBanner->SetEnabled(false);
    PrintOn(scrape->premiumBanner, Label(scene, scrapeBanner, "Premium", 64, Color::White()));
    ui->scrapePanel = scrape;

    auto* cut = MakePanel<CutPanel>(scene, "CutPanel", canvasRect);
    auto* cutRect = cut->gameObject()->GetComponent<RectTransform>();
    auto* cutBanner = Box(scene, "PremiumBanner", cutRect, {0.5f, 1.0f}, {0.0f, -120.0f}, {640.0f, 110.0f});
    cut->premiumBanner = Picture(cutBanner->gameObject(), kBanner);
    cut->premiumBanner->SetEnabled(false);
    PrintOn(cut->premiumBanner, Label(scene, cutBanner, "Premium", 64, Color::White()));
    // The hold-to-cut button is the one on the table; this one only mirrors whether it may be used,
    // and lets presses through to it.
    auto* press = Box(scene, "PressButton", cutRect, {0.5f, 0.0f}, {0.0f, 120.0f}, {600.0f, 100.0f});
    Picture(press->gameObject(), Color::Clear());
    cut->PressButton = press->gameObject()->AddComponent<Button>();
    cut->PressButton->SetInteractable(false);
    Label(scene, press, "Hold the button to cut", 48, Color::White());
    ui->cutPanel = cut;

    ui->paintPanel = MakePanel<PaintPanel>(scene, "PaintPanel", canvasRect);

    auto* finish = MakePanel<FinishPanel>(scene, "FinishPanel", canvasRect);
    auto* finishRect = finish->gameObject()->GetComponent<RectTransform>();
    auto* congrats = Box(scene, "Congrats", finishRect, {0.5f, 0.5f}, {0.0f, 520.0f}, {900.0f, 200.0f});
    finish->congrats = Picture(congrats->gameObject(), kBanner);
    Label(scene, congrats, "Well done!", 96, Color::White());
    finish->NextButton = MakeButton(scene, "NextButton", finishRect, {0.5f, 0.0f}, {0.0f, 200.0f}, {420.0f, 160.0f},
                                    "Next", 72);
    finish->nextButtonRect = finish->NextButton->gameObject()->GetComponent<RectTransform>();
    ui->finishPanel = finish;

    // Screens that open on top of the stage panels.
    ui->offerPanel = MakePanel<OfferPanel>(scene, "OfferPanel", canvasRect);
    ui->colorShopPanel = MakePanel<ColorShopPanel>(scene, "ColorShopPanel", canvasRect);
    PlaceholderScreen(scene, ui->colorShopPanel, "Colour shop");
    ui->storePanel = MakePanel<StorePanel>(scene, "StorePanel", canvasRect);
    PlaceholderScreen(scene, ui->storePanel, "Store");
    ui->chestRoomPanel = MakePanel<ChestRoomPanel>(scene, "ChestRoomPanel", canvasRect);
    PlaceholderScreen(scene, ui->chestRoomPanel, "Chest room");
    ui->challengePanel = MakePanel<ChallengePanel>(scene, "ChallengePanel", canvasRect);
    // Until the order screen is in, closing it passes on the order and plays the level as usual.
    PlaceholderScreen(scene, ui->challengePanel, "Customer order")->onClick.Subscribe([] {
        if (GameManager* game = GameManager::Instance(); game && game->CurrentGameState() == GameState::Menu)
            game->StartGameplay();
    });
    ui->settingsPanel = MakePanel<SettingsPanel>(scene, "SettingsPanel", canvasRect);
    PlaceholderScreen(scene, ui->settingsPanel, "Settings");

    // The coin counter, with the colour shop's button beside it.
    auto* goldRect = Box(scene, "GoldPanel", canvasRect, {1.0f, 1.0f}, {-40.0f, -180.0f}, {420.0f, 110.0f});
    auto* gold = goldRect->gameObject()->AddComponent<GoldPanel>();
    auto* counter = Stretched(scene, "Counter", goldRect);
    Picture(counter->gameObject(), kButton);
    Label(scene, counter, "Coins", 56);
    ui->shopButton = MakeButton(scene, "ShopButton", counter, {0.0f, 0.5f}, {-130.0f, 0.0f}, {110.0f, 110.0f}, "+", 72);
    gold->counterObject = counter->gameObject();
    counter->gameObject()->SetActive(false);
    ui->goldPanel = gold;

    // The loading overlay covers everything until loading finishes.
    auto* loadingRect = Stretched(scene, "LoadingPanel", canvasRect);
    loadingRect->gameObject()->AddComponent<Image>()->SetColor(kOverlay);  // takes every press while loading
    loadingRect->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* loading = loadingRect->gameObject()->AddComponent<LoadingPanel>();
    auto* loadingTextBox = Box(scene, "LoadingText", loadingRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 140.0f});
    loading->loadingText = Label(scene, loadingTextBox, "Loading", 80, Color::White());
    loading->loadingText->SetAlignment(engine::TextAnchor::MiddleLeft);

    for (GameObject* o : {runnerObject, eventObject, canvasObject}) o->SetActive(true);
}
