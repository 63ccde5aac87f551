#pragma once
// The box of a UI object inside its parent's box.
//
// The object's Transform keeps the truth about where it is (local position,
// rotation, scale), so anything that moves transforms moves widgets too. The
// anchored position is read back from the local position: it is the offset of
// the pivot from the anchor point, the spot between anchorMin and anchorMax (in
// the parent's box) picked by the pivot. When a box changes size, anchors or
// pivot, every box below it keeps its anchored position, so stretched and
// corner-anchored children follow the resize the way a layout artist expects.
//
// Units are canvas units; under a screen canvas the world is in screen pixels.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/Rect.h"

namespace engine {

class GameObject;
class Scene;

class RectTransform : public Component {
public:
    RectTransform() { placesUi_ = true; }

    // The RectTransform of an object, added when it has none.
    static RectTransform* Ensure(GameObject* object);
    // A new object with a RectTransform under `parent` (a scene root when null).
    static RectTransform* CreateObject(Scene& scene, std::string name, RectTransform* parent = nullptr);

    // Fractions of the parent's box; default (0.5, 0.5) for both.
    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Fraction of the own box that sits on the anchored position; default (0.5, 0.5).
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    // Size beyond the anchors' span; the full size when both anchors meet. Default 100 x 100.
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);

    // Fills the parent: anchors at its corners, no extra size, no offset.
    void StretchToParent();
    // Sets sizeDelta so that the box is `size` with the current anchors.
    void SetSize(Vec2 size);
    void SetSizeAlongAxis(int axis, float size);  // axis 0 = x, 1 = y

    // The box in local space, relative to the pivot (x, y = bottom-left corner).
    Rect rect() const;
    // The same for a given parent box size (used while walking a tree top-down).
    Rect RectForParentSize(Vec2 parentSize) const;
    // The parent's RectTransform, or null for a root box.
    RectTransform* parentRect() const;

    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Bounding box of the world corners (screen pixels under a screen canvas).
    Rect ScreenRect() const;
    // Whether a screen point falls inside the box as it is drawn (scale and rotation applied).
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // Bounding box in the units of the root canvas, origin at the canvas's bottom-left.
    Rect CanvasRect() const;

    // The quad test shared with the UI ray caster: is `p` inside the four xy corners?
    static bool QuadContains(const Vec3 corners[4], Vec2 p);

private:
    Vec2 AnchorReference() const;  // where the pivot sits with a zero anchored position
    void SetLocalXY(Vec2 anchored);
    template <typename Fn>
    void ChangeKeepingLayout(Fn&& change);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
