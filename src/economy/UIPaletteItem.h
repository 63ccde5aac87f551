#pragma once
// One row of the colour shop: the palette's name, a picture per colour, and
// either a tick (nothing to refill), a refill button with its price, or,
// without enough coins, a button that refills for a rewarded video.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class ColorPaletteData;
class GameData;
class UIColorItem;

class UIPaletteItem : public engine::Component {
public:
    // Scene references (set by the row template before the object wakes; any may be null).
    engine::Prefab colorItemTemplate;  // carries a UIColorItem
    engine::RectTransform* colorsParent = nullptr;
    engine::Button* refillButton = nullptr;
    engine::Button* fillWithVideoButton = nullptr;
    engine::Text* paletteName = nullptr;
    engine::Text* refillCostText = nullptr;
    engine::GameObject* tick = nullptr;  // shown when nothing is to be refilled

    ColorPaletteData* colorPaletteData = nullptr;  // an entry of the player data
    GameData* gameData = nullptr;                  // whose coins pay; set before Initialize
    int paletteIndex = -1;
    int refillCost = 0;  // the current price

    engine::Event<int, int> OnRefilledPalette;  // (paletteIndex, refillCost charged)

    const std::vector<UIColorItem*>& ColorItems() const { return colorItems_; }

    void Initialize(ColorPaletteData* palette, int index);
    int CalculateRefillCost();
    void UpdatePalette();
    void RefillPalette(bool useCurrency);
    void CheckInsufficientFunds(int userGold);
    void FillWithVideo();
    void SetInteractableRefillButton(bool interactable);

    void Awake() override;

private:
    std::vector<UIColorItem*> colorItems_;
};
