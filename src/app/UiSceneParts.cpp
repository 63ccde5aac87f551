#include "app/UiSceneParts.h"

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "app/ChestSceneParts.h"
#include "app/GoldSceneParts.h"
#include "app/HudSceneParts.h"
#include "app/PaintSceneParts.h"
#include "app/SettingsSceneParts.h"
#include "app/StoreSceneParts.h"
#include "app/UiWidgets.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GamePictures.h"
#include "game/UiIcons.h"
#include "game/LevelData.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageShape.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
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
using uiwidgets::Box;
using uiwidgets::kAccent;
using uiwidgets::kButton;
using uiwidgets::kInk;
using uiwidgets::kOverlay;
const Color kGlowSoft = uiwidgets::kGlow.WithAlpha(0.45f);
using uiwidgets::Label;
using uiwidgets::MakeButton;
using uiwidgets::Picture;
using uiwidgets::Place;
using uiwidgets::RectOf;
using uiwidgets::Stretched;

using namespace uiwidgets::anchors;

namespace {


// The colour shop's title, and the one it has when it opens by itself before painting.
constexpr const char* kShopTitle = "Colour shop";
constexpr const char* kShopBeforePaintingTitle = "Colours for this piece";

// Popups over the whole canvas sort above it.
constexpr int kPopupSortingOrder = 10;

// Where everything of the menu sits.
struct MenuLayout {
    static constexpr Place logo{kTop, {0.0f, -340.0f}, {800.0f, 260.0f}};
    static constexpr int logoFontSize = 160;
    static constexpr float logoOutline = 7.0f;              // the lettering's dark edge
    static constexpr Vec2 logoShadow{8.0f, -12.0f};         // and its shadow on the sign
    // The piece to come, on a shelf in the middle of the first menu.
    static constexpr Place stand{kMiddle, {0.0f, 60.0f}, {700.0f, 480.0f}};
    static constexpr Place standGlow{kMiddle, {0.0f, 40.0f}, {440.0f, 440.0f}};
    static constexpr Place standPiece{kBottom, {0.0f, 60.0f}, {300.0f, 300.0f}};
    static constexpr Place shelf{kBottom, {0.0f, 0.0f}, {560.0f, 70.0f}};
    static constexpr Place premium{kTop, {0.0f, -660.0f}, {640.0f, 110.0f}};
    static constexpr int premiumFontSize = 64;
    static constexpr Place stars{kMiddle, {0.0f, 0.0f}, {1080.0f, 1080.0f}};
    static constexpr Place start{kBottom, {0.0f, 560.0f}, {520.0f, 180.0f}};
    static constexpr int startFontSize = 80;
    static constexpr Place colorShop{kLeftBottom, {60.0f, 360.0f}, {300.0f, 140.0f}};
    static constexpr Place store{kRightBottom, {-60.0f, 360.0f}, {300.0f, 140.0f}};
    // The shine is a soft bar kept inside the button's rounded face as it sweeps.
    static constexpr Place shine{kMiddle, {0.0f, 0.0f}, {40.0f, 96.0f}};
    static constexpr Place settings{kRightTop, {-40.0f, -40.0f}, {300.0f, 110.0f}};
    static constexpr int settingsFontSize = 44;
    static constexpr Place restart{kLeftTop, {40.0f, -40.0f}, {260.0f, 110.0f}};
    static constexpr int restartFontSize = 48;
    // Steps of 300 between badges 240 wide leave gaps of 60: about the middle, the brush badge
    // spans -420 to -180 and the spray badge -120 to 120.
    static constexpr Vec2 brushBadge{-300.0f, 60.0f}, sprayBadge{0.0f, 60.0f}, woodBadge{300.0f, 60.0f};
};

// A menu badge: anchored at the bottom middle of the menu, the silhouette near its top.
struct BadgeLayout {
    static constexpr Vec2 size{240.0f, 240.0f};
    // Shifted 40 left to make room for the number: its right edge lies 30 past the badge's middle
    // (-40 + 70), which leaves 90 of the 240 units free beside it.
    static constexpr Place silhouette{kTop, {-40.0f, -14.0f}, {140.0f, 140.0f}};
    static constexpr float outlineAlpha = 0.22f;
    static constexpr Place number{kRightTop, {-8.0f, -44.0f}, {100.0f, 70.0f}};
    static constexpr int numberFontSize = 44;
    static constexpr Place title{kBottom, {0.0f, 12.0f}, {220.0f, 60.0f}};
    static constexpr int titleFontSize = 36;
};

// The stage panels, the finish banner and the loading overlay.
struct StagePanelsLayout {
    // Same box size and font size as the premium label in MenuLayout, but held separately: a
    // change to one does not reach the other.
    static constexpr Place premiumBanner{kTop, {0.0f, -120.0f}, {640.0f, 110.0f}};
    static constexpr int premiumFontSize = 64;
    static constexpr Place pressButton{kBottom, {0.0f, 120.0f}, {600.0f, 100.0f}};
    static constexpr int pressFontSize = 48;
    static constexpr Place congrats{kMiddle, {0.0f, 520.0f}, {900.0f, 200.0f}};
    static constexpr int congratsFontSize = 96;
    static constexpr Place next{kBottom, {0.0f, 200.0f}, {420.0f, 160.0f}};
    static constexpr int nextFontSize = 72;
    static constexpr Place loadingText{kMiddle, {0.0f, 0.0f}, {700.0f, 140.0f}};
    static constexpr int loadingFontSize = 80;
};

// The words printed on a banner show exactly while the banner's picture does.
class BannerWords : public engine::Component {
public:
    Image* banner = nullptr;
    Text* words = nullptr;
    // Runs after the frame's Update calls, so a banner switched there takes its words along in the
    // same frame. It switches the Text component, not the object: this component sits on that
    // object and would stop running if the object were made inactive.
    void LateUpdate() override {
        if (banner && words) words->SetEnabled(banner->enabled());
    }
};

// Copies the banner's state at once as well as following it later, so the words are already right
// before the first LateUpdate.
void PrintOn(Image* banner, Text* words) {
    auto* follow = words->gameObject()->AddComponent<BannerWords>();
    follow->banner = banner;
    follow->words = words;
    words->SetEnabled(banner->enabled());
}

// Whether a panel keeps what it anchors to the screen's edges clear of the safe-area insets
// (the menu's and the stages' top and bottom rows); centred cards need not.
enum class Edges { Free, Safe };

// A panel fills the canvas and carries the canvas group it shows and hides by.
template <typename T>
T* MakePanel(Scene& scene, const std::string& name, RectTransform* canvas, Edges edges = Edges::Free) {
    auto* rt = Stretched(scene, name, canvas);
    if (edges == Edges::Safe) engine::SafeArea::Add(rt->gameObject(), engine::SafeArea::Mode::Inside);
    auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* panel = rt->gameObject()->AddComponent<T>();
    panel->canvasGroup = group;
    return panel;
}

// A popup's backdrop: over the whole screen, under the popup's card, dimming
// what lies below and taking every touch off it while the popup shows.
// It is the panel's own picture (the panel fills the canvas), so it shows and
// hides, and takes or lets go of touches, exactly with the panel.
void Backdrop(RectTransform* panel) { panel->gameObject()->AddComponent<Image>()->SetColor(uiwidgets::kDim); }

// A banner with white words across it.
RectTransform* Banner(Scene& scene, const std::string& name, RectTransform* parent, const Place& place,
                      const std::string& words, int fontSize, Image** picture = nullptr) {
    // The optional picture argument hands back the Image for callers that switch or animate the
    // picture itself; the returned rect serves those that need the whole object, words included.
    auto* rt = Box(scene, name, parent, place);
    Image* image = Picture(rt->gameObject(), kAccent);
    if (picture) *picture = image;
    Label(scene, rt, words, fontSize, Color::White());
    return rt;
}

// The premium banner of a stage panel: hidden until the level is premium, its words with it.
Image* PremiumBanner(Scene& scene, RectTransform* panel) {
    using L = StagePanelsLayout;
    auto* rt = Box(scene, "PremiumBanner", panel, L::premiumBanner);
    Image* banner = uiwidgets::Card(rt->gameObject(), kAccent);
    banner->SetEnabled(false);
    PrintOn(banner, Label(scene, rt, "Premium", L::premiumFontSize, Color::White()));
    return banner;
}

// A menu badge: the silhouette of its kind, faint as a whole and filled in
// colour from the bottom up to the share unlocked, the count beside it and
// the kind's name below.
UnlockImageScript* Badge(Scene& scene, const std::string& name, RectTransform* parent, Vec2 at, int type,
                         const std::string& title) {
    using L = BadgeLayout;
    static const char* const kSilhouettes[] = {GamePictures::kBrushSilhouette, GamePictures::kSpraySilhouette,
                                               GamePictures::kWoodSilhouette};
    const char* silhouette = kSilhouettes[std::clamp(type, 0, 2)];
    auto* rt = Box(scene, name, parent, kBottom, at, L::size);
    rt->gameObject()->AddComponent<Image>()->SetColor(kButton);
    rt->gameObject()->AddComponent<Button>();
    uiwidgets::Shaped(rt->gameObject(), engine::UiShape::Button);
    auto* badge = rt->gameObject()->AddComponent<UnlockImageScript>();
    badge->type = type;
    auto* emptyBox = Box(scene, "Outline", rt, L::silhouette);
    Picture(emptyBox->gameObject(), kInk.WithAlpha(L::outlineAlpha), silhouette);
    auto* fillBox = Box(scene, "Fill", rt, L::silhouette);
    auto* fill = Picture(fillBox->gameObject(), kAccent, silhouette);
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Vertical);
    fill->SetFillOrigin(static_cast<int>(engine::OriginVertical::Bottom));
    fill->SetFillAmount(0.0f);
    badge->unlockFillImage = fill;
    auto* numberBox = Box(scene, "Number", rt, L::number);
    badge->unlockTxt = Label(scene, numberBox, "", L::numberFontSize);  // drawn once the player's data is there
    auto* titleBox = Box(scene, "Title", rt, L::title);
    Label(scene, titleBox, title, L::titleFontSize);
    return badge;
}

