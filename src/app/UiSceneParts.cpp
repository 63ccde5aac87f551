#include "app/UiSceneParts.h"
#include "app/ChestSceneParts.h"

#include <algorithm>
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
#include "ui/ShapeLayerItem.h"
#include "economy/ColorPickButton.h"
#include "economy/ColorPickPalette.h"
#include "economy/UIColorItem.h"
#include "economy/UIPaletteItem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "ui/ScrapePanel.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/StorePanel.h"
#include "ui/TimedUpdateRunner.h"
#include "ui/UIManager.h"
#include "ui/UnlockImageScript.h"
#include "app/UiWidgets.h"
#include "game/GamePictures.h"
#include "app/StoreSceneParts.h"
#include "app/GoldSceneParts.h"
#include "app/SettingsSceneParts.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Text;
using engine::Vec2;

namespace {

using uiwidgets::Box;
using uiwidgets::kButton;
using uiwidgets::kInk;
using uiwidgets::Label;
using uiwidgets::MakeButton;
using uiwidgets::Picture;
using uiwidgets::Stretched;

const Color kOverlay{0.24f, 0.15f, 0.08f, 1.0f};    // loading and splash background
const Color kBanner{0.93f, 0.36f, 0.22f, 1.0f};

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

// A panel fills the canvas and carries the canvas group it shows and hides by.
template <typename T>
T* MakePanel(Scene& scene, const std::string& name, RectTransform* canvas) {
    auto* rt = Stretched(scene, name, canvas);
    auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* panel = rt->gameObject()->AddComponent<T>();
    panel->canvasGroup = group;
    return panel;
}

// A menu badge: the silhouette of its kind, faint as a whole and filled in
// colour from the bottom up to the share unlocked, the count beside it and
// the kind's name below.
UnlockImageScript* Badge(Scene& scene, const std::string& name, RectTransform* parent, Vec2 at, int type,
                         const std::string& title) {
    static const char* const kSilhouettes[] = {GamePictures::kBrushSilhouette, GamePictures::kSpraySilhouette,
                                               GamePictures::kWoodSilhouette};
    const char* silhouette = kSilhouettes[std::clamp(type, 0, 2)];
    auto* rt = Box(scene, name, parent, {0.5f, 0.0f}, at, {240.0f, 240.0f});
    rt->gameObject()->AddComponent<Image>()->SetColor(kButton);
    rt->gameObject()->AddComponent<Button>();
    auto* badge = rt->gameObject()->AddComponent<UnlockImageScript>();
    badge->type = type;
    auto* emptyBox = Box(scene, "Outline", rt, {0.5f, 1.0f}, {-40.0f, -14.0f}, {140.0f, 140.0f});
    Picture(emptyBox->gameObject(), kInk.WithAlpha(0.22f), silhouette);
    auto* fillBox = Box(scene, "Fill", rt, {0.5f, 1.0f}, {-40.0f, -14.0f}, {140.0f, 140.0f});
    auto* fill = Picture(fillBox->gameObject(), kBanner, silhouette);
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Vertical);
    fill->SetFillOrigin(static_cast<int>(engine::OriginVertical::Bottom));
    fill->SetFillAmount(0.0f);
    badge->unlockFillImage = fill;
    auto* numberBox = Box(scene, "Number", rt, {1.0f, 1.0f}, {-8.0f, -44.0f}, {100.0f, 70.0f});
    badge->unlockTxt = Label(scene, numberBox, "", 44);  // drawn once the player's data is there
    auto* titleBox = Box(scene, "Title", rt, {0.5f, 0.0f}, {0.0f, 12.0f}, {220.0f, 60.0f});
    Label(scene, titleBox, title, 36);
    return badge;
}

