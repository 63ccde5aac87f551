/*
 * Builds the objects of the paint panel and the colour shop, and hands their parts to PaintPanel
 * and ColorShopPanel by setting fields on them. The two public builders expect the panel to exist
 * already and add children under its rect. Contents that repeat, such as cans and shop rows, are
 * not created here: the panels receive maker functions as templates, and a shop row in turn
 * receives the maker of its colour pictures. Positions and sizes come mostly from two layout
 * structs, so moving a part usually means changing a constant. Fill levels, tints, prices and
 * selection are left for the components to set later.
 */
#include "app/PaintSceneParts.h"

#include "app/UiWidgets.h"
#include "economy/ColorPickButton.h"
#include "economy/ColorPickPalette.h"
#include "economy/UIColorItem.h"
#include "economy/UIPaletteItem.h"
#include "game/GamePictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/ColorShopPanel.h"
#include "ui/PaintPanel.h"
#include "ui/ShapeLayerItem.h"
#include "ui/UIManager.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Vec2;
using uiwidgets::Box;
using uiwidgets::kAccent;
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


// Where everything of the paint panel sits, and how big its strips' contents are.
struct PaintLayout {
    // A Place is an anchor, an offset from it and a size, with y pointing up. A box's pivot sits
    // at its anchor unless the builder moves it, so the layers panel touches the top edge and
    // reaches 220 down.
    static constexpr float stripAlpha = 0.6f;
    static constexpr Place layersPanel{kTop, {0.0f, 0.0f}, {1080.0f, 220.0f}};
    static constexpr Place layerContainer{kMiddle, {0.0f, 0.0f}, {1000.0f, 180.0f}};
    static constexpr float layerSpacing = 20.0f;
    // Five layers take 5 * 160 + 4 * 20 = 880 of the container's 1000; a sixth would need 1060 and
    // spill over its sides, since this row does not fit itself to its children.
    static constexpr Vec2 layerItem{160.0f, 160.0f};
    // Starts 250 below the top edge, which leaves 30 under the 220-high layers panel.
    static constexpr Place preview{kRightTop, {-30.0f, -250.0f}, {240.0f, 240.0f}};
    // The offset of -500 puts the 300-high strip wholly below the panel's bottom edge. Nothing in
    // the builders brings it up, so it stays out of view until its y is changed.
    static constexpr Place palettePanel{kBottom, {0.0f, -500.0f}, {1080.0f, 300.0f}};
    // The padding goes on all four sides: 300 of strip less 20 above and 20 below leaves the 260
    // that the palette holder and the can row use as height. Change these together. The width is a
    // starting value, replaced when the row fits its children.
    static constexpr float contentWidth = 1080.0f, contentSpacing = 10.0f, contentPadding = 20.0f;
    static constexpr Vec2 paletteHolder{100.0f, 260.0f};
    static constexpr Vec2 separator{12.0f, 220.0f};
    static constexpr float separatorAlpha = 0.5f;
    static constexpr Vec2 canRow{100.0f, 260.0f};
    static constexpr float canRowAlpha = 0.5f, canRowSpacing = 6.0f, canRowPadding = 6.0f, canRowRadius = 22.0f;
    // The can's size and the places of its parts come from GamePictures, so that the layers drawn
    // over each other keep in register with the pictures. Giving one of them its own number here
    // would shift it against the rest.
    static constexpr Vec2 can{GamePictures::kPaintCanSize.x, GamePictures::kPaintCanSize.y};
    static constexpr Place canDye{kLeftBottom,
                                  {GamePictures::kPaintCanDyeAt.x, GamePictures::kPaintCanDyeAt.y},
                                  {GamePictures::kPaintCanDyeSize.x, GamePictures::kPaintCanDyeSize.y}};
    static constexpr Place canSelected{kMiddle, {0.0f, 0.0f},
                                       {GamePictures::kPaintCanRingSize.x, GamePictures::kPaintCanRingSize.y}};
    static constexpr Place canEmptyIcon{kMiddle, {0.0f, 40.0f},
                                        {GamePictures::kEmptyTagSize.x, GamePictures::kEmptyTagSize.y}};
    static constexpr int canEmptyFontSize = 20;
    static constexpr Place canRefill{kBottom, {0.0f, 20.0f}, {80.0f, 70.0f}};
    static constexpr int canRefillFontSize = 24;
    // The refill popup over the strip (its pivot at its bottom middle).
    static constexpr Place fillPopup{kLeftBottom, {0.0f, 330.0f}, {380.0f, 300.0f}};
    static constexpr float fillPopupAlpha = 0.95f;
    static constexpr Place fillPopupTitle{kTop, {0.0f, -10.0f}, {360.0f, 80.0f}};
    static constexpr int fillPopupTitleFontSize = 44;
    // Counted up from the popup's bottom, this button spans 110 to 210 and the video button 60 to
    // 160. The two overlap, so the popup has room for one of them at a time.
    static constexpr Place fillPopupRefill{kBottom, {0.0f, 110.0f}, {320.0f, 100.0f}};
    static constexpr int fillPopupRefillFontSize = 44;
    // Measured from the refill button, not the popup: 60 high at -60, the price hangs directly
    // under the button, at 50 to 110 in the popup.
    static constexpr Place fillPopupCost{kBottom, {0.0f, -60.0f}, {320.0f, 60.0f}};
    static constexpr int fillPopupCostFontSize = 40;
    static constexpr Place fillPopupRewarded{kBottom, {0.0f, 60.0f}, {320.0f, 100.0f}};
    static constexpr int fillPopupRewardedFontSize = 40;
    // The marker over the dry can (its pivot in its middle).
    static constexpr Place refillMarker{kLeftBottom, {0.0f, 0.0f},
                                        {GamePictures::kRefillMarkerSize.x, GamePictures::kRefillMarkerSize.y}};
    static constexpr float refillMarkerAlpha = 0.8f;
    static constexpr int refillMarkerFontSize = 40;
    // With the palette strip standing on the bottom edge, its top is at 300. This button and the
    // confirm button start at 340, so they stay 40 clear of it; a taller strip needs both moved.
    static constexpr Place colorShopButton{kLeftBottom, {40.0f, 340.0f}, {260.0f, 110.0f}};
    static constexpr int colorShopFontSize = 48;
    static constexpr Place colorShopShine{kMiddle, {0.0f, 0.0f}, {40.0f, 110.0f}};
    static constexpr Place confirmButton{kRightBottom, {-40.0f, 340.0f}, {300.0f, 120.0f}};
    static constexpr int confirmFontSize = 56;
};