// The picture of the piece the next level makes, on the menu's shelf. The
// level is looked up again only when what decides it changes (the save can
// load under the first menu, a level ends), and the look-up leaves no trace:
// it sets the level manager's random-level flag and, once the authored order
// has run out, draws from the seeded generator, so both are put back.
class NextPieceOnShelf : public engine::Component {
public:
    GameManager* game = nullptr;
    Image* picture = nullptr;
    void LateUpdate() override {
        LevelManager* levels = game ? game->levelManager : nullptr;
        const GameData* data = levels ? levels->gameData() : nullptr;
        if (!picture || !levels) return;
        const Key key{data ? data->CurrentLevel : 0, data ? data->PlayedPremiumLevelCount : 0,
                      levels->arrangedLevelDatas.size()};
        if (looked_ && key == key_) return;
        looked_ = true;
        key_ = key;
        const bool wasRandom = levels->IsRandomLevel;
        const std::mt19937_64 randomState = engine::Random::Generator();
        const LevelData* level = levels->CalculateCurrentLevelData(true);
        engine::Random::Generator() = randomState;
        levels->IsRandomLevel = wasRandom;
        picture->SetEnabled(level && !level->orderImg.empty());
        if (level && picture->sprite() != level->orderImg) picture->SetSprite(level->orderImg);
    }

private:
    using Key = std::tuple<int, int, std::size_t>;
    Key key_{};
    bool looked_ = false;
};

