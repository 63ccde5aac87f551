#pragma once
// The paint panel. Its screen comes later; the screen flow routes its colour
// shop request and the shop's refills and closing back to it.
#include "platform/core/Event.h"
#include "ui/BaseUIPanel.h"

class PaintPanel : public BaseUIPanel {
public:
    engine::Event<int> OnColorShopRequested;  // (selectedPaletteIndex, -1 none)
    virtual void RefillColorPickButtons(int /*paletteIndex*/) {}
    virtual void ColorMarketPanelHidden() {}
};