// Where everything of the colour shop sits.
struct ColorShopLayout {
    // The card's top stays below the coin counter (310 from the top of a 1920-high canvas).
    static constexpr Place card{kMiddle, {0.0f, -120.0f}, {1000.0f, 1480.0f}};
    // Down from the card's top, the progress line ends at 190 and the list runs from 200 to 1300.
    // The close button's top is 40 + 140 = 180 above the bottom of the 1480-high card, which is
    // also 1300, so a taller list would run into it.
    static constexpr Place title{kTop, {0.0f, -20.0f}, {900.0f, 110.0f}};
    static constexpr int titleFontSize = 72;
    static constexpr Place progress{kTop, {0.0f, -120.0f}, {900.0f, 70.0f}};
    static constexpr int progressFontSize = 48;
    static constexpr Place list{kTop, {0.0f, -200.0f}, {940.0f, 1100.0f}};
    // listHeight repeats the height in the list's Place; keep the two equal.
    static constexpr float listHeight = 1100.0f, rowSpacing = 16.0f;
    // As wide as the list. Four rows need 4 * 260 + 3 * 16 = 1088 and fit in its 1100; five need
    // 1364, and the list has to scroll.
    static constexpr Vec2 row{940.0f, 260.0f};
    static constexpr float rowAlpha = 0.6f;
    static constexpr Place name{kLeftTop, {20.0f, -10.0f}, {500.0f, 60.0f}};
    static constexpr int nameFontSize = 44;
    static constexpr Place colors{kLeftBottom, {20.0f, 20.0f}, {600.0f, 160.0f}};
    static constexpr float colorSpacing = 10.0f;
    static constexpr Vec2 colorItem{GamePictures::kShopCanSize.x, GamePictures::kShopCanSize.y};
    static constexpr Place colorDye{kLeftBottom, {GamePictures::kShopCanDyeAt.x, GamePictures::kShopCanDyeAt.y},
                                    {GamePictures::kShopCanDyeSize.x, GamePictures::kShopCanDyeSize.y}};
    static constexpr Place colorTop{kLeftBottom, {GamePictures::kShopCanCapAt.x, GamePictures::kShopCanCapAt.y},
                                    {GamePictures::kShopCanCapSize.x, GamePictures::kShopCanCapSize.y}};
    static constexpr Place colorSeparator{kLeftBottom, {8.0f, 104.0f}, {54.0f, 4.0f}};  // a band round the shoulder
    // The refill button, the video button and the tick share the right end of the row and their
    // boxes overlap: 75 to -35, -10 to -110 and 50 to -50 about the row's middle. The row has room
    // for one of the three at a time.
    static constexpr Place refill{kRight, {-20.0f, 20.0f}, {260.0f, 110.0f}};
    static constexpr int refillFontSize = 44;
    static constexpr Place refillCost{kBottom, {0.0f, -60.0f}, {260.0f, 56.0f}};
    static constexpr int refillCostFontSize = 40;
    static constexpr Place video{kRight, {-20.0f, -60.0f}, {260.0f, 100.0f}};
    static constexpr int videoFontSize = 36;
    static constexpr Place tick{kRight, {-60.0f, 0.0f}, {180.0f, 100.0f}};
    static constexpr int tickFontSize = 44;
    static constexpr Place close{kBottom, {0.0f, 40.0f}, {360.0f, 140.0f}};
};