// The game's name on a wooden sign: light lettering with a dark edge and a shadow.
RectTransform* Logo(Scene& scene, RectTransform* parent) {
    using L = MenuLayout;
    auto* rt = Box(scene, "Logo", parent, L::logo);
    Picture(rt->gameObject(), uiwidgets::kSign);
    uiwidgets::Shaped(rt->gameObject(), engine::UiShape::Sign);
    auto words = [&](const char* name, Vec2 at, Color colour) {
        auto* box = Stretched(scene, name, rt);
        box->SetAnchoredPosition(at);
        Label(scene, box, "Burl", L::logoFontSize, colour);
    };
    words("Shadow", L::logoShadow, uiwidgets::kShadow);
    const float o = L::logoOutline;
    for (Vec2 at : {Vec2{-o, 0.0f}, Vec2{o, 0.0f}, Vec2{0.0f, -o}, Vec2{0.0f, o}, Vec2{-o, -o} * 0.7f,
                    Vec2{o, -o} * 0.7f, Vec2{-o, o} * 0.7f, Vec2{o, o} * 0.7f})
        words("Edge", at, kInk);
    words("Letters", {0.0f, 0.0f}, uiwidgets::kLogoLetters);
    return rt;
}

// The menu's premium badge: a gold pill with a twinkle at each end, words in ink. It only tells
// what the next level is, so it is drawn unlike the buttons and takes no press.
RectTransform* PremiumBadge(Scene& scene, RectTransform* menuRect) {
    using L = MenuLayout;
    auto* rt = Box(scene, "PremiumLabel", menuRect, L::premium);
    Picture(rt->gameObject(), uiwidgets::kKey);
    uiwidgets::Shaped(rt->gameObject(), engine::UiShape::Pill);
    const float side = L::premium.size.y * 0.55f, inset = L::premium.size.y * 0.3f;
    Picture(Box(scene, "SparkleLeft", rt, kLeft, {inset, 0.0f}, {side, side})->gameObject(), Color::White(),
            GamePictures::kSparkle);
    Picture(Box(scene, "SparkleRight", rt, kRight, {-inset, 0.0f}, {side, side})->gameObject(), Color::White(),
            GamePictures::kSparkle);
    Label(scene, rt, "Premium level", L::premiumFontSize, kInk);
    return rt;
}

