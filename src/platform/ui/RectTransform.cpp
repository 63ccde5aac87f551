/*
 * Derives a UI box from four stored values (two anchors, pivot, sizeDelta) and the parent's box,
 * and keeps its place in the Transform's local position. Size is recomputed up the parent chain on
 * request, while the anchored position is the local position minus AnchorReference(). The setters
 * that reshape a box go through ChangeKeepingLayout, which saves the anchored positions of the
 * whole subtree, applies the change and writes them back. The corner and hit-test methods run the
 * local box through the world matrix, so scale and rotation count.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

// Depth first, adding a parent before anything below it; ChangeKeepingLayout restores in that
// order. The walk also goes through children that have no RectTransform, since boxes may sit
// deeper down.
void CollectBoxes(GameObject* o, std::vector<std::pair<RectTransform*, Vec2>>& out) {
    Transform& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        if (auto* rt = child->GetComponent<RectTransform>()) out.emplace_back(rt, rt->anchoredPosition());
        CollectBoxes(child, out);
    }
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::CreateObject(Scene& scene, std::string name, RectTransform* parent) {
    GameObject* o = scene.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    return o->AddComponent<RectTransform>();
}

template <typename Fn>
void RectTransform::ChangeKeepingLayout(Fn&& change) {
    std::vector<std::pair<RectTransform*, Vec2>> saved;
    // Noted even when the component has no object yet, in which case nothing is saved and only the
    // field changes.
    Transform::NoteLayoutChange();
    if (gameObject()) {
        saved.emplace_back(this, anchoredPosition());
        CollectBoxes(gameObject(), saved);
    }
    // Must come after the saving above: anchoredPosition() is computed from the current anchors,
    // pivot and parent size, so reading it later would give offsets measured against the new
    // layout.
    change();
    // Parents come before their children in `saved`, so each child is placed in its parent's final box.
    for (auto& [rt, pos] : saved) rt->SetLocalXY(pos);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == anchorMin_) return;
    ChangeKeepingLayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == anchorMax_) return;
    ChangeKeepingLayout([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    ChangeKeepingLayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vec2 v) {
    if (v == pivot_) return;
    ChangeKeepingLayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    ChangeKeepingLayout([&] { sizeDelta_ = v; });
}

Vec2 RectTransform::anchoredPosition() const {
    if (!gameObject()) return Vec2(0);
    Vec3 lp = transform().localPosition();
    return Vec2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vec2 v) { SetLocalXY(v); }

// Turns an anchored position into a local one and keeps z. When x and y already match, the
// transform is not written at all, so restoring an unaffected box costs no transform change.
void RectTransform::SetLocalXY(Vec2 anchored) {
    if (!gameObject()) return;
    Vec2 p = AnchorReference() + anchored;
    Vec3 lp = transform().localPosition();
    if (lp.x == p.x && lp.y == p.y) return;
    transform().SetLocalPosition(Vec3(p.x, p.y, lp.z));
}

void RectTransform::StretchToParent() {
    SetAnchors(Vec2(0), Vec2(1));
    SetSizeDelta(Vec2(0));
    SetAnchoredPosition(Vec2(0));
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeAlongAxis(0, size.x);
    SetSizeAlongAxis(1, size.y);
}

void RectTransform::SetSizeAlongAxis(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    RectTransform* p = parentRect();
    Vec2 parentSize = p ? p->rect().size() : Vec2(0);
    Vec2 d = sizeDelta_;
    // Inverse of the size formula in RectForParentSize. In a parent 400 wide with anchors 0.25 and
    // 0.75 the span is 200, so a wanted width of 300 stores 300 - 400 * 0.5 = 100.
    d[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(d);
}

RectTransform* RectTransform::parentRect() const {
    if (!gameObject()) return nullptr;
    Transform* p = transform().parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::RectForParentSize(Vec2 parentSize) const {
    Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The pivot is the local origin, so the corner lies at minus the pivot's share of the size:
    // 200 wide with pivot 0.25 gives x from -50 to 150.
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

// Recurses to the topmost box of an unbroken RectTransform chain. That one sees a parent size of
// zero, so its size is just its sizeDelta whatever its anchors are.
Rect RectTransform::rect() const {
    RectTransform* p = parentRect();
    return RectForParentSize(p ? p->rect().size() : Vec2(0));
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return Vec2(0);
    Rect pr = p->rect();
    // With anchors 0 and 1 and pivot 0.25 this is 0.25; in a parent spanning x -200 to 200 the
    // reference is then -200 + 400 * 0.25 = -100.
    Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + pr.size() * anchor;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Mat4 m = gameObject() ? transform().localToWorldMatrix() : Mat4(1.0f);
    const Vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::ScreenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vec2(c[i]));
        hi = glm::max(hi, Vec2(c[i]));
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::QuadContains(const Vec3 corners[4], Vec2 p) {
    // Corners go around the quad; the point is inside when it is on the same side of every edge.
    float area = Cross(Vec2(corners[2]) - Vec2(corners[0]), Vec2(corners[3]) - Vec2(corners[1]));
    // The cross product of the diagonals is twice the signed area: a 10 by 4 box gives -80. The
    // sign depends on the winding, hence the abs.
    if (!(std::abs(area) > 1e-6f)) return false;  // scaled to nothing (or NaN): cannot be hit
    bool anyPos = false, anyNeg = false;
    for (int i = 0; i < 4; ++i) {
        Vec2 a(corners[i]), b(corners[(i + 1) % 4]);
        float s = Cross(b - a, p - a);
        if (s > 0) anyPos = true;
        if (s < 0) anyNeg = true;
    }
    // Accepting either all-positive or all-negative lets mirrored boxes, whose corners run the
    // other way round, still be hit. A point on an edge gives zero there and counts as inside.
    return !(anyPos && anyNeg);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec3 c[4];
    GetWorldCorners(c);
    return QuadContains(c, screenPoint);
}

Rect RectTransform::CanvasRect() const {
    Canvas* root = nullptr;
    // Does not stop at the first Canvas found: each later match replaces the earlier one, so
    // nested canvases yield the outermost.
    for (GameObject* o = gameObject(); o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 origin(0);
    if (root) {
        Transform& rt = root->transform();
        for (auto& p : c) p = rt.InverseTransformPoint(p);
        // Canvas-local points are relative to the canvas's pivot; subtracting its bottom-left
        // corner moves the origin there. Without any canvas the corners stay in world space and
        // the origin is zero.
        if (auto* box = root->GetComponent<RectTransform>()) origin = box->rect().min();
    }
    Vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vec2(c[i]));
        hi = glm::max(hi, Vec2(c[i]));
    }
    return Rect::MinMax(lo - origin, hi - origin);
}

}  // namespace engine
