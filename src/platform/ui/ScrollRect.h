#pragma once
// A scroll view: a content box moved inside a viewport box by dragging, with
// optional inertia. Positions are also readable and settable as normalized
// values: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
//
// onValueChanged fires once in every frame in which the content moved, whoever
// moved it (a finger, inertia, code or a tween), so things pinned to the content
// can follow.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
public:
    enum class MovementType {
        Unrestricted = 0,  // the content goes wherever it is pushed
        Clamped = 2,       // the content never leaves the viewport's edges
    };

    // The moving box; may be null (then nothing scrolls).
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* rt);
    // The visible box; null means our own box.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType t) { movementType_ = t; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of the speed kept after one second of coasting (0..1).
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r < 0 ? 0 : (r > 1 ? 1 : r); }

    Vec2 velocity() const { return velocity_; }  // content units per second
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vec2(0); }
    bool dragging() const { return dragFinger_ >= 0; }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return NormalizedAlong(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAlong(0, v); }
    float verticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAlong(1, v); }

    // The content's bounding box and the view box, both in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    Event<Vec2> onValueChanged;
    Event<> onBeginDrag;
    Event<> onEndDrag;

    // Called by the event system; one finger drags at a time.
    void OnBeginDrag(const PointerEventData& e);
    void OnDrag(const PointerEventData& e);
    void OnEndDrag(const PointerEventData& e);

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    // Moves the content by a delta given in viewport units.
    void MoveContentBy(Vec2 viewDelta);
    Vec2 ViewDeltaToContentParent(Vec2 viewDelta) const;
    // How far the content must move (viewport units) to respect the clamp.
    Vec2 ClampOffset() const;
    bool ViewUsable() const;
    Vec2 ScreenToView(Vec2 screen) const;

    WeakRef<RectTransform> content_;
    WeakRef<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Clamped;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vec2 velocity_{0, 0};
    int dragFinger_ = -1;
    Vec2 dragStartView_{0, 0};
    Vec2 contentStart_{0, 0};  // content local position when the drag began
    Vec2 lastContentPos_{0, 0};
    bool hasLast_ = false;
};

}  // namespace engine