// The paint panel. Its strips' contents are built from templates on every show:
// a palette holder ("Palette"), a separator, a can row ("Cans", the holder's fill
// indicator) and the cans ("Can").
void BuildPaintPanel(Scene& scene, PaintPanel* panel) {
    auto* rt = panel->gameObject()->GetComponent<RectTransform>();

    // Layers still to paint, top of the screen.
    auto* layers = Box(scene, "ShapeLayersPanel", rt, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 220.0f});
    Picture(layers->gameObject(), kButton.WithAlpha(0.6f));
    auto* layerStrip = Box(scene, "ShapeLayerContainer", layers, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 180.0f});
    auto* layerLayout = layerStrip->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layerLayout->SetSpacing(20.0f);
    layerLayout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    panel->shapeLayersPanel = layers;
    panel->shapeLayerContainer = layerStrip;
    panel->shapeLayerItemTemplate = [](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* item = RectTransform::CreateObject(sc, "Layer", parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr);
        item->SetSizeDelta({160.0f, 160.0f});
        auto* layer = item->gameObject()->AddComponent<ShapeLayerItem>();
        layer->layerImage = Picture(item->gameObject(), Color::White());
        return item->gameObject();
    };

    // The pictures of the piece, top right.
    auto* preview = Box(scene, "PreviewImage", rt, {1.0f, 1.0f}, {-30.0f, -250.0f}, {240.0f, 240.0f});
    panel->previewImage = Picture(preview->gameObject(), Color::White());
    auto* orderPreview = Box(scene, "PreviewImageForOrderLevel", rt, {1.0f, 1.0f}, {-30.0f, -250.0f}, {240.0f, 240.0f});
    panel->previewImageForOrderLevel = Picture(orderPreview->gameObject(), Color::White());
    orderPreview->gameObject()->SetActive(false);

    // The palette strip: a horizontal scroll view along the bottom.
    auto* palettePanel = Box(scene, "ColorPalettePanel", rt, {0.5f, 0.0f}, {0.0f, -500.0f}, {1080.0f, 300.0f});
    Picture(palettePanel->gameObject(), kButton.WithAlpha(0.6f));
    auto* view = Stretched(scene, "ScrollView", palettePanel);
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    auto* content = RectTransform::CreateObject(scene, "Content", view);
    content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    content->SetPivot({0.0f, 0.5f});
    content->SetSizeDelta({1080.0f, 0.0f});
    auto* contentLayout = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    contentLayout->SetFitToChildren(true);
    contentLayout->SetSpacing(10.0f);
    contentLayout->SetPadding({20.0f, 20.0f, 20.0f, 20.0f});
    contentLayout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    scroll->SetContent(content);
    panel->colorPalettePanel = palettePanel;
    panel->colorPaletteScrollRect = scroll;
    panel->colorButtonContainer = content->gameObject()->AddComponent<engine::ToggleGroup>();

    auto parentRect = [](engine::Transform* parent) {
        return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    };
    panel->colorPickPaletteTemplate = [parentRect](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* holder = RectTransform::CreateObject(sc, "Palette", parentRect(parent));
        holder->SetPivot({0.0f, 0.5f});
        holder->SetSizeDelta({100.0f, 260.0f});
        auto* layout = holder->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->SetFitToChildren(true);
        layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
        holder->gameObject()->AddComponent<ColorPickPalette>();
        return holder->gameObject();
    };
    panel->paletteSeparatorTemplate = [parentRect](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* separator = RectTransform::CreateObject(sc, "Separator", parentRect(parent));
        separator->SetSizeDelta({12.0f, 220.0f});
        Picture(separator->gameObject(), kInk.WithAlpha(0.5f));
        return separator->gameObject();
    };
    panel->canRowTemplate = [parentRect](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* row = RectTransform::CreateObject(sc, "Cans", parentRect(parent));
        row->SetSizeDelta({100.0f, 260.0f});
        Picture(row->gameObject(), kBanner.WithAlpha(0.5f));  // lit while the palette's refill popup is open
        auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->SetFitToChildren(true);
        layout->SetSpacing(6.0f);
        layout->SetPadding({6.0f, 6.0f, 6.0f, 6.0f});
        layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
        return row->gameObject();
    };
    panel->colorPickButtonTemplate = [parentRect](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* can = RectTransform::CreateObject(sc, "Can", parentRect(parent));
        can->SetSizeDelta({80.0f, 220.0f});
        GameObject* o = can->gameObject();
        o->SetActive(false);  // woken once its references are set
        auto* button = o->AddComponent<ColorPickButton>();
        auto* body = Stretched(sc, "EmptyBody", can);
        button->sprayCanEmptyBody = body->gameObject()->AddComponent<Image>();  // takes the press for the toggle
        auto* dye = Stretched(sc, "ColoredBody", can);
        button->sprayCanColoredBody = Picture(dye->gameObject(), Color::White());
        button->sprayCanColoredBody->SetType(engine::ImageType::Filled);
        button->sprayCanColoredBody->SetFillMethod(engine::FillMethod::Vertical);
        auto* selected = Box(sc, "Selected", can, {0.5f, 0.0f}, {0.0f, -6.0f}, {80.0f, 12.0f});
        Picture(selected->gameObject(), kInk);
        button->selectionIndicator = selected->gameObject();
        auto* empty = Box(sc, "EmptyIcon", can, {0.5f, 0.5f}, {0.0f, 40.0f}, {80.0f, 50.0f});
        Picture(empty->gameObject(), Color::White().WithAlpha(0.9f));
        Label(sc, empty, "Empty", 24);
        button->emptyCanIcon = empty->gameObject();
        button->colorShopButton = MakeButton(sc, "RefillButton", can, {0.5f, 0.0f}, {0.0f, 20.0f}, {80.0f, 70.0f},
                                             "Refill", 24);
        auto* toggle = o->AddComponent<engine::Toggle>();
        button->toggle = toggle;
        o->SetActive(true);
        return o;
    };

    // The refill popup, over the strip.
    auto* popup = Box(scene, "FillPopup", rt, {0.0f, 0.0f}, {0.0f, 330.0f}, {380.0f, 300.0f});
    popup->SetPivot({0.5f, 0.0f});
    Picture(popup->gameObject(), kButton.WithAlpha(0.95f));
    auto* popupTitle = Box(scene, "Title", popup, {0.5f, 1.0f}, {0.0f, -10.0f}, {360.0f, 80.0f});
    Label(scene, popupTitle, "Out of paint", 44);
    panel->fillPopupRefillButton =
        MakeButton(scene, "RefillButton", popup, {0.5f, 0.0f}, {0.0f, 110.0f}, {320.0f, 100.0f}, "Refill", 44);
    auto* cost = Box(scene, "Cost", panel->fillPopupRefillButton->gameObject()->GetComponent<RectTransform>(),
                     {0.5f, 0.0f}, {0.0f, -60.0f}, {320.0f, 60.0f});
    panel->fillPopupCostText = Label(scene, cost, "0", 40);
    panel->fillPopupRewardedButton =
        MakeButton(scene, "RewardedButton", popup, {0.5f, 0.0f}, {0.0f, 60.0f}, {320.0f, 100.0f}, "Watch video", 40);
    uiwidgets::ButtonIcon(scene, panel->fillPopupRewardedButton, GamePictures::kIconVideo);
    popup->gameObject()->SetActive(false);
    panel->fillPopup = popup->gameObject();

    // The marker over the dry spray can in the scene.
    auto* marker = Box(scene, "OverlayRefillIndicator", rt, {0.0f, 0.0f}, {0.0f, 0.0f}, {160.0f, 160.0f});
    marker->SetPivot({0.5f, 0.5f});
    Picture(marker->gameObject(), kBanner.WithAlpha(0.8f));
    Label(scene, marker, "Refill!", 40, Color::White());
    marker->gameObject()->SetActive(false);
    panel->overlayRefillIndicator = marker;

    // The in-game colour shop button (the shine is its first child) and the confirm button.
    auto* shop = MakeButton(scene, "OpenColorShopButton", rt, {0.0f, 0.0f}, {40.0f, 340.0f}, {260.0f, 110.0f},
                            "Colours", 48);
    auto* shine = Box(scene, "Shine", shop->gameObject()->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0.0f, 0.0f},
                      {40.0f, 110.0f});
    shine->transform().SetSiblingIndex(0);
    Picture(shine->gameObject(), Color::White().WithAlpha(0.0f));
    panel->openColorShopButton = shop->gameObject();
    shop->onClick.Subscribe([] {
        if (GameManager* game = GameManager::Instance())
            if (auto* ui = game->gameObject()->scene()->FindObjectOfType<UIManager>(true)) ui->ShowColorShopMenu();
    });
    panel->confirmButton = MakeButton(scene, "ConfirmButton", rt, {1.0f, 0.0f}, {-40.0f, 340.0f}, {300.0f, 120.0f},
                                      "Done", 56);
}