using P = PaintLayout;
using S = ColorShopLayout;

// A horizontal row of children that fits its width to them.
engine::HorizontalLayoutGroup* FittedRow(RectTransform* rt, float spacing, float padding) {
    auto* layout = rt->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // Fitting overrides the width set on the rect: it becomes the children's widths, the spacing
    // between them and the padding at both ends. A row of three cans is three can widths + 2 * 6 +
    // 2 * 6.
    layout->SetFitToChildren(true);
    layout->SetSpacing(spacing);
    layout->SetPadding({padding, padding, padding, padding});
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    return layout;
}

GameObject* MakeShapeLayerItem(Scene& scene, engine::Transform* parent) {
    auto* item = RectTransform::CreateObject(scene, "Layer", RectOf(parent));
    item->SetSizeDelta(P::layerItem);
    auto* layer = item->gameObject()->AddComponent<ShapeLayerItem>();
    // An image's colour is multiplied into its sprite, so white shows the picture in its own
    // colours. The sprite itself is not chosen here.
    layer->layerImage = Picture(item->gameObject(), Color::White());
    return item->gameObject();
}

// A palette holder: its can row and the cans go in it.
GameObject* MakePaletteHolder(Scene& scene, engine::Transform* parent) {
    auto* holder = RectTransform::CreateObject(scene, "Palette", RectOf(parent));
    // With the pivot on the left edge, a holder grows to the right as cans are added and its left
    // edge stays where it is.
    holder->SetPivot(kLeft);
    holder->SetSizeDelta(P::paletteHolder);
    auto* layout = holder->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // Fitting is chained: the can row fits its cans, the holder fits the can row, and the strip's
    // content fits the holders. If one link stops fitting, the scroll range no longer matches what
    // is in the strip.
    layout->SetFitToChildren(true);
    layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    holder->gameObject()->AddComponent<ColorPickPalette>();
    return holder->gameObject();
}

GameObject* MakePaletteSeparator(Scene& scene, engine::Transform* parent) {
    auto* separator = RectTransform::CreateObject(scene, "Separator", RectOf(parent));
    separator->SetSizeDelta(P::separator);
    Picture(separator->gameObject(), kInk.WithAlpha(P::separatorAlpha));
    // Half the width, 6 of 12, rounds the ends of the bar fully.
    uiwidgets::Rounded(separator->gameObject(), P::separator.x * 0.5f);
    return separator->gameObject();
}

GameObject* MakeCanRow(Scene& scene, engine::Transform* parent) {
    auto* row = RectTransform::CreateObject(scene, "Cans", RectOf(parent));
    row->SetSizeDelta(P::canRow);
    Picture(row->gameObject(), kAccent.WithAlpha(P::canRowAlpha));  // lit while the palette's refill popup is open
    uiwidgets::Rounded(row->gameObject(), P::canRowRadius);
    FittedRow(row, P::canRowSpacing, P::canRowPadding);
    return row->gameObject();
}

