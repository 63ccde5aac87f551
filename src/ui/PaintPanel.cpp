/*
 * Runs the painting screen: the strip of spray cans, the list of layers still to paint, the refill
 * popup and the flight of each stencil to the piece. Each show rebuilds cans and layers from the
 * player's data and the level, then slides both panels in. Selecting a can passes its colour to
 * PaintManager, whose events come back through the subscriptions made in Start. Confirming a layer
 * locks painting and asks for the next one; the layer event then starts the stencil flight, and
 * StencilArrived unlocks painting again. The refill popup works on emptyColorPaletteIndex and
 * refillCost, which are set before a refill reads them.
 */
#include "ui/PaintPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "ads/RewardedTypes.h"
#include "economy/ColorPickButton.h"
#include "economy/ColorPickPalette.h"
#include "economy/GameEvents.h"
#include "economy/PaletteRefill.h"
#include "game/AppUtilities.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelData.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/StorePanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "stages/PaintManager.h"
#include "stages/SprayCan.h"
#include "ui/ChallengePanel.h"
#include "ui/ShapeLayerItem.h"

using engine::TweenManager;

namespace {

engine::RectTransform* RectOf(engine::Component* c) {
    return c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

void SetShown(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// Takes a child out of its strip at once (so the strip's layout and paths no
// longer see it) and destroys it at the end of the frame.
void RemoveChild(engine::GameObject* child) {
    if (!child) return;
    child->transform().SetParent(nullptr, false);
    if (engine::Scene* scene = child->scene()) scene->Destroy(child);
}

// The loop ends because RemoveChild detaches the child at once; waiting for the destruction at the
// end of the frame would leave childCount unchanged.
void ClearChildren(engine::Transform& parent) {
    while (parent.childCount() > 0) RemoveChild(parent.GetChild(parent.childCount() - 1)->gameObject());
}

void RebuildLayout(engine::Component* c) {
    if (!c) return;
    if (auto* layout = c->gameObject()->GetComponent<engine::LayoutGroup>()) layout->Rebuild();
}

}  // namespace

PaintManager* PaintPanel::Paint() const {
    return gameManager ? gameManager->paintManager : nullptr;
}

// Returns null for an index outside the built strip, negative ones included, so callers can pass
// indexes straight from level data or from PaintManager and test only the result.
ColorPickButton* PaintPanel::ColorButton(int paletteIndex, int colorIndex) const {
    if (paletteIndex < 0 || paletteIndex >= static_cast<int>(buttons_.size())) return nullptr;
    const auto& row = buttons_[static_cast<std::size_t>(paletteIndex)];
    if (colorIndex < 0 || colorIndex >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<std::size_t>(colorIndex)];
}

bool PaintPanel::IsFillPopupShown() const { return fillPopup && fillPopup->activeSelf(); }

// The mark is held weakly while designButton_ is a raw pointer. Testing the mark first keeps a
// button from being handed out once its mark has been destroyed.
ColorPickButton* PaintPanel::DesignColorButton() const { return designMark_ ? designButton_ : nullptr; }

// The mark shows which can the level's design uses for this layer; the selection is left alone,
// so the player may follow the design or paint their own.
void PaintPanel::MarkDesignColor(int layerIndex) {
    // The old mark goes before any early return, so a layer without a usable design colour shows
    // no mark instead of the previous layer's.
    if (engine::GameObject* old = designMark_.get()) RemoveChild(old);
    designMark_ = {};
    designButton_ = nullptr;
    GameManager* game = gameManager;
    LevelManager* levels = game ? game->levelManager : nullptr;
    const LevelData* level = levels ? levels->CurrentLevelInstance.levelData : nullptr;
    if (!level || layerIndex < 0 || layerIndex >= static_cast<int>(level->layerDatas.size())) return;
    const LevelLayerData& layer = level->layerDatas[static_cast<std::size_t>(layerIndex)];
    ColorPickButton* button = ColorButton(layer.defaultPaletteIndex, layer.defaultColorIndex);
    engine::Scene* scene = gameObject()->scene();
    if (!button || !designMarkTemplate || !scene) return;
    // Parented to the can itself, so the mark moves with it when the strip scrolls.
    engine::GameObject* mark = engine::Instantiate(designMarkTemplate, *scene, &button->transform());
    if (!mark) return;
    mark->SetName("DesignMark");
    designMark_ = engine::WeakRef<engine::GameObject>(mark);
    designButton_ = button;
}

void PaintPanel::Start() {
    GameManager* game = gameManager;
    // Every handler below holds the panel weakly and does nothing once it is gone. The handles are
    // kept so that Unsubscribe can detach them from PaintManager.
    engine::WeakRef<PaintPanel> self(this);
    if (PaintManager* paint = Paint()) {
        layerHandle_ = paint->OnSendLayerImage.Subscribe([self](int index) {
            if (auto* me = self.get()) me->PaintManager_OnSendLayerImage(index);
        });
        dyeUiHandle_ = paint->OnDyeConsumedUI.Subscribe([self](int p, int c) {
            if (auto* me = self.get()) me->PaintManager_OnDyeConsumedUI(p, c);
        });
        dyeHandle_ = paint->OnDyeConsumed.Subscribe([self](int p, int c) {
            if (auto* me = self.get()) me->PaintManager_OnDyeConsumed(p, c);
        });
        consumingHandle_ = paint->OnDyeConsuming.Subscribe([self] {
            if (auto* me = self.get()) me->DisablePopup();
        });
        // OnShowPanel and each confirm disable the button, and this event enables it again once
        // the layer has received its first paint.
        initialSprayHandle_ = paint->OnLayerInitialSpray.Subscribe([self] {
            if (auto* me = self.get(); me && me->confirmButton) me->confirmButton->SetInteractable(true);
        });
    }
    // The stage shows the dye left on the selected can's button. It keeps the
    // last button it was given even after the strip is rebuilt, so only a can
    // of the current strip that stands for the selected colour is drawn.
    PaintManager::SetButtonFullness = [self](ColorPickButton* button, float fullness) {
        PaintPanel* me = self.get();
        PaintManager* paint = me ? me->Paint() : nullptr;
        if (!me || !paint || !button) return;
        // The given pointer is only compared, never followed, because it may belong to a can of a
        // strip that has since been rebuilt. The fullness is set through the pointer looked up
        // here.
        ColorPickButton* current = me->ColorButton(paint->SelectedPaletteIndex(), paint->SelectedColorIndex());
        if (current == button) current->SetFullness(fullness);
    };
    if (confirmButton)
        confirmButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->ConfirmButtonClicked();
        });
    if (fillPopupRefillButton)
        fillPopupRefillButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->Refill(true);
        });
    if (fillPopupRewardedButton)
        fillPopupRewardedButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->RefillWithVideo();
        });
    // Moves the popup along with its palette while the strip scrolls. SetFillPopupPosition checks
    // the index itself, so a scroll before any palette ran empty is harmless.
    if (colorPaletteScrollRect)
        colorPaletteScrollRect->onValueChanged.Subscribe([self](engine::Vec2) {
            if (auto* me = self.get()) me->SetFillPopupPosition(me->emptyColorPaletteIndex);
        });
    gameData_ = game ? game->gameData : nullptr;
    if (openColorShopButton && openColorShopButton->transform().childCount() > 0)
        shine_ = openColorShopButton->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>();
}

