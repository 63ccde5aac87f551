/*
 * Fits a root canvas to the screen by choosing one scale, then sizing, placing and scaling its box
 * so that canvas units map to pixels. Nested canvases pass a refit up to their root, and scale and
 * size are read from there. The setters here, the component callbacks and the size queries all go
 * through Refresh, which reads the current screen each time.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
Canvas* ParentCanvas(const Canvas* c) {
    Transform* p = c->transform().parent();
    return p ? p->gameObject()->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
    Refresh();
}

void Canvas::SetReferenceResolution(Vec2 size) {
    referenceResolution_ = glm::max(size, Vec2(1.0f));
    if (!(referenceResolution_.x >= 1)) referenceResolution_.x = 1;  // NaN
    if (!(referenceResolution_.y >= 1)) referenceResolution_.y = 1;
    Transform::NoteSceneChange();
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // NaN fails the comparison and becomes 0.
    match_ = match >= 0 ? std::min(match, 1.0f) : 0.0f;
    Transform::NoteSceneChange();
    Refresh();
}

void Canvas::SetExpand(bool on) {
    expand_ = on;
    Transform::NoteSceneChange();
    Refresh();
}

bool Canvas::isRootCanvas() const { return gameObject() && ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) c = p;
    return c;
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    while (c && !c->isRootCanvas() && !c->overrideSorting_) c = ParentCanvas(c);
    return c ? c->sortingOrder_ : sortingOrder_;
}

void Canvas::Refresh() {
    if (!gameObject()) return;
    if (!isRootCanvas()) {
        if (Canvas* root = rootCanvas(); root != this) root->Refresh();
        return;
    }
    float sw = static_cast<float>(Screen::width());
    float sh = static_cast<float>(Screen::height());
    float logW = std::log2(sw / referenceResolution_.x);
    float logH = std::log2(sh / referenceResolution_.y);
    // Blending logarithms multiplies ratios: a 1080 x 2400 screen with the default reference gives
    // ratios 1 and 1.25, so a match of 0.5 scales by sqrt(1.25), about 1.118. Expanding takes the
    // smaller ratio, 1, leaving a box of 1080 x 2400 units.
    scale_ = expand_ ? std::exp2(std::min(logW, logH)) : std::exp2(logW + (logH - logW) * match_);
    RectTransform* box = RectTransform::Ensure(gameObject());
    box->SetPivot(Vec2(0.5f));
    box->SetSizeDelta(Vec2(sw, sh) / scale_);
    Transform& t = transform();
    // With the pivot at the centre, half the screen size puts the bottom-left corner at the
    // origin.
    t.SetPosition(Vec3(sw * 0.5f, sh * 0.5f, 0.0f));
    t.SetRotation(Quat(1, 0, 0, 0));
    t.SetLocalScale(Vec3(scale_));
}

float Canvas::scaleFactor() {
    Canvas* root = rootCanvas();
    root->Refresh();
    return root->scale_;
}

Vec2 Canvas::size() {
    Canvas* root = rootCanvas();
    root->Refresh();
    return root->GetComponent<RectTransform>()->sizeDelta();
}

Vec2 Canvas::ScreenToCanvasPoint(Vec2 screen) { return screen / scaleFactor(); }
Vec2 Canvas::CanvasToScreenPoint(Vec2 canvasPoint) { return canvasPoint * scaleFactor(); }

}  // namespace engine
