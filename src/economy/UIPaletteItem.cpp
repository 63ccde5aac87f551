/*
 * Runs one palette row: builds a picture per colour, prices the missing dye and switches between
 * tick, refill button and video button. Initialize, UpdatePalette, CheckInsufficientFunds and
 * RefillPalette all go through CalculateRefillCost, which hides the video button each time. Only
 * CheckInsufficientFunds shows that button, so it has to be called again with the coin balance
 * after the row changes. Paid and video refills both end in RefillPalette, which reports the
 * charge through OnRefilledPalette and deducts no coins itself.
 */
#include "economy/UIPaletteItem.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/RewardedTypes.h"
#include "economy/GameEvents.h"
#include "economy/PaletteRefill.h"
#include "economy/UIColorItem.h"
#include "game/ColorPaletteData.h"
#include "game/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
void SetShown(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void UIPaletteItem::Awake() {
    engine::WeakRef<UIPaletteItem> self(this);
    if (refillButton)
        refillButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->RefillPalette(true);
        });
    if (fillWithVideoButton)
        fillWithVideoButton->onClick.Subscribe([self] {
            if (auto* me = self.get()) me->FillWithVideo();
        });
    SetShown(fillWithVideoButton, false);
}

void UIPaletteItem::Initialize(ColorPaletteData* palette, int index) {
    colorPaletteData = palette;
    paletteIndex = index;
    if (!palette) return;
    if (paletteName) paletteName->SetText(palette->name);
    colorItems_.clear();
    engine::Scene* scene = gameObject()->scene();
    if (colorsParent && colorItemTemplate && scene)
        for (std::size_t c = 0; c < palette->colorData.size(); ++c) {
            engine::GameObject* o = engine::Instantiate(colorItemTemplate, *scene, &colorsParent->transform());
            auto* item = o ? o->GetComponent<UIColorItem>() : nullptr;
            if (!item) continue;
            o->SetName("Color" + std::to_string(c));
            // The item is handed a pointer into palette->colorData, so that vector must not be
            // resized or reassigned while the row is in use.
            item->Initialize(&palette->colorData[c]);
            colorItems_.push_back(item);
        }
    CalculateRefillCost();
}

int UIPaletteItem::CalculateRefillCost() {
    if (!colorPaletteData) return refillCost = 0;
    // A full palette leaves with this whole price, not 0, so callers have to test IsPaletteFull
    // before treating the result as a charge.
    refillCost = colorPaletteData->refillCost;
    SetShown(fillWithVideoButton, false);
    if (colorPaletteData->IsPaletteFull()) {
        SetShown(refillButton, false);
        if (tick) tick->SetActive(true);
        return refillCost;
    }
    refillCost = PaletteRefill::RefillPrice(*colorPaletteData);
    if (refillCost > 0) {
        if (refillCostText) refillCostText->SetText(std::to_string(refillCost));
        if (tick) tick->SetActive(false);
        SetShown(refillButton, true);
    } else {
        if (tick) tick->SetActive(true);
        SetShown(refillButton, false);
    }
    return refillCost;
}

void UIPaletteItem::CheckInsufficientFunds(int userGold) {
    const int price = CalculateRefillCost();
    // With a price of 120, 100 coins show the video button and 120 coins show the refill button; a
    // price of 0 shows neither.
    if (!colorPaletteData || colorPaletteData->IsPaletteFull()) return;
    SetShown(refillButton, userGold >= price && price > 0);
    SetShown(fillWithVideoButton, userGold < price);
}

void UIPaletteItem::UpdatePalette() {
    for (UIColorItem* item : colorItems_) item->UpdateFill();
    CalculateRefillCost();
}

void UIPaletteItem::RefillPalette(bool useCurrency) {
    if (!colorPaletteData) return;
    // Charged at what the dye missing now costs: a full palette is never charged its whole price.
    refillCost = CalculateRefillCost();
    if (colorPaletteData->IsPaletteFull()) refillCost = 0;
    // Without gameData there is no purse to ask, so only a refill that costs nothing goes through.
    if (useCurrency && !(gameData ? gameData->CanAfford(refillCost) : refillCost <= 0)) return;
    for (auto& color : colorPaletteData->colorData) color.fullness = 1.0f;
    // Listeners run while refillCost still holds the charge and the dyes are already full;
    // UpdatePalette then overwrites refillCost, so it has to come last.
    OnRefilledPalette.Invoke(paletteIndex, useCurrency ? refillCost : 0);
    UpdatePalette();
}

void UIPaletteItem::FillWithVideo() {
    auto* ads = PellamSDK::Ads::AdManager::Instance();
    if (!ads) return;
    engine::WeakRef<UIPaletteItem> self(this);
    ads->ShowRewarded(RewardedTypeName(RewardedTypes::StoreColorFill), [self](bool earned) {
        auto* me = self.get();
        if (!me || !earned) return;
        if (auto* events = gameevents::Game()) events->ColorStoreInsufficientFundColorFillButtonCompleted();
        me->RefillPalette(false);
    });
}

void UIPaletteItem::SetInteractableRefillButton(bool interactable) {
    if (refillButton) refillButton->SetInteractable(interactable);
}