void PaintPanel::OnDestroy() {
    Unsubscribe();
    // The hook is static and would outlive the panel, so it is cleared here.
    PaintManager::SetButtonFullness = nullptr;
    markerPulse_.Kill();
}

// Clearing the handles at the end makes a second call do nothing.
void PaintPanel::Unsubscribe() {
    PaintManager* paint = Paint();
    if (!paint) return;
    if (layerHandle_) paint->OnSendLayerImage.Unsubscribe(layerHandle_);
    if (dyeUiHandle_) paint->OnDyeConsumedUI.Unsubscribe(dyeUiHandle_);
    if (dyeHandle_) paint->OnDyeConsumed.Unsubscribe(dyeHandle_);
    if (consumingHandle_) paint->OnDyeConsuming.Unsubscribe(consumingHandle_);
    if (initialSprayHandle_) paint->OnLayerInitialSpray.Unsubscribe(initialSprayHandle_);
    layerHandle_ = dyeUiHandle_ = dyeHandle_ = consumingHandle_ = initialSprayHandle_ = {};
}

void PaintPanel::Initialize() {
    // The defaults go in before the parser receives both variables to overwrite.
    colorMarketPopupFrequency = 4;
    colorMarketPopupLimit = 3;
    const std::string& text = FirebaseController::ColorMarketShowFrequency;
    AppUtilities::ParseFrequencyAndLimit(text, colorMarketPopupFrequency, colorMarketPopupLimit);
    isInitialied = true;
}

// With a frequency of 4 and a limit of 3, the shop opens before levels 0, 4 and 8. Level 12 is a
// multiple of 4 as well, but it is not below 4 * 3 = 12, so the openings end there. Nothing opens
// without player data or when all palettes are full.
bool PaintPanel::ShouldOpenColorMarketBefore(int levelIndex) const {
    if (!FirebaseController::ShowColorMarketBeforePainting) return false;
    // A frequency of 0 or less would divide by zero: the shop never opens then.
    if (colorMarketPopupFrequency <= 0) return false;
    if (!gameData_ || gameData_->IsAllPalettesFull()) return false;
    // Widened so that the product of frequency and limit, both of which can come from
    // configuration text, is not computed in int.
    const long long l = levelIndex;
    return l % colorMarketPopupFrequency == 0 &&
           l < static_cast<long long>(colorMarketPopupFrequency) * colorMarketPopupLimit;
}

void PaintPanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    if (!isInitialied) Initialize();
    GameManager* game = gameManager;
    // Start may have run before the game had its data, so the lookup is repeated here while the
    // pointer is still null.
    if (!gameData_ && game) gameData_ = game->gameData;
    LevelManager* levels = game ? game->levelManager : nullptr;

    const int level = levels ? levels->CurrentLevelIndex : 0;
    forceOpenColorMarket = ShouldOpenColorMarketBefore(level);
    // Gameplay either starts now or is held back until the shop closes, when
    // ColorMarketPanelHidden starts it. The -1 sent to the shop names no palette, unlike a press
    // on an empty can, which sends that can's palette index.
    if (!forceOpenColorMarket) {
        if (PaintManager* paint = Paint()) paint->ExecuteDelayedGameplayStart();
    } else {
        OnColorShopRequested.Invoke(-1);
    }

    // The two previews exclude each other: an accepted challenge shows the order picture, and any
    // other level shows the normal preview.
    const bool order = ChallengePanel::IsChallengeAccepted;
    if (previewImageForOrderLevel) {
        if (order && levels)
            if (engine::Texture2D* picture = levels->orderLevelImageTexture())
                previewImageForOrderLevel->SetSprite(picture->name());
        SetShown(previewImageForOrderLevel, order);
    }
    SetShown(previewImage, !order);

    BuildColorButtons();
    BuildShapeLayers();
    // Has to follow BuildColorButtons, because the mark is hung on a can of the new strip.
    // Painting begins with layer 0; later layers move the mark through
    // PaintManager_OnSendLayerImage.
    MarkDesignColor(0);
    // Done once only, since it adds an offset to the current positions and a second run would
    // raise the buttons again. It comes before the slide because it sets the height the palette
    // slides to.
    if (!layoutDone_) ApplyShortScreenLayout();

    SlideY(colorPalettePanel, colorPaletteTweenTargetY, kSlideDuration);
    SlideY(shapeLayersPanel, 0.0f, kSlideDuration);

    if (confirmButton) {
        confirmButton->gameObject()->SetActive(true);
        confirmButton->SetInteractable(false);
    }
    // A pulse left over from an earlier show loops without end, so it is stopped before its marker
    // is hidden.
    markerPulse_.Kill();
    SetShown(overlayRefillIndicator, false);
    if (previewImage && levels && levels->CurrentLevelPreview) previewImage->SetSprite(levels->CurrentLevelPreview->name());
    if (openColorShopButton) openColorShopButton->SetActive(FirebaseController::InGameMarketAvailable);
    // The store picks the spray can earned through level progress, if none is picked yet:
    // the offer screen at the end of the level fills it up.
    if (StorePanel* store = StorePanel::Instance()) store->SetRandomIndex();
}