// A spray can of the strip: glass body and dye in the colour, the gloss over
// them, the ring round it while selected (the can rises then), and the
// "Empty" tag and refill button once it is dry.
GameObject* MakeColorPickButton(Scene& scene, engine::Transform* parent) {
    auto* can = RectTransform::CreateObject(scene, "Can", RectOf(parent));
    can->SetSizeDelta(P::can);
    GameObject* o = can->gameObject();
    o->SetActive(false);  // woken once its references are set
    auto* button = o->AddComponent<ColorPickButton>();
    // What hangs under this part moves as one when the can rises. The tag and the refill button
    // are children of the can itself, so they stay in place. It is stretched over the can, so
    // offsets inside it still count from the can's own corner.
    auto* lifted = Stretched(scene, "Lifted", can);
    button->liftedPart = lifted;
    // Children are drawn in the order they are made: ring, glass, dye, gloss. Creating them in
    // another order would, for example, put the dye over the gloss.
    auto* selected = Box(scene, "Selected", lifted, P::canSelected);
    Picture(selected->gameObject(), Color::White(), GamePictures::kPaintCanRing);
    button->selectionIndicator = selected->gameObject();
    auto* body = Stretched(scene, "EmptyBody", lifted);
    button->sprayCanEmptyBody = body->gameObject()->AddComponent<Image>();  // takes the press for the toggle
    button->sprayCanEmptyBody->SetSprite(GamePictures::kPaintCanBody);
    auto* dye = Box(scene, "ColoredBody", lifted, P::canDye);
    button->sprayCanColoredBody = Picture(dye->gameObject(), Color::White(), GamePictures::kPaintCanDye);
    // A filled image draws just the share given by its fill amount, here along its height, so the
    // dye can stand at any level in the glass. The amount is not set here.
    button->sprayCanColoredBody->SetType(engine::ImageType::Filled);
    button->sprayCanColoredBody->SetFillMethod(engine::FillMethod::Vertical);
    Picture(Stretched(scene, "Gloss", lifted)->gameObject(), Color::White(), GamePictures::kPaintCanGloss);
    auto* empty = Box(scene, "EmptyIcon", can, P::canEmptyIcon);
    Picture(empty->gameObject(), Color::White(), GamePictures::kEmptyTag);
    Label(scene, empty, "Empty", P::canEmptyFontSize, Color::White());
    button->emptyCanIcon = empty->gameObject();
    // The button that reads "Refill" is the one ColorPickButton holds as colorShopButton.
    button->colorShopButton = MakeButton(scene, "RefillButton", can, P::canRefill, "Refill", P::canRefillFontSize);
    // The toggle is not put in a group here. The ToggleGroup that lets one can be chosen at a time
    // sits on the strip's content, and the toggle has to join it after the can is made.
    auto* toggle = o->AddComponent<engine::Toggle>();
    button->toggle = toggle;
    // Keep this last: the component wakes here, so a reference assigned further down would still
    // be unset at that moment.
    o->SetActive(true);
    return o;
}

// The mark on the can of the colour the layer was designed in: a small tag just above the can.
GameObject* MakeDesignMark(Scene& scene, engine::Transform* parent) {
    // The tag's top is 40 above the can's top edge and it is 36 high, which leaves a gap of 4. It
    // lies outside the can's box, so the strip needs that much free height above the can.
    auto* mark = Box(scene, "DesignMark", RectOf(parent), kTop, {0.0f, 40.0f}, {96.0f, 36.0f});
    Picture(mark->gameObject(), kInk);
    uiwidgets::Shaped(mark->gameObject(), engine::UiShape::Pill);
    Label(scene, mark, "design", 24, Color::White());
    return mark->gameObject();
}

// Layers still to paint, top of the screen.
void BuildLayerStrip(Scene& scene, PaintPanel* panel, RectTransform* rt) {
    auto* layers = Box(scene, "ShapeLayersPanel", rt, P::layersPanel);
    uiwidgets::Card(layers->gameObject(), kButton.WithAlpha(P::stripAlpha));
    auto* layerStrip = Box(scene, "ShapeLayerContainer", layers, P::layerContainer);
    auto* layerLayout = layerStrip->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layerLayout->SetSpacing(P::layerSpacing);
    layerLayout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    panel->shapeLayersPanel = layers;
    panel->shapeLayerContainer = layerStrip;
    // The panel gets the function itself, not a finished object. Each call with the scene and a
    // parent makes a new item under that parent, so the container stays empty for now.
    panel->shapeLayerItemTemplate = MakeShapeLayerItem;
}

