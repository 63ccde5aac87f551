#pragma once
// The colour shop. Its screen comes later; the screen flow uses its refill
// notice and asks it to draw attention to one palette.
#include "platform/core/Event.h"
#include "ui/BaseUIPanel.h"

class ColorShopPanel : public BaseUIPanel {
public:
    engine::Event<int, int> OnRefilledPalette;  // (paletteIndex, refillCost)
    virtual void AnimatePalette(int /*paletteIndex*/) {}
};