// Rebuilds the strip from the player's palettes. holders_, buttons_ and separatorWidths_ get one
// entry per palette in the same order, so a palette index is valid in all three or in none; code
// that checks one of them relies on this.
void PaintPanel::BuildColorButtons() {
    // Runs while holders_ still lists the old palettes, because it has to switch off their fill
    // indicators.
    DisablePopup();
    holders_.clear();
    buttons_.clear();
    separatorWidths_.clear();
    engine::Scene* scene = gameObject()->scene();
    if (!colorButtonContainer || !scene) return;
    engine::Transform& strip = colorButtonContainer->transform();
    ClearChildren(strip);
    if (!gameData_) return;

    engine::WeakRef<PaintPanel> self(this);
    const auto& palettes = gameData_->colorPaletteData;
    for (std::size_t p = 0; p < palettes.size(); ++p) {
        const int paletteIndex = static_cast<int>(p);
        engine::GameObject* holderObject =
            colorPickPaletteTemplate ? engine::Instantiate(colorPickPaletteTemplate, *scene, &strip) : nullptr;
        auto* holder = holderObject ? holderObject->GetComponent<ColorPickPalette>() : nullptr;
        if (!holder) return;  // a scene without its templates has no strip
        holderObject->SetName("Palette" + std::to_string(p));  // unique paths for presses by name
        holders_.push_back(holder);
        buttons_.emplace_back();
        // Stays 0 for the first palette, which has no separator in front of it.
        // SetFillPopupPosition adds this width to find the middle of the cans.
        float separatorWidth = 0.0f;
        if (p > 0 && paletteSeparatorTemplate)
            if (engine::GameObject* separator = engine::Instantiate(paletteSeparatorTemplate, *scene, &holderObject->transform()))
                if (auto* rt = separator->GetComponent<engine::RectTransform>()) separatorWidth = rt->rect().width;
        separatorWidths_.push_back(separatorWidth);
        // Cans go into a row inside the holder when there is a row template, and straight into the
        // holder otherwise. Only a row brings an image for the fill indicator.
        engine::Transform* canParent = &holderObject->transform();
        if (canRowTemplate)
            if (engine::GameObject* row = engine::Instantiate(canRowTemplate, *scene, &holderObject->transform())) {
                canParent = &row->transform();
                holder->SetFillIndicator(row->GetComponent<engine::Image>());
            }
        holder->SetActiveFillIndicator(false);

        const auto& colors = palettes[p].colorData;
        for (std::size_t c = 0; c < colors.size(); ++c) {
            engine::GameObject* canObject =
                colorPickButtonTemplate ? engine::Instantiate(colorPickButtonTemplate, *scene, canParent) : nullptr;
            auto* button = canObject ? canObject->GetComponent<ColorPickButton>() : nullptr;
            if (!button) continue;
            canObject->SetName("Can" + std::to_string(c));
            // The two indexes given here come back in OnValueChanged and through PaletteIndex,
            // which is how a press is traced to its entry in the player's data.
            button->Initialize(colors[c].color, paletteIndex, static_cast<int>(c));
            if (button->Toggle()) button->Toggle()->SetGroup(colorButtonContainer);
            button->OnValueChanged.Subscribe([self](bool on, ColorPickButton* b, int pi, int ci) {
                if (auto* me = self.get()) me->ColorPickButton_OnValueChanged(on, b, pi, ci);
            });
            button->OnEmptySprayCanClicked.Subscribe([self](ColorPickButton* b) {
                if (auto* me = self.get()) me->ColorPickButton_OnEmptySprayCanClicked(b);
            });
            button->SetFullness(colors[c].fullness);
            buttons_.back().push_back(button);
        }
        // A locked palette is built too, just inactive, so that strip indexes keep matching the
        // data. RefillColorPickButtons can then show it without a rebuild.
        holderObject->SetActive(palettes[p].isUnlocked);
    }
    // The first can is selected after its handlers are attached and its fullness is set, because
    // the handler tests IsEmpty before it passes the colour to PaintManager.
    if (ColorPickButton* first = ColorButton(0, 0))
        if (first->Toggle()) first->Toggle()->SetIsOn(true);
    // Comes last, when it is settled which palettes are active and how many cans each one holds.
    RebuildLayout(colorButtonContainer);
}

void PaintPanel::BuildShapeLayers() {
    uiLayerItemsList.clear();
    engine::Scene* scene = gameObject()->scene();
    if (!shapeLayerContainer || !scene) return;
    ClearChildren(shapeLayerContainer->transform());
    GameManager* game = gameManager;
    LevelManager* levels = game ? game->levelManager : nullptr;
    const LevelData* level = levels ? levels->CurrentLevelInstance.levelData : nullptr;
    if (!level || !shapeLayerItemTemplate) return;
    for (const auto& layer : level->layerDatas) {
        engine::GameObject* o = engine::Instantiate(shapeLayerItemTemplate, *scene, &shapeLayerContainer->transform());
        auto* item = o ? o->GetComponent<ShapeLayerItem>() : nullptr;
        if (item) item->UpdateImage(layer.texture ? layer.texture->name() : layer.sprite);
        if (o) o->SetName("Layer" + std::to_string(uiLayerItemsList.size()));
        // Adds an entry even when the item could not be made, so that a position in the list stays
        // equal to the layer index StencilArrived uses.
        uiLayerItemsList.emplace_back(item);
    }
    RebuildLayout(shapeLayerContainer);
}

// Raises the palette so that its height less a screen-dependent part s comes to at least 200. On a
// screen 960 high, s is 1920 / 960 * 50 = 100; a palette 250 high leaves 150, so the offset is 50.
// On a screen 1920 high, s is 50, which leaves exactly 200 and an offset of 0.
void PaintPanel::ApplyShortScreenLayout() {
    layoutDone_ = true;
    const float h = colorPalettePanel ? colorPalettePanel->rect().height : 0.0f;
    const float s = 1920.0f / static_cast<float>(engine::Screen::height()) * 50.0f;
    const float offset = h - s < 200.0f ? 200.0f - (h - s) : 0.0f;
    if (offset != 0.0f) {
        // The confirm and shop buttons go up by the same offset as the palette, so their distance
        // from it is kept.
        auto raise = [offset](engine::RectTransform* rt) {
            if (rt) rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vec2(0.0f, offset));
        };
        raise(RectOf(confirmButton));
        if (openColorShopButton) raise(openColorShopButton->GetComponent<engine::RectTransform>());
    }
    colorPaletteTweenTargetY = offset;
}

