#include "app/StoreSceneParts.h"

#include <string>

#include "app/UiWidgets.h"
#include "game/GamePictures.h"
#include "economy/OfferPanel.h"
#include "economy/StoreItem.h"
#include "economy/StorePageItem.h"
#include "economy/StoreScrollItem.h"
#include "economy/StoreTabItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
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
using uiwidgets::Stretched;

namespace {

const Color kPage{1.0f, 1.0f, 1.0f, 0.35f};
const Color kQuestion{1.0f, 0.93f, 0.75f, 1.0f};
const Color kSearch{0.93f, 0.36f, 0.22f, 0.8f};

constexpr float kStoreWidth = 920.0f;
constexpr float kStoreHeight = 900.0f;

// The question mark and padlock of a locked tile show exactly while the
// tile's own picture does (the item hides or shows only that picture).
class LockedMarks : public engine::Component {
public:
    Image* tile = nullptr;
    engine::Text* question = nullptr;
    Image* padlock = nullptr;
    void LateUpdate() override {
        if (!tile) return;
        const bool locked = tile->enabled();
        if (question) question->SetEnabled(locked);
        if (padlock) padlock->SetEnabled(locked);
    }
};

RectTransform* RectOf(engine::Transform* t) { return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr; }

engine::Toggle* Tab(Scene& scene, RectTransform* tabs, const std::string& name, float x, const std::string& title) {
    // The tab's holder is the object moved to the front when the tab is chosen.
    auto* holder = Box(scene, name, tabs, {0.5f, 0.5f}, {x, 0.0f}, {290.0f, 120.0f});
    auto* rt = Stretched(scene, "Toggle", holder);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(kButton);
    auto* toggle = rt->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(image);
    auto* mark = Box(scene, "On", rt, {0.5f, 0.0f}, {0.0f, 0.0f}, {290.0f, 12.0f});
    toggle->SetGraphic(Picture(mark->gameObject(), kInk));
    auto* tab = rt->gameObject()->AddComponent<StoreTabItem>();
    tab->toggle = toggle;
    tab->image = image;
    tab->highlightedSprite = name + "On";
    tab->disabledSprite = name + "Off";
    Label(scene, rt, title, 48);
    return toggle;
}

}  // namespace