// The menu's splash: the workshop wall with the piece to come on its shelf,
// the logo, the premium label and the star effect.
void BuildMenuSplash(Scene& scene, MenuPanel* menu, RectTransform* menuRect, GameManager* game) {
    using L = MenuLayout;
    auto* splash = Stretched(scene, "Background", menuRect);
    engine::SafeArea::Add(splash->gameObject(), engine::SafeArea::Mode::FullBleed);
    Picture(splash->gameObject(), kOverlay);
    uiwidgets::WallOn(scene, splash, kOverlay);
    auto* stand = Box(scene, "Stand", splash, L::stand);
    auto* glow = Box(scene, "Glow", stand, L::standGlow);
    Picture(glow->gameObject(), kGlowSoft, GamePictures::kSunburst);
    auto* piece = Box(scene, "Piece", stand, L::standPiece);
    auto* shown = piece->gameObject()->AddComponent<NextPieceOnShelf>();
    shown->game = game;
    shown->picture = Picture(piece->gameObject(), uiwidgets::kLamplight);  // warmed by the workshop's lamp
    shown->picture->SetPreserveAspect(true);
    auto* shelf = Box(scene, "Shelf", stand, L::shelf);
    Picture(shelf->gameObject(), uiwidgets::kSign);
    uiwidgets::Shaped(shelf->gameObject(), engine::UiShape::Sign);
    menu->backgroundImage = splash->gameObject();
    menu->logoImage = Logo(scene, menuRect)->gameObject();
    auto* premium = PremiumBadge(scene, menuRect);
    premium->gameObject()->SetActive(false);
    menu->premiumLevelLabel = premium->gameObject();
    auto* stars = Box(scene, "Stars", menuRect, L::stars);
    // A decoration must not shift the game's seeded random draws: the effect takes its own seed
    // from the shared generator, which is put back as it was.
    const std::mt19937_64 randomState = engine::Random::Generator();
    auto* starEffect = stars->gameObject()->AddComponent<engine::ParticleSystem>();
    engine::Random::Generator() = randomState;
    stars->gameObject()->SetActive(false);
    menu->starsParticleSystem = starEffect;
}