// The colour shop: a card with the title, the unlocked count, the scrolled list
// of palette rows ("Card/List/Content/Palette<i>") and the close button
// ("Card/CloseButton"). A row has the name, the colour pictures, the price with
// the refill button ("RefillButton"), the video button ("VideoButton") and the tick.
void BuildColorShop(Scene& scene, ColorShopPanel* panel) {
    auto* rt = panel->gameObject()->GetComponent<RectTransform>();
    // Between the coin counter and the paint panel's palette strip, which both
    // stay over the shop; opaque, so the paint panel's buttons do not show through.
    auto* card = Box(scene, "Card", rt, {0.5f, 0.5f}, {0.0f, -90.0f}, {1000.0f, 1500.0f});
    Picture(card->gameObject(), kButton);
    auto* title = Box(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -20.0f}, {900.0f, 110.0f});
    Label(scene, title, "Colour shop", 72);
    auto* progress = Box(scene, "Progress", card, {0.5f, 1.0f}, {0.0f, -120.0f}, {900.0f, 70.0f});
    panel->progressText = Label(scene, progress, "0 / 0", 48);

    auto* list = Box(scene, "List", card, {0.5f, 1.0f}, {0.0f, -200.0f}, {940.0f, 1100.0f});
    list->gameObject()->AddComponent<engine::RectMask2D>();  // rows scrolled away cannot be pressed
    auto* scroll = list->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    auto* content = RectTransform::CreateObject(scene, "Content", list);
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 1100.0f});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetFitToChildren(true);
    layout->SetSpacing(16.0f);
    layout->SetChildForceExpandWidth(true);
    scroll->SetContent(content);
    panel->colorPaletteScrollRect = scroll;
    panel->colorPaletteContent = content;

    panel->paletteItemTemplate = [](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* row = RectTransform::CreateObject(sc, "Palette", parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr);
        row->SetPivot({0.5f, 0.5f});
        row->SetSizeDelta({940.0f, 260.0f});
        GameObject* o = row->gameObject();
        o->SetActive(false);  // woken once its references are set
        Picture(o, Color::White().WithAlpha(0.6f));
        auto* item = o->AddComponent<UIPaletteItem>();
        auto* name = Box(sc, "Name", row, {0.0f, 1.0f}, {20.0f, -10.0f}, {500.0f, 60.0f});
        item->paletteName = Label(sc, name, "", 44);
        item->paletteName->SetAlignment(engine::TextAnchor::MiddleLeft);
        auto* colours = Box(sc, "Colors", row, {0.0f, 0.0f}, {20.0f, 20.0f}, {600.0f, 160.0f});
        auto* colourLayout = colours->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        colourLayout->SetSpacing(10.0f);
        colourLayout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
        item->colorsParent = colours;
        item->colorItemTemplate = [](Scene& s2, engine::Transform* p2) -> GameObject* {
            auto* can = RectTransform::CreateObject(s2, "Color", p2 ? p2->gameObject()->GetComponent<RectTransform>() : nullptr);
            can->SetSizeDelta({70.0f, 150.0f});
            auto* picture = can->gameObject()->AddComponent<UIColorItem>();
            auto* body = Stretched(s2, "EmptyBody", can);
            picture->emptyBodyImage = Picture(body->gameObject(), Color::White());
            auto* dye = Stretched(s2, "Body", can);
            picture->bodyColorImage = Picture(dye->gameObject(), Color::White());
            picture->bodyColorImage->SetType(engine::ImageType::Filled);
            picture->bodyColorImage->SetFillMethod(engine::FillMethod::Vertical);
            auto* top = Box(s2, "Top", can, {0.5f, 1.0f}, {0.0f, 20.0f}, {40.0f, 20.0f});
            picture->sprayCanTopImage = Picture(top->gameObject(), Color::White());
            auto* line = Box(s2, "Seperator", can, {0.5f, 1.0f}, {0.0f, -10.0f}, {70.0f, 6.0f});
            picture->sprayCanSeperator = Picture(line->gameObject(), Color::White());
            return can->gameObject();
        };
        item->refillButton = MakeButton(sc, "RefillButton", row, {1.0f, 0.5f}, {-20.0f, 20.0f}, {260.0f, 110.0f},
                                        "Refill", 44);
        auto* cost = Box(sc, "Cost", item->refillButton->gameObject()->GetComponent<RectTransform>(), {0.5f, 0.0f},
                         {0.0f, -60.0f}, {260.0f, 56.0f});
        item->refillCostText = Label(sc, cost, "0", 40);
        item->fillWithVideoButton = MakeButton(sc, "VideoButton", row, {1.0f, 0.5f}, {-20.0f, -60.0f},
                                               {260.0f, 100.0f}, "Watch video", 36);
        uiwidgets::ButtonIcon(sc, item->fillWithVideoButton, GamePictures::kIconVideo);
        auto* tick = Box(sc, "Tick", row, {1.0f, 0.5f}, {-60.0f, 0.0f}, {180.0f, 100.0f});
        Picture(tick->gameObject(), Color{0.3f, 0.7f, 0.3f, 1.0f});
        Label(sc, tick, "Full", 44, Color::White());
        item->tick = tick->gameObject();
        o->SetActive(true);
        return o;
    };
    panel->closeButton = MakeButton(scene, "CloseButton", card, {0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 140.0f}, "Close");
    uiwidgets::ButtonIcon(scene, panel->closeButton, GamePictures::kIconClose);
}

}  // namespace

