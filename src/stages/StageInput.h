#pragma once
// The touch the scrape and paint stages work with: the first finger, when it
// is on the play field (not in its first frame, not lifting, not over the UI),
// and the ray a tool follows from it, shifted up by an offset in screen heights
// so the finger does not hide the tool.
#include <optional>

#include "platform/input/Touch.h"
#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"

class StageInput {
public:
    // Null when there is no touch, or the first one began this frame, ended, or is over a UI element.
    static std::optional<engine::Touch> TouchOnPlayField();
    // From the main camera through the touch shifted by offset x screen height pixels.
    static std::optional<engine::Ray> ShiftedRay(const engine::Touch& touch, engine::Vec2 offset);
    // The world point at a viewport point, `distance` in front of the main camera.
    static engine::Vec3 ViewportPoint(engine::Vec2 viewport, float distance);
};
