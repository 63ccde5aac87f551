#pragma once
// Turns this frame's touches into widget presses, clicks and drags. The engine
// has no UI step of its own: the scene creates one EventSystem object and its
// Update does the dispatch (the most recently enabled one is `current`; others idle).
//
// Per finger: on Began the topmost graphic under it picks the widget that gets
// the press (the first Selectable on it or above it) and the scroll view that
// may take a drag. Moving farther than pixelDragThreshold hands the finger to
// the scroll view, and the press is let go without a click. On Ended the
// widget gets pointer-up, and a click when the finger is still over it.
// Canceled touches let go without a click; pausing the application cancels
// every touch (the engine has no input hook of its own for that).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace engine {

class ScrollRect;
class Selectable;
struct PointerEventData;

class EventSystem : public Component {
public:
    static EventSystem* current();

    // Pixels a finger must travel before it starts dragging a scroll view (default 10).
    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float px) { dragThreshold_ = px < 0 ? 0 : px; }

    // Whether a raycast-target UI element is under the primary pointer (the oldest
    // finger, else the last pointer position) / under a screen point.
    static bool IsPointerOverUIElement();
    static bool IsPointerOverUIElement(Vec2 screenPoint);
    // Whether that finger is down (or lifting this frame) over a UI element;
    // -1 asks about the primary pointer, as the no-argument form does.
    static bool IsPointerOverGameObject(int fingerId = -1);

    // Presses a widget as a tap on it would: pointer down, up and click, at a point
    // of the widget that is on the screen and where the widget is the topmost
    // press target. False (and nothing happens) when there is no active event
    // system, the widget is not interactable (itself, its object or a canvas
    // group), or no such point exists (hidden, covered, off-screen or scaled to nothing).
    static bool Press(Selectable* target);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Leaving the foreground takes every finger away: widgets let go without a click.
    void OnApplicationPause(bool paused) override;

private:
    struct Pointer {
        int fingerId = 0;
        WeakRef<Selectable> press;
        WeakRef<ScrollRect> drag;
        Vec2 pressPosition{0, 0};
        bool dragging = false;
    };
    void Release(Pointer p, const PointerEventData& e, bool mayClick);

    float dragThreshold_ = 10.0f;
    std::vector<Pointer> pointers_;
};

}  // namespace engine
