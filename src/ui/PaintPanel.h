#pragma once
// The paint stage's panel: a scrolled strip of spray cans grouped by palette
// (one can selected at a time), the strip of layers still to paint with the
// confirm button that ends the current one, the picture of the piece (or of
// the ordered piece), and, when a can runs dry, a refill popup beside its
// palette and a pulsing marker over the spray can in the scene. It decides
// whether the colour shop opens before painting and starts the painting.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/tween/Tween.h"
#include "game/BaseUIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class ToggleGroup;
}  // namespace engine

class ColorPickButton;
class ColorPickPalette;
class GameData;
class GameManager;
class PaintManager;
class ShapeLayerItem;

class PaintPanel : public BaseUIPanel {
public:
    static constexpr float kSlideDuration = 1.0f;     // strips in and out
    static constexpr float kHiddenPaletteY = -500.0f;  // strip positions while hidden
    static constexpr float kHiddenLayersY = 220.0f;
    static constexpr float kStencilFlight = 1.0f;     // the stencil's flight onto the piece
    static constexpr float kScrollDuration = 0.5f;

    // Scene references (set by the scene builder before the object wakes; any may be null).
    GameManager* gameManager = nullptr;
    engine::ToggleGroup* colorButtonContainer = nullptr;  // the strip of palettes (the scrolled content)
    // Templates: each builds its object under the given parent and returns it.
    engine::Prefab colorPickButtonTemplate;   // carries a ColorPickButton
    engine::Prefab colorPickPaletteTemplate;  // carries a ColorPickPalette
    engine::Prefab paletteSeparatorTemplate;
    engine::Prefab canRowTemplate;            // its Image is the holder's fill indicator; the cans go in it
    engine::Prefab shapeLayerItemTemplate;    // carries a ShapeLayerItem
    engine::Prefab designMarkTemplate;        // the mark put on the can of the layer's own colour
    engine::RectTransform* shapeLayerContainer = nullptr;
    engine::RectTransform* shapeLayersPanel = nullptr;
    engine::Button* confirmButton = nullptr;
    engine::RectTransform* colorPalettePanel = nullptr;
    engine::ScrollRect* colorPaletteScrollRect = nullptr;
    engine::Image* previewImage = nullptr;
    engine::Image* previewImageForOrderLevel = nullptr;
    engine::GameObject* fillPopup = nullptr;
    engine::Button* fillPopupRefillButton = nullptr;
    engine::Button* fillPopupRewardedButton = nullptr;
    engine::Text* fillPopupCostText = nullptr;
    engine::RectTransform* overlayRefillIndicator = nullptr;
    engine::GameObject* openColorShopButton = nullptr;  // its first child is the shine

    // State.
    std::vector<engine::WeakRef<ShapeLayerItem>> uiLayerItemsList;  // one per layer, in layer order
    int emptyColorPaletteIndex = -1;
    int refillCost = 0;
    float colorPaletteTweenTargetY = 0.0f;
    bool isInitialied = false;
    int colorMarketPopupFrequency = 4;
    int colorMarketPopupLimit = 3;
    bool forceOpenColorMarket = false;

    engine::Event<int> OnColorShopRequested;  // (selectedPaletteIndex, -1 none)

    // The holders and cans of the strip as built on the last show.
    const std::vector<ColorPickPalette*>& PaletteHolders() const { return holders_; }
    const std::vector<std::vector<ColorPickButton*>>& ColorButtons() const { return buttons_; }
    ColorPickButton* ColorButton(int paletteIndex, int colorIndex) const;
    bool IsFillPopupShown() const;
    // The can that carries the mark of the colour the layer being painted was designed in (null: none).
    ColorPickButton* DesignColorButton() const;
    // Puts the mark on the can of layer `layerIndex`'s own colour (taken off when the level has none).
    void MarkDesignColor(int layerIndex);

    // Called by the screen flow.
    virtual void RefillColorPickButtons(int paletteIndex);
    virtual void ColorMarketPanelHidden();

    void Initialize();
    bool ShouldOpenColorMarketBefore(int levelIndex) const;
    void ColorPickButton_OnValueChanged(bool isChecked, ColorPickButton* button, int paletteIndex, int colorIndex);
    void ColorPickButton_OnEmptySprayCanClicked(ColorPickButton* button);
    void ScrollPaletteToMiddle(int paletteIndex);
    void SetFillPopupPosition(int paletteIndex);
    void DisablePopup();
    void Refill(bool useCurrency);
    void RefillWithVideo();
    void ConfirmButtonClicked();
    void PaintManager_OnSendLayerImage(int index);
    void PaintManager_OnDyeConsumed(int paletteIndex, int colorIndex);
    // The stencil is on the piece: the layer may be painted.
    void StencilArrived();
    bool IsStencilFlying() const { return stencilFlight_.IsActive(); }
    void PaintManager_OnDyeConsumedUI(int paletteIndex, int colorIndex);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    PaintManager* Paint() const;
    void BuildColorButtons();
    void BuildShapeLayers();
    void ApplyShortScreenLayout();
    void PlayShine();
    void SlideY(engine::RectTransform* rt, float y, float duration, std::function<void()> done = {});
    void Unsubscribe();

    GameData* gameData_ = nullptr;
    engine::Image* shine_ = nullptr;
    std::vector<ColorPickPalette*> holders_;
    std::vector<std::vector<ColorPickButton*>> buttons_;
    std::vector<float> separatorWidths_;  // per holder: the separator at its start (0 for the first)
    engine::Tween markerPulse_;
    engine::WeakRef<engine::GameObject> designMark_;
    ColorPickButton* designButton_ = nullptr;
    engine::Tween stencilFlight_;
    bool flightDone_ = true;
    bool layoutDone_ = false;
    engine::EventHandle layerHandle_, dyeUiHandle_, dyeHandle_, consumingHandle_, initialSprayHandle_;
};