// The pictures of the piece, top right.
void BuildPreviews(Scene& scene, PaintPanel* panel, RectTransform* rt) {
    auto* preview = Box(scene, "PreviewImage", rt, P::preview);
    panel->previewImage = Picture(preview->gameObject(), Color::White());
    auto* orderPreview = Box(scene, "PreviewImageForOrderLevel", rt, P::preview);
    panel->previewImageForOrderLevel = Picture(orderPreview->gameObject(), Color::White());
    // Both pictures have the same place and this one is drawn over the other, so it starts hidden.
    // Whoever shows one should hide the other.
    orderPreview->gameObject()->SetActive(false);
}

// The palette strip: a horizontal scroll view along the bottom, and the templates of its contents.
void BuildPaletteStrip(Scene& scene, PaintPanel* panel, RectTransform* rt) {
    auto* palettePanel = Box(scene, "ColorPalettePanel", rt, P::palettePanel);
    uiwidgets::Card(palettePanel->gameObject(), kButton.WithAlpha(P::stripAlpha));
    auto* view = Stretched(scene, "ScrollView", palettePanel);
    // Clips the cans to the strip; without it, palettes beyond the strip's edges would be drawn
    // outside it.
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    auto* content = RectTransform::CreateObject(scene, "Content", view);
    content->SetAnchors(kLeftBottom, kLeftTop);  // the left edge, the strip's full height
    content->SetPivot(kLeft);
    // The anchors are apart in height, so y is added to the parent's height and 0 means exactly as
    // high as the view. They meet in width, so x is the width itself.
    content->SetSizeDelta({P::contentWidth, 0.0f});
    FittedRow(content, P::contentSpacing, P::contentPadding);
    scroll->SetContent(content);
    panel->colorPalettePanel = palettePanel;
    panel->colorPaletteScrollRect = scroll;
    // The group shares the object that the palettes are put under, so one field serves as both the
    // parent for new contents and the group for their toggles.
    panel->colorButtonContainer = content->gameObject()->AddComponent<engine::ToggleGroup>();

    panel->colorPickPaletteTemplate = MakePaletteHolder;
    panel->paletteSeparatorTemplate = MakePaletteSeparator;
    panel->canRowTemplate = MakeCanRow;
    panel->colorPickButtonTemplate = MakeColorPickButton;
    panel->designMarkTemplate = MakeDesignMark;
}

// The refill popup, over the strip.
void BuildFillPopup(Scene& scene, PaintPanel* panel, RectTransform* rt) {
    auto* popup = Box(scene, "FillPopup", rt, P::fillPopup);
    // The anchor stays at the panel's lower left corner while x now gives the popup's centre. To
    // centre it over a can, set x to the can's middle: at x 500 the 380-wide popup spans 310 to
    // 690.
    popup->SetPivot(kBottom);
    Picture(popup->gameObject(), kButton.WithAlpha(P::fillPopupAlpha));
    auto* popupTitle = Box(scene, "Title", popup, P::fillPopupTitle);
    Label(scene, popupTitle, "Out of paint", P::fillPopupTitleFontSize);
    panel->fillPopupRefillButton =
        MakeButton(scene, "RefillButton", popup, P::fillPopupRefill, "Refill", P::fillPopupRefillFontSize);
    // The price is a child of the refill button, so it hides and moves with it.
    auto* cost = Box(scene, "Cost", RectOf(panel->fillPopupRefillButton), P::fillPopupCost);
    panel->fillPopupCostText = Label(scene, cost, "0", P::fillPopupCostFontSize);
    panel->fillPopupRewardedButton =
        MakeButton(scene, "RewardedButton", popup, P::fillPopupRewarded, "Watch video", P::fillPopupRewardedFontSize);
    uiwidgets::ButtonIcon(scene, panel->fillPopupRewardedButton, GamePictures::kIconVideo);
    popup->gameObject()->SetActive(false);
    panel->fillPopup = popup->gameObject();
}

