#pragma once
// The holder of one palette's cans in the paint panel's strip. Its fill
// indicator marks the palette whose refill popup is open.
#include "platform/core/Component.h"

namespace engine {
class Image;
}

class ColorPickPalette : public engine::Component {
public:
    engine::Image* fillIndicator = nullptr;  // may be null

    void SetFillIndicator(engine::Image* image) { fillIndicator = image; }
    void SetActiveFillIndicator(bool on);
};
