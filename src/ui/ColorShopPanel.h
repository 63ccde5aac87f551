#pragma once
// The colour shop: one row per palette, in catalogue order, each refilled for
// coins in proportion to how empty it is, or for a rewarded video when the
// coins are short. Refilling a palette here unlocks it for the paint stage.
// The screen flow charges the price (it hears OnRefilledPalette first) and
// can ask the shop to draw attention to one palette.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "game/BaseUIPanel.h"

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class GameData;
class PaintManager;
class UIPaletteItem;

class ColorShopPanel : public BaseUIPanel {
public:
    static constexpr float kPulseLow = 0.96f, kPulseHigh = 1.04f, kPulseStep = 0.5f;  // scale, scale, seconds
    static constexpr float kScrollDuration = 0.5f;

    // Scene references (set by the scene builder before the object wakes; any may be null).
    engine::RectTransform* colorPaletteContent = nullptr;  // the scrolled list of rows
    engine::ScrollRect* colorPaletteScrollRect = nullptr;  // its scroll view (its box is the visible part)
    engine::Prefab paletteItemTemplate;                     // carries a UIPaletteItem
    engine::Button* closeButton = nullptr;
    engine::Text* progressText = nullptr;

    GameData* gameData = nullptr;
    PaintManager* paintManager = nullptr;  // starts the paint stage the shop opened before
    engine::Tween paletteSequence;
    int animatedPaletteIndex = -1;  // the row being highlighted; -1 none

    engine::Event<int, int> OnRefilledPalette;  // (paletteIndex, refillCost)

    const std::vector<UIPaletteItem*>& PaletteItems() const { return items_; }

    virtual void AnimatePalette(int paletteIndex);
    void StopAnimationPalette();
    void UpdateRefillButtons();
    void UpdatePaletteProgress();
    int UnlockedPaletteCount() const;
    void CloseButtonClicked();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    engine::Routine CreateRowsNextFrame();
    void CreateRows();
    void OnRowRefilled(int paletteIndex);

    std::vector<UIPaletteItem*> items_;
    bool rowsCreated_ = false;
    int pendingHighlight_ = -1;  // asked for before the rows were there
    engine::EventHandle currencyHandle_;
};
