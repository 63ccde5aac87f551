/*
 * Moves a content box under a viewport by writing the content's local position, from a drag, from
 * coasting or from a normalized value. Bounds and clamping are worked out in the viewport's local
 * space, and the resulting deltas are converted to the space of the content's parent before they
 * are applied. A drag runs from OnBeginDrag through OnDrag to OnEndDrag, while LateUpdate measures
 * or spends velocity_ and reports movement by comparing with the position it stored last time.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
Vec2 XY(const Vec3& v) { return Vec2(v.x, v.y); }
}  // namespace

void ScrollRect::Awake() { RectTransform::Ensure(gameObject()); }

void ScrollRect::SetContent(RectTransform* rt) {
    content_ = WeakRef<RectTransform>(rt);
    // The stored last position belongs to the previous content. Without this reset the next
    // LateUpdate would take the difference between the two boxes for movement, and during a drag
    // for speed.
    hasLast_ = false;
}

void ScrollRect::SetViewport(RectTransform* rt) { viewport_ = WeakRef<RectTransform>(rt); }

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return gameObject() ? GetComponent<RectTransform>() : nullptr;
}

// A viewport with a zero scale on some axis has no inverse transform, so the conversions into its
// space would be meaningless. ScreenToView, ViewDeltaToContentParent and MoveContentBy do not
// check this themselves; callers must have done so.
bool ScrollRect::ViewUsable() const {
    RectTransform* v = viewport();
    if (!content() || !v) return false;
    Vec3 s = v->transform().lossyScale();
    return s.x != 0 && s.y != 0 && s.z != 0;
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = viewport();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    if (!ViewUsable()) return Rect{};
    Vec3 c[4];
    content()->GetWorldCorners(c);
    Transform& vt = viewport()->transform();
    Vec2 lo = XY(vt.InverseTransformPoint(c[0])), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vec2 p = XY(vt.InverseTransformPoint(c[i]));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

Vec2 ScrollRect::ScreenToView(Vec2 screen) const {
    return XY(viewport()->transform().InverseTransformPoint(Vec3(screen, 0.0f)));
}

Vec2 ScrollRect::ViewDeltaToContentParent(Vec2 d) const {
    Transform& vt = viewport()->transform();
    // A delta is a direction, not a point, so both its ends are transformed and subtracted. The
    // translation cancels out and only scale and rotation remain.
    Vec3 a = vt.TransformPoint(Vec3(0.0f)), b = vt.TransformPoint(Vec3(d, 0.0f));
    if (Transform* p = content()->transform().parent()) {
        a = p->InverseTransformPoint(a);
        b = p->InverseTransformPoint(b);
    }
    return XY(b - a);
}

void ScrollRect::MoveContentBy(Vec2 viewDelta) {
    if (viewDelta == Vec2(0)) return;
    Vec2 d = ViewDeltaToContentParent(viewDelta);
    Transform& t = content()->transform();
    Vec3 lp = t.localPosition();
    t.SetLocalPosition(Vec3(lp.x + d.x, lp.y + d.y, lp.z));
}

Vec2 ScrollRect::ClampOffset() const {
    Vec2 off(0);
    if (movementType_ != MovementType::Clamped || !ViewUsable()) return off;
    Rect view = ViewBounds(), cb = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_)) continue;
        // The content's low edge may sit anywhere between "low edges aligned" and "high edges aligned".
        float a = view.min()[axis];
        // With a view from 0 to 100 and content 300 wide, a is 0 and b is -200, so the low edge
        // may lie from -200 to 0. Content 40 wide gives b = 60, hence the min and max below: small
        // content may float inside the view.
        float b = view.max()[axis] - cb.size()[axis];
        float lo = std::min(a, b), hi = std::max(a, b);
        float m = cb.min()[axis];
        if (m < lo) off[axis] = lo - m;
        if (m > hi) off[axis] = hi - m;
    }
    return off;
}

float ScrollRect::NormalizedAlong(int axis) const {
    if (!ViewUsable()) return 0.0f;
    Rect view = ViewBounds(), cb = ContentBounds();
    float hidden = cb.size()[axis] - view.size()[axis];
    if (!(hidden > 1e-4f)) return 0.0f;  // the content fits: nothing to scroll
    return (view.min()[axis] - cb.min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedAlong(int axis, float value) {
    // The self-comparison is false only for NaN, which would otherwise end up in the content's
    // position.
    if (!ViewUsable() || !(value == value)) return;
    Rect view = ViewBounds(), cb = ContentBounds();
    float hidden = cb.size()[axis] - view.size()[axis];
    // Going up in value moves the content down or left: with the view's low edge at 0 and 200
    // units hidden, 0.5 asks for a content low edge of -100.
    float wantMin = view.min()[axis] - value * hidden;
    Vec2 d(0);
    d[axis] = wantMin - cb.min()[axis];
    MoveContentBy(d);
    velocity_[axis] = 0;
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAlong(0, p.x);
    SetNormalizedAlong(1, p.y);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    // A second finger is ignored while one is dragging; OnDrag and OnEndDrag then compare finger
    // ids to keep to the first.
    if (dragging() || !ViewUsable() || !isActiveAndEnabled()) return;
    dragFinger_ = e.fingerId;
    dragStartView_ = ScreenToView(e.pressPosition);
    Vec3 lp = content()->transform().localPosition();
    contentStart_ = Vec2(lp.x, lp.y);
    velocity_ = Vec2(0);
    // Fires before the content moves, so a listener that reads the position here, as ScrollSnap
    // does, gets the one from before the drag.
    onBeginDrag.Invoke();
    OnDrag(e);  // catch up with the distance the finger travelled before the drag began
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (e.fingerId != dragFinger_ || !ViewUsable()) return;
    // Measured from the press point each time rather than summed from per-frame deltas, so pushing
    // past a clamped edge and coming back keeps the content under the finger.
    Vec2 d = ScreenToView(e.position) - dragStartView_;
    if (!horizontal_) d.x = 0;
    if (!vertical_) d.y = 0;
    Vec2 target = contentStart_ + ViewDeltaToContentParent(d);
    Transform& t = content()->transform();
    Vec3 lp = t.localPosition();
    t.SetLocalPosition(Vec3(target.x, target.y, lp.z));
    MoveContentBy(ClampOffset());
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (e.fingerId != dragFinger_) return;
    dragFinger_ = -1;
    if (!inertia_) velocity_ = Vec2(0);
    onEndDrag.Invoke();
}

// Ends an open drag with its event, so listeners that saw onBeginDrag are not left waiting for the
// matching end.
void ScrollRect::OnDisable() {
    if (dragging()) {
        dragFinger_ = -1;
        onEndDrag.Invoke();
    }
    velocity_ = Vec2(0);
}

void ScrollRect::LateUpdate() {
    if (!ViewUsable()) return;
    float dt = Time::unscaledDeltaTime();
    Transform& t = content()->transform();
    Vec2 pos(t.localPosition().x, t.localPosition().y);
    if (dt > 0) {
        if (dragging()) {
            // Smoothed finger speed, so a flick coasts at the speed it was thrown with.
            if (hasLast_) {
                Vec2 now = (pos - lastContentPos_) / dt;
                // Closes a share of the gap to the measured speed: at dt = 0.02 that is 20
                // percent, and from 0.1 seconds upward all of it.
                velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
            }
        } else if (inertia_ && velocity_ != Vec2(0)) {
            Vec3 lp = t.localPosition();
            t.SetLocalPosition(Vec3(lp.x + velocity_.x * dt, lp.y + velocity_.y * dt, lp.z));
            // The power makes the decay independent of frame rate: two half-second steps multiply
            // to the same factor as one full second. It never quite reaches zero, so the next line
            // cuts off slow coasting.
            velocity_ *= std::pow(decelerationRate_, dt);
            if (glm::length(velocity_) < 1.0f) velocity_ = Vec2(0);
            Vec2 off = ClampOffset();
            MoveContentBy(off);
            // A correction on an axis means the content hit its limit there; only that axis stops,
            // and the other keeps coasting.
            if (off.x != 0) velocity_.x = 0;
            if (off.y != 0) velocity_.y = 0;
        } else if (!inertia_) {
            velocity_ = Vec2(0);
        }
    }
    // Read again because coasting and clamping may have moved the content since the first read.
    pos = Vec2(t.localPosition().x, t.localPosition().y);
    bool moved = hasLast_ && pos != lastContentPos_;
    lastContentPos_ = pos;
    hasLast_ = true;
    if (moved) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