// Slides only y and leaves x as it stands at each step. Without a rect there is nothing to move,
// and the completion call runs at once so that the caller's follow-up still happens.
void PaintPanel::SlideY(engine::RectTransform* rt, float y, float duration, std::function<void()> done) {
    if (!rt) {
        if (done) done();
        return;
    }
    // A show during a hide, or the reverse, would otherwise leave two tweens pulling the same
    // panel. The new slide starts from wherever the old one left it.
    TweenManager::KillTarget(rt);
    engine::WeakRef<engine::RectTransform> target(rt);
    engine::Tween t = TweenManager::To([target] { return target ? target->anchoredPosition().y : 0.0f; },
                                       [target](float v) {
                                           if (target) target->SetAnchoredPosition({target->anchoredPosition().x, v});
                                       },
                                       y, duration)
                          .WithTarget(rt)
                          .WithGuard(rt->LifeToken());
    if (done) t.OnComplete(std::move(done));
}

void PaintPanel::ColorPickButton_OnValueChanged(bool isChecked, ColorPickButton* button, int paletteIndex, int colorIndex) {
    // Moving the selection also reports the can that was switched off; only the one switched on
    // matters here.
    if (!isChecked) return;
    DisablePopup();
    // An empty can may be selected, but PaintManager is not told and keeps the colour it had.
    if (button && !button->IsEmpty())
        if (PaintManager* paint = Paint()) paint->ChangeColor(button, paletteIndex, colorIndex);
}

void PaintPanel::ColorPickButton_OnEmptySprayCanClicked(ColorPickButton* button) {
    if (!button) return;
    DisablePopup();
    // Remembered for Refill, which runs later from a popup button and does not know which can was
    // pressed.
    emptyColorPaletteIndex = button->PaletteIndex();
    // Configuration decides where an empty can leads: to the colour shop opened for its palette,
    // or to the small refill popup over the strip.
    if (FirebaseController::InGameFillOpensMarket)
        OnColorShopRequested.Invoke(emptyColorPaletteIndex);
    else
        ScrollPaletteToMiddle(emptyColorPaletteIndex);
}

// Finds the palette's place in the panel by adding the strip's own scroll position. A holder at x
// 400 and 430 wide, a strip at -100 and a separator of 20 give 400 + 200 - 100 + 20 = 520. The
// divisor 2.15 puts the popup slightly left of the exact half. Its y is not touched.
void PaintPanel::SetFillPopupPosition(int paletteIndex) {
    GameManager* game = gameManager;
    if (!game || game->CurrentGameState() != GameState::Paint) return;
    if (paletteIndex < 0 || paletteIndex >= static_cast<int>(holders_.size()) || !fillPopup) return;
    auto* popup = fillPopup->GetComponent<engine::RectTransform>();
    auto* holder = RectOf(holders_[static_cast<std::size_t>(paletteIndex)]);
    auto* strip = RectOf(colorButtonContainer);
    if (!popup || !holder || !strip) return;
    const float x = holder->anchoredPosition().x + holder->rect().width / 2.15f + strip->anchoredPosition().x +
                    separatorWidths_[static_cast<std::size_t>(paletteIndex)];
    popup->SetAnchoredPosition({x, popup->anchoredPosition().y});
}

// Opens the refill popup over a palette and scrolls that palette towards the middle of the panel.
// It is reached from a press on an empty can and from PaintManager_OnDyeConsumedUI.
void PaintPanel::ScrollPaletteToMiddle(int paletteIndex) {
    if (paletteIndex < 0 || paletteIndex >= static_cast<int>(holders_.size())) return;
    SetFillPopupPosition(paletteIndex);

    if (fillPopup) fillPopup->SetActive(true);
    // Set here as well because the call from PaintManager_OnDyeConsumedUI involves no pressed can,
    // and both refill paths read this index.
    emptyColorPaletteIndex = paletteIndex;
    holders_[static_cast<std::size_t>(paletteIndex)]->SetActiveFillIndicator(true);
    // The price is fixed when the popup opens, and Refill charges this stored amount, so the
    // player pays what the popup shows.
    refillCost = gameData_ && paletteIndex < static_cast<int>(gameData_->colorPaletteData.size())
                     ? PaletteRefill::RefillPrice(gameData_->colorPaletteData[static_cast<std::size_t>(paletteIndex)])
                     : 0;
    // Decides which single way to refill is offered: coins when the balance covers the price,
    // otherwise a video.
    const bool canPay = gameData_ && gameData_->CanAfford(refillCost);
    SetShown(fillPopupRewardedButton, !canPay);
    SetShown(fillPopupRefillButton, canPay);
    if (fillPopupCostText) fillPopupCostText->SetText(std::to_string(refillCost));

    auto* holder = RectOf(holders_[static_cast<std::size_t>(paletteIndex)]);
    auto* strip = RectOf(colorButtonContainer);
    auto* panel = GetComponent<engine::RectTransform>();
    if (!holder || !strip || !panel) return;
    const float W = panel->rect().width;
    // The scroll that centres the palette, limited at both ends. With a panel 1000 wide and a
    // holder 300 wide at x 900, p is 900 - 350 = 550, so the strip goes to -550. If the strip is
    // 1200 wide, pmax is 700, and a holder at x 1100 asks for 750 but gets 700. A holder at x 100
    // gives -250, which becomes 0, so the strip never moves right of its start.
    const float p = holder->anchoredPosition().x + (W - holder->rect().width) * -0.5f;
    const float pmax = strip->rect().width - W * 0.5f;
    const float to = -std::max(0.0f, std::min(p, pmax));
    // A scroll still running towards another palette would fight this one over the strip's x.
    TweenManager::KillTarget(strip);
    engine::WeakRef<engine::RectTransform> target(strip);
    TweenManager::To([target] { return target ? target->anchoredPosition().x : 0.0f; },
                     [target](float v) {
                         if (target) target->SetAnchoredPosition({v, target->anchoredPosition().y});
                     },
                     to, kScrollDuration)
        .WithTarget(strip)
        .WithGuard(strip->LifeToken());
}