void BuildStorePanel(Scene& scene, StorePanel* panel) {
    if (!panel) return;
    auto* rt = panel->gameObject()->GetComponent<RectTransform>();
    auto* card = Box(scene, "Card", rt, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1700.0f});
    Picture(card->gameObject(), kButton);  // opaque: the menu's buttons stay hidden
    auto* title = Box(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -30.0f}, {900.0f, 110.0f});
    Label(scene, title, "Store", 72);

    auto* tabs = Box(scene, "Tabs", card, {0.5f, 1.0f}, {0.0f, -160.0f}, {920.0f, 120.0f});
    panel->tabs = &tabs->transform();
    panel->woodTabButton = Tab(scene, tabs, "WoodTab", -305.0f, "Woods");
    panel->sprayTabButton = Tab(scene, tabs, "SprayTab", 0.0f, "Sprays");
    panel->brushTabButton = Tab(scene, tabs, "BrushTab", 305.0f, "Brushes");
    panel->woodTabButton->SetIsOnWithoutNotify(true);

    auto* stores = Box(scene, "Stores", card, {0.5f, 1.0f}, {0.0f, -300.0f}, {kStoreWidth, kStoreHeight + 60.0f});
    panel->stores = &stores->transform();
    panel->storeItemCountAtPage = 3;  // the catalogues are sized for three items a page
    panel->paginationDotSpacing = 40.0f;

    panel->storeScrollItemTemplate = [](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* store = Stretched(sc, "Store", RectOf(parent));
        GameObject* o = store->gameObject();
        o->SetActive(false);  // woken once its references are set
        auto* view = Box(sc, "View", store, {0.5f, 1.0f}, {0.0f, 0.0f}, {kStoreWidth, kStoreHeight});
        view->gameObject()->AddComponent<Image>()->SetColor(kPage);
        view->gameObject()->AddComponent<engine::RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->SetVertical(false);
        auto* content = RectTransform::CreateObject(sc, "Content", view);
        content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        content->SetPivot({0.0f, 0.5f});
        content->SetSizeDelta({kStoreWidth, 0.0f});
        content->SetAnchoredPosition({0.0f, 0.0f});
        scroll->SetContent(content);
        auto* dots = Box(sc, "Pagination", store, {0.5f, 0.0f}, {0.0f, 10.0f}, {0.0f, 40.0f});
        auto* snap = view->gameObject()->AddComponent<engine::ScrollSnap>();
        snap->SetPagination(&dots->transform());
        auto* item = o->AddComponent<StoreScrollItem>();
        item->pager = snap;
        item->content = &content->transform();
        item->pagination = &dots->transform();
        o->SetActive(true);
        return o;
    };
    panel->storePageItemTemplate = [](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* page = RectTransform::CreateObject(sc, "Page", RectOf(parent));
        page->SetSizeDelta({kStoreWidth, kStoreHeight});
        GameObject* o = page->gameObject();
        o->SetActive(false);
        auto* grid = o->AddComponent<engine::GridLayoutGroup>();
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(1);
        grid->SetSpacing({0.0f, 30.0f});
        auto* item = o->AddComponent<StorePageItem>();
        item->gridLayoutGroup = grid;
        item->SetGridLayoutGroupCellSize(820.0f, 260.0f);
        o->SetActive(true);
        return o;
    };
    panel->storeItemTemplate = [](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* cell = RectTransform::CreateObject(sc, "Item", RectOf(parent));
        cell->SetSizeDelta({820.0f, 260.0f});
        GameObject* o = cell->gameObject();
        o->SetActive(false);
        auto* background = o->AddComponent<Image>();
        background->SetColor(Color::White().WithAlpha(0.8f));
        auto* item = o->AddComponent<StoreItem>();
        auto* button = o->AddComponent<engine::Button>();
        button->SetTargetGraphic(background);
        item->button = button;
        auto* search = Stretched(sc, "Searching", cell);
        item->searchingImage = Picture(search->gameObject(), kSearch);
        auto* picture = Box(sc, "Picture", cell, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 220.0f});
        item->itemImage = Picture(picture->gameObject(), Color::White());
        item->itemImage->SetPreserveAspect(true);
        auto* empty = Box(sc, "Locked", cell, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 220.0f});
        item->emptyItemImage = Picture(empty->gameObject(), Color::White(), GamePictures::kLockedTile);
        auto* marks = empty->gameObject()->AddComponent<LockedMarks>();
        marks->tile = item->emptyItemImage;
        marks->question = Label(sc, empty, "?", 110, kQuestion);
        auto* padlock = Box(sc, "Padlock", empty, {1.0f, 0.0f}, {18.0f, -14.0f}, {84.0f, 84.0f});
        marks->padlock = Picture(padlock->gameObject(), Color::White(), GamePictures::kPadlock);
        auto* pick = Box(sc, "Pick", cell, {1.0f, 1.0f}, {-20.0f, -20.0f}, {80.0f, 80.0f});
        item->pickImage = Picture(pick->gameObject(), Color::White(), GamePictures::kCheck);
        o->SetActive(true);
        return o;
    };
    panel->paginationDotTemplate = [](Scene& sc, engine::Transform* parent) -> GameObject* {
        auto* dot = RectTransform::CreateObject(sc, "Dot", RectOf(parent));
        dot->SetSizeDelta({24.0f, 24.0f});
        auto* toggle = dot->gameObject()->AddComponent<engine::Toggle>();
        toggle->SetGraphic(Picture(dot->gameObject(), kInk));
        return dot->gameObject();
    };

    auto* caption = Box(scene, "Caption", card, {0.5f, 0.0f}, {0.0f, 380.0f}, {900.0f, 100.0f});
    panel->storeText = Label(scene, caption, "", 52);
    panel->storeText->gameObject()->SetActive(false);
    auto* badge = Box(scene, "PremiumBadge", card, {0.5f, 0.0f}, {0.0f, 480.0f}, {360.0f, 90.0f});
    Picture(badge->gameObject(), Color{0.93f, 0.36f, 0.22f, 1.0f});
    Label(scene, badge, "Premium", 48, Color::White());
    badge->gameObject()->SetActive(false);
    panel->premiumBadge = badge->gameObject();

    auto* unlockHolder = Box(scene, "UnlockButton", card, {0.5f, 0.0f}, {-230.0f, 230.0f}, {420.0f, 140.0f});
    panel->unlockRandomButtonParent = unlockHolder->gameObject();
    panel->unlockRandomButton = MakeButton(scene, "Button", unlockHolder, {0.5f, 0.5f}, {0.0f, 0.0f},
                                           {420.0f, 140.0f}, "", 56);
    panel->unlockButtonText =
        panel->unlockRandomButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    auto* rewardHolder = Box(scene, "FreeCoinsButton", card, {0.5f, 0.0f}, {230.0f, 230.0f}, {420.0f, 140.0f});
    panel->rewardCurrencyButtonParent = rewardHolder->gameObject();
    panel->rewardCurrencyButton = MakeButton(scene, "Button", rewardHolder, {0.5f, 0.5f}, {0.0f, 0.0f},
                                             {420.0f, 140.0f}, "", 56);
    panel->rewardCurrencyButtonText =
        panel->rewardCurrencyButton->gameObject()->GetComponentInChildren<engine::Text>(true);

    panel->closeButton = MakeButton(scene, "CloseButton", card, {0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 140.0f}, "Close");
    uiwidgets::ButtonIcon(scene, panel->closeButton, GamePictures::kIconClose);

    // Over everything while a random unlock searches.
    auto* blocker = Stretched(scene, "InputBlocker", rt);
    blocker->gameObject()->AddComponent<Image>()->SetColor(Color::White().WithAlpha(0.0f));
    panel->inputBlocker = blocker->gameObject();

    // The offer screen hands out the progress spray can through the store.
    if (auto* offers = scene.FindObjectOfType<OfferPanel>(true)) offers->store = panel;
}
