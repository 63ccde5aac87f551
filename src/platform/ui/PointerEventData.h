#pragma once
// What the event system tells a widget about one pointer.
#include "platform/math/MathTypes.h"

namespace engine {

struct PointerEventData {
    int fingerId = 0;            // the touch's finger (the mouse is finger 0)
    Vec2 position{0, 0};         // screen pixels, bottom-left origin
    Vec2 pressPosition{0, 0};    // where the finger went down
    Vec2 delta{0, 0};            // pixels moved since the last frame
};

}  // namespace engine