void PaintPanel::DisablePopup() {
    if (!IsFillPopupShown()) return;
    fillPopup->SetActive(false);
    // All indicators are switched off, whichever palette the popup was opened for. The early
    // return above skips this work on the many calls made while the popup is hidden.
    for (ColorPickPalette* holder : holders_) holder->SetActiveFillIndicator(false);
}

void PaintPanel::Refill(bool useCurrency) {
    if (!gameData_ || emptyColorPaletteIndex < 0 ||
        emptyColorPaletteIndex >= static_cast<int>(gameData_->colorPaletteData.size()))
        return;
    // The button is only offered with enough coins; a refill that cannot be paid does nothing.
    if (useCurrency && !gameData_->CanAfford(refillCost)) return;
    // After the first refill, running out of dye no longer opens the popup by itself;
    // PaintManager_OnDyeConsumedUI tests this flag.
    gameData_->SetIsFirstFill(false);
    for (auto& color : gameData_->colorPaletteData[static_cast<std::size_t>(emptyColorPaletteIndex)].colorData)
        color.fullness = 1.0f;
    // The balance was checked above, before any dye was added, so the result is not tested again.
    if (useCurrency) gameData_->TrySpend(refillCost);
    RefillColorPickButtons(emptyColorPaletteIndex);
    DisablePopup();
}

void PaintPanel::RefillWithVideo() {
    auto* ads = PellamSDK::Ads::AdManager::Instance();
    if (!ads) return;
    engine::WeakRef<PaintPanel> self(this);
    // The answer comes after the video, when the panel may already be gone. A video that was not
    // watched to its reward changes nothing, and an earned one refills without charging coins.
    ads->ShowRewarded(RewardedTypeName(RewardedTypes::PopupColorFill), [self](bool earned) {
        auto* me = self.get();
        if (!me || !earned) return;
        if (auto* events = gameevents::Game()) events->InGamePopupInsufficientFundColorFillButtonCompleted();
        me->Refill(false);
    });
}

// Updates only what is on screen; Refill has already written the full values to the player's data.
// The holder is activated too, so a palette that was built hidden appears, and the layout is
// rebuilt because the strip may have grown.
void PaintPanel::RefillColorPickButtons(int paletteIndex) {
    if (holders_.empty() || paletteIndex < 0 || paletteIndex >= static_cast<int>(holders_.size())) return;
    holders_[static_cast<std::size_t>(paletteIndex)]->gameObject()->SetActive(true);
    for (ColorPickButton* button : buttons_[static_cast<std::size_t>(paletteIndex)]) button->SetFullness(1.0f);
    RebuildLayout(colorButtonContainer);
}

void PaintPanel::ColorMarketPanelHidden() {
    // When the flag is false, OnShowPanel has already started gameplay, so closing a shop opened
    // later from an empty can must not start it here.
    if (!IsShown() || !forceOpenColorMarket) return;
    if (PaintManager* paint = Paint()) paint->ExecuteDelayedGameplayStart();
}

void PaintPanel::ConfirmButtonClicked() {
    PaintManager* paint = Paint();
    if (!paint) return;
    // Spraying is stopped and locked before the layer changes, so no paint lands during the
    // change. The confirm button is disabled first as well, which keeps a second press from
    // skipping a layer. StencilArrived sets CanPaint again.
    paint->StopParticles();
    if (confirmButton) confirmButton->SetInteractable(false);
    paint->CanPaint = false;
    paint->ChangeLayer();
}