// The menu's buttons, the settings popup on it and the three badges.
void BuildMenuButtons(Scene& scene, MenuPanel* menu, RectTransform* menuRect, UIManager* ui) {
    using L = MenuLayout;
    menu->startButton = MakeButton(scene, "StartButton", menuRect, L::start, "Play", L::startFontSize);
    menu->startButton->gameObject()->AddComponent<ButtonAnim>();
    uiwidgets::ButtonIcon(scene, menu->startButton, UiIcons::kPlay);
    menu->colorShopButton = MakeButton(scene, "ColorShopButton", menuRect, L::colorShop, "Colours");
    uiwidgets::ButtonIcon(scene, menu->colorShopButton, UiIcons::kColours);
    menu->storeButton = MakeButton(scene, "StoreButton", menuRect, L::store, "Store");
    uiwidgets::ButtonIcon(scene, menu->storeButton, UiIcons::kStore);
    // The shines: the colour shop's is its button's first child.
    for (auto [button, field] : {std::pair{menu->colorShopButton, &menu->colorShopShine},
                                 std::pair{menu->storeButton, &menu->storeShine}}) {
        auto* shine = Box(scene, "Shine", RectOf(button), L::shine);
        shine->transform().SetSiblingIndex(0);
        *field = Picture(shine->gameObject(), Color::White().WithAlpha(0.0f));  // seen only while it sweeps
        uiwidgets::Rounded(shine->gameObject(), L::shine.size.x * 0.5f);
    }
    menu->settingsButton =
        MakeButton(scene, "SettingsButton", menuRect, L::settings, "Settings", L::settingsFontSize);
    uiwidgets::ButtonIcon(scene, menu->settingsButton, GamePictures::kIconSettings);
    ui->restartGameButton = MakeButton(scene, "RestartButton", menuRect, L::restart, "Skip level", L::restartFontSize);
    ui->brushUnlockImage = Badge(scene, "BrushBadge", menuRect, L::brushBadge, 0, "Brushes");
    ui->sprayUnlockImage = Badge(scene, "SprayBadge", menuRect, L::sprayBadge, 1, "Sprays");
    ui->woodUnlockImage = Badge(scene, "WoodBadge", menuRect, L::woodBadge, 2, "Woods");
    // The settings popup draws, and takes touches, over everything else of the
    // canvas, the coin counter included: a canvas of its own sorted above it.
    auto* popup = Stretched(scene, "SettingsPopup", menuRect);
    engine::SafeArea::Add(popup->gameObject(), engine::SafeArea::Mode::FullBleed);  // its backdrop covers all
    auto* popupCanvas = popup->gameObject()->AddComponent<engine::Canvas>();
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(kPopupSortingOrder);
    menu->settingsPopup = popup->gameObject()->AddComponent<SettingsPopup>();
    BuildSettingsPopup(scene, menu->settingsPopup);
}

void BuildMenu(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    auto* menu = MakePanel<MenuPanel>(scene, "MenuPanel", canvas, Edges::Safe);
    auto* menuRect = RectOf(menu);
    BuildMenuSplash(scene, menu, menuRect, game);
    BuildMenuButtons(scene, menu, menuRect, ui);
    ui->menuPanel = menu;
    menu->gameManager = game;
    GameData* data = game ? game->gameData : nullptr;
    for (auto* badge : {ui->brushUnlockImage, ui->sprayUnlockImage, ui->woodUnlockImage}) badge->gameData = data;
}

// Stage panels: nothing on them takes a press over the play field.
void BuildScrapePanel(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    auto* scrape = MakePanel<ScrapePanel>(scene, "ScrapePanel", canvas, Edges::Safe);
    scrape->premiumBanner = PremiumBanner(scene, RectOf(scrape));
    ui->scrapePanel = scrape;
    scrape->gameManager = game;
}

void BuildCutPanel(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    using L = StagePanelsLayout;
    auto* cut = MakePanel<CutPanel>(scene, "CutPanel", canvas, Edges::Safe);
    auto* cutRect = RectOf(cut);
    cut->premiumBanner = PremiumBanner(scene, cutRect);
    // The hold-to-cut button is the one on the table; this one only mirrors whether it may be used,
    // and lets presses through to it.
    auto* press = Box(scene, "PressButton", cutRect, L::pressButton);
    Picture(press->gameObject(), Color::Clear());
    cut->PressButton = press->gameObject()->AddComponent<Button>();
    cut->PressButton->SetInteractable(false);
    Label(scene, press, "Hold the button to cut", L::pressFontSize, Color::White());
    ui->cutPanel = cut;
    cut->gameManager = game;
}

