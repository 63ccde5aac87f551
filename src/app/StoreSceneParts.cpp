#include "app/StoreSceneParts.h"

#include <string>

#include "app/UiWidgets.h"
#include "economy/OfferPanel.h"
#include "economy/StoreItem.h"
#include "economy/StorePageItem.h"
#include "economy/StoreScrollItem.h"
#include "economy/StoreTabItem.h"
#include "game/GamePictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageShape.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "ui/StorePanel.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Vec2;
using uiwidgets::Box;
using uiwidgets::kButton;
using uiwidgets::kInk;
using uiwidgets::Label;
using uiwidgets::MakeButton;
using uiwidgets::Picture;
using uiwidgets::Place;
using uiwidgets::RectOf;
using uiwidgets::Stretched;

using namespace uiwidgets::anchors;

namespace {


// Where everything of the store sits.
struct StoreLayout {
    // The card's top stays below the coin counter (310 from the top of a 1920-high canvas).
    static constexpr Place card{kMiddle, {0.0f, -130.0f}, {1000.0f, 1560.0f}};
    static constexpr Place title{kTop, {0.0f, -24.0f}, {900.0f, 100.0f}};
    static constexpr int titleFontSize = 72;
    static constexpr Place tabs{kTop, {0.0f, -134.0f}, {920.0f, 110.0f}};
    static constexpr Vec2 tab{290.0f, 110.0f};
    static constexpr float woodTabX = -305.0f, sprayTabX = 0.0f, brushTabX = 305.0f;
    static constexpr int tabFontSize = 48;
    // A store is a pager of pages; the catalogues are sized for three items a page.
    static constexpr float storeWidth = 920.0f, storeHeight = 820.0f, paginationHeight = 60.0f;
    static constexpr Vec2 storesAt{0.0f, -260.0f};  // from the card's top middle
    static constexpr int itemsPerPage = 3;
    static constexpr float paginationDotSpacing = 40.0f;
    static constexpr Place pagination{kBottom, {0.0f, 10.0f}, {0.0f, 40.0f}};
    static constexpr Vec2 dot{24.0f, 24.0f};
    static constexpr float pageSpacing = 30.0f;
    static constexpr Vec2 item{820.0f, 250.0f};
    static constexpr float itemAlpha = 0.8f;
    static constexpr Place itemPicture{kMiddle, {0.0f, 0.0f}, {220.0f, 220.0f}};
    static constexpr int questionFontSize = 110;
    static constexpr Place padlock{kRightBottom, {18.0f, -14.0f}, {84.0f, 84.0f}};
    static constexpr Place pick{kRightTop, {-20.0f, -20.0f}, {80.0f, 80.0f}};
    static constexpr float searchAlpha = 0.8f;
    // Below the pager.
    // Below the pagination dots (which end 430 above the card's bottom): the premium badge,
    // then the caption of a locked page where the two offers would be (never both).
    static constexpr Place premiumBadge{kBottom, {0.0f, 330.0f}, {360.0f, 80.0f}};
    static constexpr int premiumFontSize = 48;
    static constexpr Place caption{kBottom, {0.0f, 200.0f}, {900.0f, 110.0f}};
    static constexpr int captionFontSize = 52;
    static constexpr Place unlock{kBottom, {-230.0f, 190.0f}, {420.0f, 130.0f}};
    static constexpr Place freeCoins{kBottom, {230.0f, 190.0f}, {420.0f, 130.0f}};
    static constexpr int offerFontSize = 56;
    static constexpr Place close{kBottom, {0.0f, 30.0f}, {360.0f, 130.0f}};
};
using L = StoreLayout;

// The question mark and padlock of a locked tile show exactly while the
// tile's own picture does (the item hides or shows only that picture).
class LockedMarks : public engine::Component {
public:
    // These are set by MakeStoreItem while the item is asleep. Without a tile the component does
    // nothing, and either mark may be left out.
    Image* tile = nullptr;
    engine::Text* question = nullptr;
    Image* padlock = nullptr;
    // The flag is copied on every call, so code that hides or shows the tile needs no knowledge of
    // the marks. Disabling an image hides only that image and not its children, which is why the
    // marks have to be switched separately.
    void LateUpdate() override {
        if (!tile) return;
        const bool locked = tile->enabled();
        if (question) question->SetEnabled(locked);
        if (padlock) padlock->SetEnabled(locked);
    }
};

// A tab: sunk into the card while another is chosen, raised in the accent
// colour while it is the chosen one (its toggle's graphic is the raised face).
engine::Toggle* Tab(Scene& scene, RectTransform* tabs, const std::string& name, float x, const std::string& title) {
    // The tab's holder is the object moved to the front when the tab is chosen.
    auto* holder = Box(scene, name, tabs, kMiddle, {x, 0.0f}, L::tab);
    auto* rt = Stretched(scene, "Toggle", holder);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(Color::Clear());  // takes the press; the pictures below show the tab
    auto* toggle = rt->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(image);
    toggle->SetGraphic(uiwidgets::MakeTabFace(scene, rt));
    auto* tab = rt->gameObject()->AddComponent<StoreTabItem>();
    tab->toggle = toggle;
    tab->image = image;
    tab->highlightedSprite = name + "On";
    tab->disabledSprite = name + "Off";
    Label(scene, rt, title, L::tabFontSize);
    return toggle;
}

// One store: a pager of pages over its pagination dots.
GameObject* MakeStoreScroll(Scene& scene, engine::Transform* parent) {
    auto* store = Stretched(scene, "Store", RectOf(parent));
    GameObject* o = store->gameObject();
    o->SetActive(false);  // woken once its references are set
    auto* view = Box(scene, "View", store, kTop, {0.0f, 0.0f}, {L::storeWidth, L::storeHeight});
    view->gameObject()->AddComponent<Image>()->SetColor(uiwidgets::kPage);
    uiwidgets::Shaped(view->gameObject(), engine::UiShape::Pill, 24.0f);
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    auto* content = RectTransform::CreateObject(scene, "Content", view);
    content->SetAnchors(kLeftBottom, kLeftTop);  // the left edge, the view's full height
    content->SetPivot(kLeft);
    content->SetSizeDelta({L::storeWidth, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    scroll->SetContent(content);
    auto* dots = Box(scene, "Pagination", store, L::pagination);
    auto* snap = view->gameObject()->AddComponent<engine::ScrollSnap>();
    snap->SetPagination(&dots->transform());
    auto* item = o->AddComponent<StoreScrollItem>();
    item->pager = snap;
    item->content = &content->transform();
    item->pagination = &dots->transform();
    o->SetActive(true);
    return o;
}

// A page: its items in one column.
GameObject* MakeStorePage(Scene& scene, engine::Transform* parent) {
    auto* page = RectTransform::CreateObject(scene, "Page", RectOf(parent));
    page->SetSizeDelta({L::storeWidth, L::storeHeight});
    GameObject* o = page->gameObject();
    o->SetActive(false);
    auto* grid = o->AddComponent<engine::GridLayoutGroup>();
    // A fixed count of one keeps the items stacked; with a flexible grid, narrower cells could
    // flow into a second column.
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetSpacing({0.0f, L::pageSpacing});
    auto* item = o->AddComponent<StorePageItem>();
    item->gridLayoutGroup = grid;
    // The cell size is passed through the item, so the grid is assigned to it first.
    item->SetGridLayoutGroupCellSize(L::item.x, L::item.y);
    o->SetActive(true);
    return o;
}

// An item: its picture, the locked tile with its marks, the search flash and the pick mark.
GameObject* MakeStoreItem(Scene& scene, engine::Transform* parent) {
    auto* cell = RectTransform::CreateObject(scene, "Item", RectOf(parent));
    cell->SetSizeDelta(L::item);
    GameObject* o = cell->gameObject();
    o->SetActive(false);
    auto* background = o->AddComponent<Image>();
    background->SetColor(Color::White().WithAlpha(L::itemAlpha));
    uiwidgets::Shaped(o, engine::UiShape::Card);
    auto* item = o->AddComponent<StoreItem>();
    auto* button = o->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    item->button = button;
    auto* search = Stretched(scene, "Searching", cell);
    item->searchingImage = Picture(search->gameObject(), uiwidgets::kAccent.WithAlpha(L::searchAlpha));
    uiwidgets::Shaped(search->gameObject(), engine::UiShape::Card);
    auto* picture = Box(scene, "Picture", cell, L::itemPicture);
    item->itemImage = Picture(picture->gameObject(), Color::White());
    item->itemImage->SetPreserveAspect(true);
    auto* empty = Box(scene, "Locked", cell, L::itemPicture);
    item->emptyItemImage = Picture(empty->gameObject(), Color::White(), GamePictures::kLockedTile);
    auto* marks = empty->gameObject()->AddComponent<LockedMarks>();
    marks->tile = item->emptyItemImage;
    marks->question = Label(scene, empty, "?", L::questionFontSize, uiwidgets::kQuestion);
    auto* padlock = Box(scene, "Padlock", empty, L::padlock);
    marks->padlock = Picture(padlock->gameObject(), Color::White(), GamePictures::kPadlock);
    auto* pick = Box(scene, "Pick", cell, L::pick);
    item->pickImage = Picture(pick->gameObject(), Color::White(), GamePictures::kCheck);
    o->SetActive(true);
    return o;
}

GameObject* MakePaginationDot(Scene& scene, engine::Transform* parent) {
    auto* dot = RectTransform::CreateObject(scene, "Dot", RectOf(parent));
    dot->SetSizeDelta(L::dot);
    auto* toggle = dot->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetGraphic(Picture(dot->gameObject(), kInk));
    uiwidgets::Shaped(dot->gameObject(), engine::UiShape::Pill);
    return dot->gameObject();
}

void BuildTabs(Scene& scene, StorePanel* panel, RectTransform* card) {
    auto* tabs = Box(scene, "Tabs", card, L::tabs);
    panel->tabs = &tabs->transform();
    panel->woodTabButton = Tab(scene, tabs, "WoodTab", L::woodTabX, "Woods");
    panel->sprayTabButton = Tab(scene, tabs, "SprayTab", L::sprayTabX, "Sprays");
    panel->brushTabButton = Tab(scene, tabs, "BrushTab", L::brushTabX, "Brushes");
    panel->woodTabButton->SetIsOnWithoutNotify(true);
    // One tab is chosen at a time: choosing one lets the others go.
    auto* group = tabs->gameObject()->AddComponent<engine::ToggleGroup>();
    for (auto* tab : {panel->woodTabButton, panel->sprayTabButton, panel->brushTabButton}) tab->SetGroup(group);
}

void BuildStores(Scene& scene, StorePanel* panel, RectTransform* card) {
    // The area is 900 + 60 = 960 high: each store fills it, with the view in the upper 900 and the
    // dots in the strip below.
    auto* stores = Box(scene, "Stores", card, kTop, L::storesAt, {L::storeWidth, L::storeHeight + L::paginationHeight});
    panel->stores = &stores->transform();
    panel->storeItemCountAtPage = L::itemsPerPage;
    panel->paginationDotSpacing = L::paginationDotSpacing;
    // These store functions and build nothing yet. A replacement must take the scene and a parent
    // and return the new object, already awake.
    panel->storeScrollItemTemplate = MakeStoreScroll;
    panel->storePageItemTemplate = MakeStorePage;
    panel->storeItemTemplate = MakeStoreItem;
    panel->paginationDotTemplate = MakePaginationDot;
}

// A button in a holder of its own: the holder is what shows and hides; the
// button's words are read back. The store greys the words itself when the
// button cannot be used, in the button's disabled colour.
engine::Button* HeldButton(Scene& scene, const std::string& holderName, RectTransform* card, const Place& place,
                           GameObject** holder, engine::Text** words, const char* icon) {
    auto* rt = Box(scene, holderName, card, place);
    *holder = rt->gameObject();
    auto* button = MakeButton(scene, "Button", rt, kMiddle, {0.0f, 0.0f}, place.size, "", L::offerFontSize);
    button->GetComponent<engine::ImageShape>()->greyWords = false;
    engine::ColorBlock colours = button->colors();
    colours.normalColor = kInk;
    colours.disabledColor = uiwidgets::kInkDisabled;
    button->SetColors(colours);
    uiwidgets::ButtonIcon(scene, button, icon);
    *words = button->gameObject()->GetComponentInChildren<engine::Text>(true);
    return button;
}

// The caption and premium badge below the pager, the two offers and the way out.
void BuildStoreButtons(Scene& scene, StorePanel* panel, RectTransform* card) {
    auto* caption = Box(scene, "Caption", card, L::caption);
    panel->storeText = Label(scene, caption, "", L::captionFontSize);
    panel->storeText->gameObject()->SetActive(false);
    auto* badge = Box(scene, "PremiumBadge", card, L::premiumBadge);
    uiwidgets::Card(badge->gameObject(), uiwidgets::kAccent);
    Label(scene, badge, "Premium", L::premiumFontSize, Color::White());
    badge->gameObject()->SetActive(false);
    panel->premiumBadge = badge->gameObject();

    panel->unlockRandomButton = HeldButton(scene, "UnlockButton", card, L::unlock, &panel->unlockRandomButtonParent,
                                           &panel->unlockButtonText, GamePictures::kCoin);
    panel->rewardCurrencyButton = HeldButton(scene, "FreeCoinsButton", card, L::freeCoins,
                                             &panel->rewardCurrencyButtonParent, &panel->rewardCurrencyButtonText,
                                             GamePictures::kIconVideo);

    panel->closeButton = MakeButton(scene, "CloseButton", card, L::close, "Close");
    uiwidgets::ButtonIcon(scene, panel->closeButton, GamePictures::kIconClose);
}

}  // namespace

void BuildStorePanel(Scene& scene, StorePanel* panel) {
    if (!panel) return;
    auto* rt = RectOf(panel);
    auto* card = Box(scene, "Card", rt, L::card);
    uiwidgets::Card(card->gameObject(), kButton);  // opaque: the menu's buttons stay hidden
    auto* title = Box(scene, "Title", card, L::title);
    Label(scene, title, "Store", L::titleFontSize);
    BuildTabs(scene, panel, card);
    BuildStores(scene, panel, card);
    BuildStoreButtons(scene, panel, card);

    // Over everything while a random unlock searches.
    auto* blocker = Stretched(scene, "InputBlocker", rt);
    blocker->gameObject()->AddComponent<Image>()->SetColor(Color::White().WithAlpha(0.0f));
    panel->inputBlocker = blocker->gameObject();

    // The offer screen hands out the progress spray can through the store.
    if (auto* offers = scene.FindObjectOfType<OfferPanel>(true)) offers->store = panel;
}