// The marker over the dry spray can in the scene.
void BuildRefillMarker(Scene& scene, PaintPanel* panel, RectTransform* rt) {
    auto* marker = Box(scene, "OverlayRefillIndicator", rt, P::refillMarker);
    // Anchored at the lower left corner with its pivot in the middle, the marker is centred on
    // whatever point, counted from that corner, is set as its position.
    marker->SetPivot(kMiddle);
    Picture(marker->gameObject(), kAccent.WithAlpha(P::refillMarkerAlpha), GamePictures::kRefillMarker);
    Label(scene, marker, "Refill!", P::refillMarkerFontSize, Color::White());
    marker->gameObject()->SetActive(false);
    panel->overlayRefillIndicator = marker;
}

// The in-game colour shop button (the shine is its first child) and the confirm button.
void BuildPaintButtons(Scene& scene, PaintPanel* panel, RectTransform* rt, UIManager* ui) {
    auto* shop = MakeButton(scene, "OpenColorShopButton", rt, P::colorShopButton, "Colours", P::colorShopFontSize);
    auto* shine = Box(scene, "Shine", RectOf(shop), P::colorShopShine);
    // The shine is created after the button's own contents, so it would be drawn over the label.
    // Index 0 puts it behind them, and it has to stay the first child.
    shine->transform().SetSiblingIndex(0);
    // Fully transparent, so nothing shows until its alpha is raised.
    Picture(shine->gameObject(), Color::White().WithAlpha(0.0f));
    panel->openColorShopButton = shop->gameObject();
    // The button holds a weak reference, so it does not keep the UI manager alive, and a press
    // after the manager is gone does nothing.
    shop->onClick.Subscribe([screens = engine::WeakRef<UIManager>(ui)] {
        if (auto* flow = screens.get()) flow->ShowColorShopMenu();
    });
    panel->confirmButton = MakeButton(scene, "ConfirmButton", rt, P::confirmButton, "Done", P::confirmFontSize);
}

// A can of a shop row: glass and dye in the colour, the gloss over them, a cap
// and a shoulder band in the colour too.
GameObject* MakeColorItem(Scene& scene, engine::Transform* parent) {
    auto* can = RectTransform::CreateObject(scene, "Color", RectOf(parent));
    can->SetSizeDelta(S::colorItem);
    auto* picture = can->gameObject()->AddComponent<UIColorItem>();
    auto* body = Stretched(scene, "EmptyBody", can);
    // The pictures are made white and handed to UIColorItem, which can then tint each one
    // separately. The gloss is not handed over, so it keeps its own look whatever the colour.
    picture->emptyBodyImage = Picture(body->gameObject(), Color::White(), GamePictures::kShopCanBody);
    auto* dye = Box(scene, "Body", can, S::colorDye);
    picture->bodyColorImage = Picture(dye->gameObject(), Color::White(), GamePictures::kShopCanDye);
    picture->bodyColorImage->SetType(engine::ImageType::Filled);
    picture->bodyColorImage->SetFillMethod(engine::FillMethod::Vertical);
    Picture(Stretched(scene, "Gloss", can)->gameObject(), Color::White(), GamePictures::kShopCanGloss);
    // Made after the gloss, so the band and the cap are drawn on top of it.
    auto* line = Box(scene, "Seperator", can, S::colorSeparator);
    picture->sprayCanSeperator = Picture(line->gameObject(), Color::White());
    auto* top = Box(scene, "Top", can, S::colorTop);
    picture->sprayCanTopImage = Picture(top->gameObject(), Color::White(), GamePictures::kShopCanCap);
    return can->gameObject();
}