void BuildUiSceneParts(Scene& scene, const GameServices& /*services*/) {
    auto* game = scene.FindObjectOfType<GameManager>(true);
    GamePictures::RegisterAll();  // drawn when a screen first shows them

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
                                      {300.0f, 110.0f}, "Settings", 44);
    uiwidgets::ButtonIcon(scene, menu->settingsButton, GamePictures::kIconSettings);
    ui->restartGameButton = MakeButton(scene, "RestartButton", menuRect, {0.0f, 1.0f}, {40.0f, -40.0f},
                                       {260.0f, 110.0f}, "Restart", 48);
    auto* popup = Stretched(scene, "SettingsPopup", menuRect);
    menu->settingsPopup = popup->gameObject()->AddComponent<SettingsPopup>();
    BuildSettingsPopup(scene, menu->settingsPopup);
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

    // Paint panel: the palette strip along the bottom, the layers along the top.
    auto* paintPanel = MakePanel<PaintPanel>(scene, "PaintPanel", canvasRect);
    BuildPaintPanel(scene, paintPanel);
    ui->paintPanel = paintPanel;

    auto* finish = MakePanel<FinishPanel>(scene, "FinishPanel", canvasRect);
    auto* finishRect = finish->gameObject()->GetComponent<RectTransform>();
    auto* congrats = Box(scene, "Congrats", finishRect, {0.5f, 0.5f}, {0.0f, 520.0f}, {900.0f, 200.0f});
    finish->congrats = Picture(congrats->gameObject(), kBanner);
    Label(scene, congrats, "Well done!", 96, Color::White());
    finish->NextButton = MakeButton(scene, "NextButton", finishRect, {0.5f, 0.0f}, {0.0f, 200.0f}, {420.0f, 160.0f},
                                    "Next", 72);
    uiwidgets::ButtonIcon(scene, finish->NextButton, GamePictures::kIconNext);
    finish->nextButtonRect = finish->NextButton->gameObject()->GetComponent<RectTransform>();
    ui->finishPanel = finish;

    // Screens that open on top of the stage panels.
    ui->offerPanel = MakePanel<OfferPanel>(scene, "OfferPanel", canvasRect);
    ui->colorShopPanel = MakePanel<ColorShopPanel>(scene, "ColorShopPanel", canvasRect);
    BuildColorShop(scene, ui->colorShopPanel);
    ui->storePanel = MakePanel<StorePanel>(scene, "StorePanel", canvasRect);
    ui->storePanel->gameData = game ? game->gameData : nullptr;
    BuildStorePanel(scene, ui->storePanel);
    ui->chestRoomPanel = MakePanel<ChestRoomPanel>(scene, "ChestRoomPanel", canvasRect);
    BuildChestRoomPanel(scene, ui->chestRoomPanel);
    ui->challengePanel = MakePanel<ChallengePanel>(scene, "ChallengePanel", canvasRect);
    BuildChallengePanel(scene, ui->challengePanel);
    // The ordering customer comes back as the first client on the offer screen.
    engine::WeakRef<OfferPanel> offerScreen(ui->offerPanel);
    ui->challengePanel->OnChallengeAnswered.Subscribe([offerScreen](bool accepted) {
        if (auto* offers = offerScreen.get(); offers && accepted) offers->orderClientImage = ChallengePanel::orderClientImage;
    });
    ui->settingsPanel = MakePanel<SettingsPanel>(scene, "SettingsPanel", canvasRect);
    BuildSettingsPanel(scene, ui->settingsPanel);

    // The coin counter, with the colour shop's button beside it.
    ui->goldPanel = BuildGoldPanel(scene, canvasRect, &ui->shopButton);
    ConnectGoldPanel(*ui->goldPanel, *ui);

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