// Paint panel: the palette strip along the bottom, the layers along the top.
void BuildPaintStagePanel(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    auto* paint = MakePanel<PaintPanel>(scene, "PaintPanel", canvas, Edges::Safe);
    BuildPaintPanel(scene, paint, ui);
    ui->paintPanel = paint;
    paint->gameManager = game;
}

void BuildFinishPanel(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    using L = StagePanelsLayout;
    auto* finish = MakePanel<FinishPanel>(scene, "FinishPanel", canvas, Edges::Safe);
    auto* finishRect = RectOf(finish);
    Banner(scene, "Congrats", finishRect, L::congrats, "Well done!", L::congratsFontSize, &finish->congrats);
    uiwidgets::Shaped(finish->congrats->gameObject(), engine::UiShape::Card);
    finish->NextButton = MakeButton(scene, "NextButton", finishRect, L::next, "Next", L::nextFontSize);
    uiwidgets::ButtonIcon(scene, finish->NextButton, GamePictures::kIconNext);
    finish->nextButtonRect = RectOf(finish->NextButton);
    ui->finishPanel = finish;
    finish->gameManager = game;
}

// Screens that open on top of the stage panels.
void BuildOverlayScreens(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    ui->offerPanel = MakePanel<OfferPanel>(scene, "OfferPanel", canvas);
    ui->colorShopPanel = MakePanel<ColorShopPanel>(scene, "ColorShopPanel", canvas);
    Backdrop(RectOf(ui->colorShopPanel));
    BuildColorShop(scene, ui->colorShopPanel);
    ui->colorShopPanel->gameData = game ? game->gameData : nullptr;
    ui->colorShopPanel->paintManager = game ? game->paintManager : nullptr;
    ui->storePanel = MakePanel<StorePanel>(scene, "StorePanel", canvas);
    ui->storePanel->gameData = game ? game->gameData : nullptr;
    Backdrop(RectOf(ui->storePanel));
    BuildStorePanel(scene, ui->storePanel);
    ui->chestRoomPanel = MakePanel<ChestRoomPanel>(scene, "ChestRoomPanel", canvas, Edges::Safe);
    ui->chestRoomPanel->gameData = game ? game->gameData : nullptr;
    ui->chestRoomPanel->levelManager = game ? game->levelManager : nullptr;
    BuildChestRoomPanel(scene, ui->chestRoomPanel);
    ui->challengePanel = MakePanel<ChallengePanel>(scene, "ChallengePanel", canvas);
    BuildChallengePanel(scene, ui->challengePanel);
    ui->challengePanel->gameManager = game;
    // The ordering customer comes back as the first client on the offer screen.
    engine::WeakRef<OfferPanel> offerScreen(ui->offerPanel);
    ui->challengePanel->OnChallengeAnswered.Subscribe([offerScreen](bool accepted) {
        if (auto* offers = offerScreen.get(); offers && accepted)
            offers->orderClientImage = ChallengePanel::orderClientImage;
    });
    ui->settingsPanel = MakePanel<SettingsPanel>(scene, "SettingsPanel", canvas);
    BuildSettingsPanel(scene, ui->settingsPanel);
    // The shops and the chest room fade in and out over what they open on.
    for (BaseUIPanel* panel : std::initializer_list<BaseUIPanel*>{ui->colorShopPanel, ui->storePanel,
                                                                   ui->chestRoomPanel, ui->settingsPanel})
        uiwidgets::FadeWithPanel(panel);
}

// The colour shop that opens by itself before painting says why it is there:
// its title offers a refill for the piece instead of naming the shop.
void TitleTheShopBeforePainting(UIManager* ui) {
    if (!ui || !ui->paintPanel || !ui->colorShopPanel) return;
    engine::GameObject* title = nullptr;
    if (auto* card = ui->colorShopPanel->transform().Find("Card")) {
        if (auto* t = card->Find("Title")) title = t->gameObject();
    }
    Text* words = title ? title->GetComponentInChildren<Text>(true) : nullptr;
    if (!words) return;
    words->SetResizeTextMaxSize(words->fontSize());  // the longer title shrinks to its box if it must
    engine::WeakRef<Text> label(words);
    engine::WeakRef<PaintPanel> paint(ui->paintPanel);
    ui->paintPanel->OnColorShopRequested.Subscribe([label, paint](int palette) {
        PaintPanel* p = paint.get();
        if (Text* t = label.get(); t && p && palette < 0 && p->forceOpenColorMarket) t->SetText(kShopBeforePaintingTitle);
    });
    ui->colorShopPanel->OnPanelHidden.Subscribe([label] {
        if (Text* t = label.get()) t->SetText(kShopTitle);
    });
}