// A row of the shop: the name, the colour pictures, the price with the refill button, the video
// button and the tick.
GameObject* MakePaletteRow(Scene& scene, engine::Transform* parent) {
    auto* row = RectTransform::CreateObject(scene, "Palette", RectOf(parent));
    row->SetPivot(kMiddle);
    row->SetSizeDelta(S::row);
    GameObject* o = row->gameObject();
    o->SetActive(false);  // woken once its references are set
    uiwidgets::Card(o, Color::White().WithAlpha(S::rowAlpha));
    auto* item = o->AddComponent<UIPaletteItem>();
    auto* name = Box(scene, "Name", row, S::name);
    item->paletteName = Label(scene, name, "", S::nameFontSize);
    item->paletteName->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto* colours = Box(scene, "Colors", row, S::colors);
    auto* colourLayout = colours->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    colourLayout->SetSpacing(S::colorSpacing);
    colourLayout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    item->colorsParent = colours;
    // The row passes the maker on, so UIPaletteItem can add as many pictures as its palette has
    // colours. The layout on the parent then sets them side by side from the left.
    item->colorItemTemplate = MakeColorItem;
    item->refillButton = MakeButton(scene, "RefillButton", row, S::refill, "Refill", S::refillFontSize);
    // Hung on the refill button, so a row that hides the button loses the price as well.
    auto* cost = Box(scene, "Cost", RectOf(item->refillButton), S::refillCost);
    item->refillCostText = Label(scene, cost, "0", S::refillCostFontSize);
    item->fillWithVideoButton = MakeButton(scene, "VideoButton", row, S::video, "Watch video", S::videoFontSize);
    uiwidgets::ButtonIcon(scene, item->fillWithVideoButton, GamePictures::kIconVideo);
    auto* tick = Box(scene, "Tick", row, S::tick);
    Picture(tick->gameObject(), uiwidgets::kTick);
    uiwidgets::Rounded(tick->gameObject(), S::tick.size.y * 0.5f);
    Label(scene, tick, "Full", S::tickFontSize, Color::White());
    item->tick = tick->gameObject();
    // The row has to be complete by now, as UIPaletteItem wakes here. Set new references above
    // this line.
    o->SetActive(true);
    return o;
}

}  // namespace

// The paint panel. Its strips' contents are built from templates on every show:
// a palette holder ("Palette"), a separator, a can row ("Cans", the holder's fill
// indicator) and the cans ("Can").
void BuildPaintPanel(Scene& scene, PaintPanel* panel, UIManager* ui) {
    auto* rt = RectOf(panel);
    // The order of these calls is the drawing order, since each adds its parts after the earlier
    // ones. The popup must come after the palette strip to lie over it, and the shop and confirm
    // buttons are drawn over both.
    BuildLayerStrip(scene, panel, rt);
    BuildPreviews(scene, panel, rt);
    BuildPaletteStrip(scene, panel, rt);
    BuildFillPopup(scene, panel, rt);
    BuildRefillMarker(scene, panel, rt);
    BuildPaintButtons(scene, panel, rt, ui);
}

// The colour shop: a card with the title, the unlocked count, the scrolled list
// of palette rows ("Card/List/Content/Palette<i>") and the close button
// ("Card/CloseButton").
void BuildColorShop(Scene& scene, ColorShopPanel* panel) {
    auto* rt = RectOf(panel);
    // Below the coin counter, which stays over the shop; the paint panel and its
    // palette strip lie dimmed under the shop's backdrop, and the card is opaque.
    auto* card = Box(scene, "Card", rt, S::card);
    uiwidgets::Card(card->gameObject(), kButton);
    auto* title = Box(scene, "Title", card, S::title);
    Label(scene, title, "Colour shop", S::titleFontSize);
    auto* progress = Box(scene, "Progress", card, S::progress);
    panel->progressText = Label(scene, progress, "0 / 0", S::progressFontSize);

    auto* list = Box(scene, "List", card, S::list);
    list->gameObject()->AddComponent<engine::RectMask2D>();  // rows scrolled away cannot be pressed
    auto* scroll = list->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    auto* content = RectTransform::CreateObject(scene, "Content", list);
    content->SetAnchors(kLeftTop, kRightTop);  // the top edge, the list's full width
    content->SetPivot(kTop);
    // The width is the list's own plus 0. The height is a first value that the fitted layout
    // replaces with the total of the rows and their spacing.
    content->SetSizeDelta({0.0f, S::listHeight});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetFitToChildren(true);
    layout->SetSpacing(S::rowSpacing);
    // Stretches the rows to the content's width, so they follow the list if it is made wider.
    layout->SetChildForceExpandWidth(true);
    scroll->SetContent(content);
    panel->colorPaletteScrollRect = scroll;
    panel->colorPaletteContent = content;
    // The list starts empty. The panel makes its rows with this function and should put them under
    // the content, because the layout and the scrolling work on the content's children.
    panel->paletteItemTemplate = MakePaletteRow;
    panel->closeButton = MakeButton(scene, "CloseButton", card, S::close, "Close");
    uiwidgets::ButtonIcon(scene, panel->closeButton, GamePictures::kIconClose);
}
