/*
 * Builds one shop row per palette a frame after Start, then keeps the rows, the refill prices and
 * the progress text in step with the game data. A currency change only re-checks what the player
 * can afford. A refill travels from the row to the panel's own event and then to OnRowRefilled,
 * which refreshes prices, unlocks the palette and updates progress. A highlight asked for before
 * the rows exist is remembered and played once they do. Hiding the shop can also release a paint
 * stage that was waiting for it.
 */
#include "ui/ColorShopPanel.h"

#include <algorithm>

#include <fmt/format.h>

#include "economy/UIPaletteItem.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "stages/PaintManager.h"

using engine::TweenManager;

void ColorShopPanel::Awake() {
    engine::WeakRef<ColorShopPanel> self(this);
    if (closeButton)
        closeButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->CloseButtonClicked();
        });
}

void ColorShopPanel::Start() {
    engine::WeakRef<ColorShopPanel> self(this);
    // The balance handed over by the event is used directly; the refill cost is not recalculated
    // here, as that happens in UpdateRefillButtons.
    if (gameData)
        currencyHandle_ = gameData->OnCurrencyChanged.Subscribe([self](int /*from*/, int to) {
            if (auto* me = self.get())
                for (UIPaletteItem* item : me->items_) item->CheckInsufficientFunds(to);
        });
    engine::StartRoutine(*this, CreateRowsNextFrame());
}

void ColorShopPanel::OnDestroy() {
    if (gameData && currencyHandle_) gameData->OnCurrencyChanged.Unsubscribe(currencyHandle_);
    // Clearing the handle keeps a second call from unsubscribing twice.
    currencyHandle_ = {};
    paletteSequence.Kill();
}

// Until this frame has passed items_ is empty, so loops over the rows do nothing and
// AnimatePalette only stores its request.
engine::Routine ColorShopPanel::CreateRowsNextFrame() {
    co_await engine::NextFrame();
    CreateRows();
}

void ColorShopPanel::CreateRows() {
    // The flag is set before the references are checked, so the rows are attempted once; later
    // calls return here.
    if (rowsCreated_) return;
    rowsCreated_ = true;
    engine::Scene* scene = gameObject()->scene();
    if (!gameData || !colorPaletteContent || !paletteItemTemplate || !scene) return;
    engine::WeakRef<ColorShopPanel> self(this);
    auto& palettes = gameData->colorPaletteData;
    for (std::size_t p = 0; p < palettes.size(); ++p) {
        engine::GameObject* o = engine::Instantiate(paletteItemTemplate, *scene, &colorPaletteContent->transform());
        auto* item = o ? o->GetComponent<UIPaletteItem>() : nullptr;
        if (!item) continue;
        o->SetName("Palette" + std::to_string(p));
        item->gameData = gameData;
        // The row receives a pointer into colorPaletteData, which is valid only as long as that
        // vector does not reallocate.
        item->Initialize(&palettes[p], static_cast<int>(p));
        // The shop's listeners as they are now (the screen flow's charge) hear of a
        // refill first, then the shop's own handler.
        item->OnRefilledPalette.Subscribe([self](int paletteIndex, int refillCost) {
            if (auto* me = self.get()) me->OnRefilledPalette.Invoke(paletteIndex, refillCost);
        });
        item->OnRefilledPalette.Subscribe([self](int paletteIndex, int) {
            if (auto* me = self.get()) me->OnRowRefilled(paletteIndex);
        });
        items_.push_back(item);
    }
    // The rows need their final positions before AnimatePalette, called below, reads a row's
    // anchored y to scroll to it.
    if (auto* layout = colorPaletteContent->gameObject()->GetComponent<engine::LayoutGroup>()) layout->Rebuild();
    // If the panel was shown before the rows existed, OnShowPanel had nothing to refresh, so that
    // work is made up for here.
    if (IsShown()) {
        UpdateRefillButtons();
        UpdatePaletteProgress();
    }
    if (pendingHighlight_ >= 0) AnimatePalette(pendingHighlight_);
}

// The unlock flag is set before the progress text is rebuilt, so the count includes this palette:
// with 3 of 10 unlocked, refilling a locked one shows "4 / 10". The highlight ends only if it was
// on the refilled row.
void ColorShopPanel::OnRowRefilled(int paletteIndex) {
    UpdateRefillButtons();
    if (gameData && paletteIndex >= 0 && paletteIndex < static_cast<int>(gameData->colorPaletteData.size()))
        gameData->colorPaletteData[static_cast<std::size_t>(paletteIndex)].isUnlocked = true;
    UpdatePaletteProgress();
    if (paletteIndex == animatedPaletteIndex) StopAnimationPalette();
}

void ColorShopPanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    for (UIPaletteItem* item : items_) item->UpdatePalette();
    UpdateRefillButtons();
    UpdatePaletteProgress();
}

// The cost is recalculated first, so that the funds check after it follows the palette's current
// state. Without game data the balance counts as 0.
void ColorShopPanel::UpdateRefillButtons() {
    const int coins = gameData ? gameData->Currency : 0;
    for (UIPaletteItem* item : items_) {
        item->CalculateRefillCost();
        item->CheckInsufficientFunds(coins);
    }
}

int ColorShopPanel::UnlockedPaletteCount() const {
    if (!gameData) return 0;
    return static_cast<int>(std::count_if(gameData->colorPaletteData.begin(), gameData->colorPaletteData.end(),
                                          [](const auto& p) { return p.isUnlocked; }));
}

void ColorShopPanel::UpdatePaletteProgress() {
    if (!progressText) return;
    const int total = gameData ? static_cast<int>(gameData->colorPaletteData.size()) : 0;
    progressText->SetText(fmt::format("{0} / {1}", UnlockedPaletteCount(), total));
}

// Pulses one row without end and scrolls it into view, replacing an earlier highlight. Before the
// rows exist only the index is kept, and the latest request wins; an index out of range is
// dropped.
void ColorShopPanel::AnimatePalette(int paletteIndex) {
    if (!rowsCreated_) {
        pendingHighlight_ = paletteIndex;
        return;
    }
    pendingHighlight_ = -1;
    if (paletteIndex < 0 || paletteIndex >= static_cast<int>(items_.size())) return;
    // Must come before the new index is stored: it resets the scale of the previously highlighted
    // row and sets animatedPaletteIndex to -1.
    StopAnimationPalette();
    animatedPaletteIndex = paletteIndex;
    UIPaletteItem* item = items_[static_cast<std::size_t>(paletteIndex)];
    engine::Transform& row = item->transform();
    // Starting at the low scale makes the loop seamless: 0.96 to 1.04 and back takes 1 s, and each
    // restart begins at the scale where the last pass ended.
    row.SetLocalScale(engine::Vec3(kPulseLow));
    engine::Sequence pulse = TweenManager::NewSequence();
    pulse.Append(engine::ScaleTo(row, kPulseHigh, kPulseStep)).Append(engine::ScaleTo(row, kPulseLow, kPulseStep));
    pulse.WithLoops(-1, engine::LoopType::Restart).WithGuard(item->LifeToken());
    paletteSequence = pulse;

    // Scroll so that the row is in view.
    auto* rowRect = item->gameObject()->GetComponent<engine::RectTransform>();
    if (!rowRect || !colorPaletteContent) return;
    const float y = rowRect->anchoredPosition().y;
    float visible = 0.0f;
    if (colorPaletteScrollRect)
        if (auto* view = colorPaletteScrollRect->viewport()) visible = view->rect().height;
    // The furthest useful scroll offset. With content 2000 high and a view of 800, H is 1200: a
    // row at y -300 scrolls to 300, while one at y -1500 stops at 1200.
    const float H = colorPaletteContent->rect().height - visible;
    const float to = y > 0.0f ? 0.0f : std::min(H, -y);
    engine::WeakRef<engine::RectTransform> content(colorPaletteContent);
    // An earlier scroll still running would write the same y, so it is stopped first.
    TweenManager::KillTarget(colorPaletteContent);
    TweenManager::To([content] { return content ? content->anchoredPosition().y : 0.0f; },
                     [content](float v) {
                         if (content) content->SetAnchoredPosition({content->anchoredPosition().x, v});
                     },
                     to, kScrollDuration)
        .WithTarget(colorPaletteContent)
        .WithGuard(colorPaletteContent->LifeToken());
}

void ColorShopPanel::StopAnimationPalette() {
    // Killing the pulse can leave the row at any scale between low and high, hence the reset to 1.
    // With nothing highlighted the index is -1 and the reset is skipped; a stored request is
    // forgotten either way.
    paletteSequence.Kill();
    if (animatedPaletteIndex >= 0 && animatedPaletteIndex < static_cast<int>(items_.size()))
        items_[static_cast<std::size_t>(animatedPaletteIndex)]->transform().SetLocalScale(engine::Vec3(1.0f));
    animatedPaletteIndex = -1;
    pendingHighlight_ = -1;
}

void ColorShopPanel::CloseButtonClicked() {
    StopAnimationPalette();
    HidePanel();
}

void ColorShopPanel::OnHidePanel() {
    BaseUIPanel::OnHidePanel();
    // The delayed start is tied to the hide hook and not to the close button, so it does not
    // depend on what hid the shop.
    if (FirebaseController::ShowColorMarketBeforePainting)
        if (paintManager) paintManager->ExecuteDelayedGameplayStart();
}
