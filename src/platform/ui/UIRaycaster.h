#pragma once
// Finds the graphics under a screen point, topmost first. A graphic takes part
// when its object is active, it is enabled and a raycast target, it lies under
// an enabled canvas, every canvas group above blocks ray casts, and no mask
// above clips the point away. Higher canvas sorting orders are on top; within
// a sorting order, what is drawn later is on top (children over parents, later
// siblings over earlier ones).
#include <vector>

#include "platform/math/MathTypes.h"

namespace engine {

class Graphic;
class GameObject;
class Scene;
class Selectable;
class ScrollRect;

struct RaycastResult {
    Graphic* graphic = nullptr;
    int sortingOrder = 0;  // of the canvas the graphic draws in
    int depth = 0;         // drawing order inside the scene's canvases; higher is on top
};

class UIRaycaster {
public:
    static std::vector<RaycastResult> RaycastAll(Scene& scene, Vec2 screenPoint);
    // The topmost graphic, or null.
    static Graphic* Raycast(Scene& scene, Vec2 screenPoint);

    // The widget that handles a press on `hit`: the first active, enabled one on it or above it.
    static Selectable* ClickHandlerFor(GameObject* hit);
    static ScrollRect* DragHandlerFor(GameObject* hit);
};

}  // namespace engine