// Brings in the stencil of a new layer by flying it from the top-left corner of the view to the
// paint position. The start point lies at the camera's distance from z = 0 plus 0.62, so a camera
// at z = -10 gives a depth of 10.62. The design mark is moved first, so it is right even if a
// missing object ends the method early.
void PaintPanel::PaintManager_OnSendLayerImage(int index) {
    MarkDesignColor(index);
    PaintManager* paint = Paint();
    GameManager* game = gameManager;
    if (!paint || !game || !game->levelManager || !paint->layerParentTransform) return;
    engine::Material* material = paint->layerRenderer ? paint->layerRenderer->material() : nullptr;
    // The stencil starts from the top-left corner of the view as the camera stands now. Its
    // holder is put there, not the stencil alone: the camera may have moved since the stage
    // placed the holder, and a stencil shifted on its holder would land beside the piece.
    if (engine::Camera* camera = engine::Camera::main())
        paint->layerParentTransform->SetPosition(
            camera->ViewportToWorldPoint({0.0f, 1.0f, std::fabs(camera->transform().position().z) + 0.62f}));
    if (material) material->SetInt("_ZTest", 6);  // not-equal: the stencil draws over the piece

    // The flight, as one 0..1 tween so that it can give way: when something
    // else puts the stencil down meanwhile, it is left where it was put and
    // the hand-over happens at once.
    engine::Transform& parent = *paint->layerParentTransform;
    // Read only now, after the holder was moved to the corner, or the flight would begin at the
    // previous layer's place.
    const engine::Vec3 fromPosition = parent.position(), toPosition = game->levelManager->LayerPaintPosition();
    const engine::Vec3 fromScale = parent.localScale();
    // The stencil takes on the size of the animated layer while it flies. Without that renderer it
    // keeps its own scale and only the position changes.
    const engine::Vec3 toScale =
        paint->animatedLayerRenderer ? paint->animatedLayerRenderer->transform().localScale() : fromScale;
    // The old flight is killed before the flag is cleared; otherwise it would see an unfinished
    // flight and move the stencil alongside the new one.
    stencilFlight_.Kill();
    flightDone_ = false;
    engine::WeakRef<PaintPanel> self(this);
    engine::WeakRef<engine::GameObject> target(parent.gameObject());
    // The last position the flight wrote. It is shared because the tween's steps run after this
    // method has returned, and each compares it with where the stencil really is.
    auto written = std::make_shared<engine::Vec3>(fromPosition);
    auto progress = std::make_shared<float>(0.0f);
    stencilFlight_ =
        TweenManager::To([progress] { return *progress; },
                         [self, target, written, progress, fromPosition, toPosition, fromScale, toScale](float t) {
                             PaintPanel* me = self.get();
                             engine::Transform* tr = target ? &target.get()->transform() : nullptr;
                             if (!me || !tr || me->flightDone_) return;
                             const engine::Vec3 at = tr->position();
                             // If the flight wrote x = 1 and the next step finds x = 3, other code
                             // has placed the stencil, so it stays at 3 and the hand-over runs.
                             // The small tolerance keeps rounding in the transform from being
                             // taken for such a move.
                             if (glm::length(at - *written) > 1e-5f) {  // put down by someone else
                                 me->StencilArrived();
                                 return;
                             }
                             *progress = t;
                             *written = fromPosition + (toPosition - fromPosition) * t;
                             tr->SetPosition(*written);
                             tr->SetLocalScale(fromScale + (toScale - fromScale) * t);
                         },
                         1.0f, kStencilFlight)
            .WithGuard(LifeToken())
            .OnComplete([self] {
                // The normal end of the flight. The setter can reach StencilArrived as well, and
                // flightDone_ makes sure that only one call per flight does the work.
                if (auto* me = self.get()) me->StencilArrived();
            });
}

// Ends the flight and gives painting back to the player. It puts the stencil's depth test back,
// removes the item of the layer now being painted from the list, and only then unlocks the stage.
void PaintPanel::StencilArrived() {
    if (flightDone_) return;
    // Set before the kill, so a further call caused by stopping the tween returns at the top.
    flightDone_ = true;
    stencilFlight_.Kill();
    PaintManager* p = Paint();
    if (!p) return;
    if (p->layerRenderer) p->layerRenderer->material()->SetInt("_ZTest", 2);  // less
    const int layer = p->CurrentLayerIndex;
    // The entries are weak references: an item already destroyed gives null and is skipped. The
    // list itself is not shortened, so later layer indexes still fit.
    if (layer >= 0 && layer < static_cast<int>(uiLayerItemsList.size()))
        if (auto* item = uiLayerItemsList[static_cast<std::size_t>(layer)].get()) RemoveChild(item->gameObject());
    // The depth test and the list are put in order either way, but an ended stage must not have
    // painting switched on again.
    if (!p->IsGameplayActive()) return;  // the stage was ended meanwhile
    p->CanPaint = true;
    p->DeActivateAnimatedLayerRenderer();
    p->AllowPaintingAndChanginglayer();
}

