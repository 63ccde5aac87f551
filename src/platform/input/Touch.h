#pragma once
// One finger on the screen as seen during one frame.
#include "platform/math/MathTypes.h"

namespace engine {

enum class TouchPhase {
    Began = 0,       // first frame of the finger
    Moved = 1,       // held and moved since the last frame
    Stationary = 2,  // held without moving
    Ended = 3,       // lifted; last frame the finger is listed
    Canceled = 4,    // taken away by the system (pause); last frame the finger is listed
};

struct Touch {
    int fingerId = -1;               // stable for the life of the finger; the mouse is finger 0
    Vec2 position{0, 0};             // screen pixels, origin at the bottom-left, y up
    Vec2 deltaPosition{0, 0};        // pixels moved since the last frame (0 in the Began frame)
    TouchPhase phase = TouchPhase::Canceled;

    // Held this frame (began, moved or stationary).
    bool IsDown() const {
        return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    }
};

}  // namespace engine