// The coin counter, with the colour shop's button beside it.
void BuildCoinCounter(Scene& scene, RectTransform* canvas, UIManager* ui, GameManager* game) {
    // BuildGoldPanel receives the address of ui->shopButton along with the canvas, so it has to
    // run before ConnectGoldPanel, which works on the finished counter and the UIManager.
    ui->goldPanel = BuildGoldPanel(scene, canvas, &ui->shopButton);
    ConnectGoldPanel(*ui->goldPanel, *ui);
    ui->goldPanel->gameData = game ? game->gameData : nullptr;
    ui->goldPanel->gameManager = game;
}

// The loading overlay covers everything until loading finishes.
void BuildLoadingPanel(Scene& scene, RectTransform* canvas) {
    using L = StagePanelsLayout;
    auto* loadingRect = Stretched(scene, "LoadingPanel", canvas);
    loadingRect->gameObject()->AddComponent<Image>()->SetColor(kOverlay);  // takes every press while loading
    uiwidgets::WallOn(scene, loadingRect, kOverlay);  // the same wall the first menu shows
    loadingRect->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* loading = loadingRect->gameObject()->AddComponent<LoadingPanel>();
    auto* loadingTextBox = Box(scene, "LoadingText", loadingRect, L::loadingText);
    loading->loadingText = Label(scene, loadingTextBox, "Loading", L::loadingFontSize, Color::White());
    loading->loadingText->SetAlignment(engine::TextAnchor::MiddleLeft);
}

// Makes the object inactive before the caller adds anything, so the components added later do not
// start up until the final wake-up.
GameObject* AsleepWith(Scene& scene, const char* name) {
    auto* o = scene.CreateObject(name);
    o->SetActive(false);
    return o;
}

}  // namespace

void BuildUiSceneParts(Scene& scene) {
    auto* game = scene.FindObjectOfType<GameManager>(true);
    GamePictures::RegisterAll();  // drawn when a screen first shows them
    UiIcons::RegisterAll();

    // Built asleep and woken together once every reference is in place.
    auto* runnerObject = AsleepWith(scene, "TimedUpdateRunner");
    runnerObject->AddComponent<TimedUpdateRunner>();
    auto* eventObject = AsleepWith(scene, "EventSystem");
    eventObject->AddComponent<engine::EventSystem>();

    auto* canvasRect = RectTransform::CreateObject(scene, "Canvas");
    GameObject* canvasObject = canvasRect->gameObject();
    canvasObject->SetActive(false);
    // Every portrait shape from a 3:4 tablet to a 9:21 phone holds the whole
    // 1080 x 1920 layout; the spare room goes between the edges and the middle.
    canvasObject->AddComponent<engine::Canvas>()->SetExpand(true);
    auto* ui = canvasObject->AddComponent<UIManager>();
    ui->gameManager = game;

    BuildMenu(scene, canvasRect, ui, game);
    BuildScrapePanel(scene, canvasRect, ui, game);
    BuildCutPanel(scene, canvasRect, ui, game);
    BuildPaintStagePanel(scene, canvasRect, ui, game);
    BuildFinishPanel(scene, canvasRect, ui, game);
    BuildHudSceneParts(scene, canvasRect, ui, game);
    BuildOverlayScreens(scene, canvasRect, ui, game);
    TitleTheShopBeforePainting(ui);
    BuildCoinCounter(scene, canvasRect, ui, game);
    BuildLoadingPanel(scene, canvasRect);

    for (GameObject* o : {runnerObject, eventObject, canvasObject}) o->SetActive(true);
}