void PaintPanel::PaintManager_OnDyeConsumed(int /*paletteIndex*/, int /*colorIndex*/) {
    if (overlayRefillIndicator) {
        // The pulse repeats without end, so one started earlier has to be stopped or two would
        // scale the same marker.
        markerPulse_.Kill();
        overlayRefillIndicator->gameObject()->SetActive(true);
        engine::Transform& marker = overlayRefillIndicator->transform();
        engine::Sequence pulse = TweenManager::NewSequence();
        // Shrinks to 0.9 in half a second and returns to 1.0 in the next, a beat of one second. It
        // goes on until PaintManager_OnDyeConsumedUI or the next show stops it.
        pulse.Append(engine::ScaleTo(marker, 0.9f, 0.5f).WithEase(engine::Ease::Linear))
            .Append(engine::ScaleTo(marker, 1.0f, 0.5f).WithEase(engine::Ease::Linear));
        pulse.WithLoops(-1, engine::LoopType::Restart).WithGuard(overlayRefillIndicator->LifeToken());
        markerPulse_ = pulse;
    }
    DisablePopup();
    PlayShine();
}

void PaintPanel::PaintManager_OnDyeConsumedUI(int paletteIndex, int /*colorIndex*/) {
    markerPulse_.Kill();
    SetShown(overlayRefillIndicator, false);
    // The popup opens unasked only until the player's first refill, and only where empty cans lead
    // to the popup and not to the shop.
    if (gameData_ && gameData_->IsFirstFill && !FirebaseController::InGameFillOpensMarket)
        ScrollPaletteToMiddle(paletteIndex);
}

// Keeps the refill marker on the spray can while the marker is visible. Working in LateUpdate
// places it after the can has moved in this frame's Update.
void PaintPanel::LateUpdate() {
    if (!overlayRefillIndicator || !overlayRefillIndicator->gameObject()->activeSelf()) return;
    PaintManager* paint = Paint();
    engine::Camera* camera = engine::Camera::main();
    auto* panel = GetComponent<engine::RectTransform>();
    if (!paint || !paint->sprayCan || !camera || !panel) return;
    const engine::Vec3 v = camera->WorldToViewportPoint(paint->sprayCan->transform().position());
    const engine::Rect r = panel->rect();
    // The viewport runs from 0 to 1, counted from the bottom left. On a panel 1000 by 2000, a can
    // at (0.5, 0.25) puts the marker at (500, 500).
    overlayRefillIndicator->SetAnchoredPosition({v.x * r.width, v.y * r.height});
}

// One sweep of the shine over the shop button, left edge to right edge in 1 s;
// it shows only while it moves.
void PaintPanel::PlayShine() {
    if (!shine_) return;
    auto* rt = shine_->rectTransform();
    auto* parent = rt ? rt->parentRect() : nullptr;
    if (!rt || !parent) return;
    // A new event can come during a sweep. The old one is killed before the alpha is raised below,
    // because its kill callback sets the alpha to 0 and would hide the new sweep.
    TweenManager::KillTarget(rt);
    // A button 200 wide with a shine 50 wide gives 75, so the sweep runs from -75 to 75. The floor
    // of 0 keeps a shine wider than the button from running backwards.
    const float half = std::max(0.0f, (parent->rect().width - rt->rect().width) * 0.5f);
    engine::WeakRef<engine::RectTransform> target(rt);
    engine::WeakRef<engine::Image> image(shine_);
    rt->SetAnchoredPosition({-half, rt->anchoredPosition().y});
    shine_->SetAlpha(0.6f);
    TweenManager::To([target] { return target ? target->anchoredPosition().x : 0.0f; },
                     [target](float x) {
                         if (target) target->SetAnchoredPosition({x, target->anchoredPosition().y});
                     },
                     half, 1.0f)
        .WithEase(engine::Ease::Linear)
        .WithTarget(rt)
        .WithGuard(rt->LifeToken())
        .OnKill([image] {
            if (auto* i = image.get()) i->SetAlpha(0.0f);
        });
}

// Puts the panel away while its two strips slide out. The confirm button vanishes at once, and
// OnShowPanel brings it back.
void PaintPanel::OnHidePanel() {
    BaseUIPanel::OnHidePanel();
    if (confirmButton) confirmButton->gameObject()->SetActive(false);
    engine::WeakRef<PaintPanel> self(this);
    SlideY(shapeLayersPanel, kHiddenLayersY, kSlideDuration);
    // Only this slide carries the follow-up, since both last kSlideDuration. Without a palette
    // panel SlideY runs it immediately.
    SlideY(colorPalettePanel, kHiddenPaletteY, kSlideDuration, [self] {
        // Hidden again once the strips are away, unless the panel was shown meanwhile.
        if (auto* me = self.get(); me && !me->IsShown()) me->BaseUIPanel::OnHidePanel();
    });
}
