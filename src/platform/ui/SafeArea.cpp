/*
 * Fits a box to the screen's safe-area insets, converted to canvas units. Add attaches the
 * component and fits at once; from then on LateUpdate runs Apply, which returns early while
 * insets, canvas scale and mode match the last fit.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

SafeArea* SafeArea::Add(GameObject* object, Mode mode) {
    if (!object) return nullptr;
    auto* area = object->AddComponent<SafeArea>();
    area->mode = mode;
    area->Apply();
    return area;
}

void SafeArea::Apply() {
    if (!gameObject()) return;
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    const float scale = canvas->scaleFactor();
    const ScreenInsets insets = Screen::safeAreaInsets();
    if (insets == applied_ && scale == appliedScale_ && mode == appliedMode_) return;
    applied_ = insets;
    appliedScale_ = scale;
    appliedMode_ = mode;
    const float s = scale > 0.0f ? 1.0f / scale : 1.0f;
    const float l = insets.left * s, t = insets.top * s, r = insets.right * s, b = insets.bottom * s;
    if (mode == Mode::Shift) {
        // Captured once, before the first shift, so later refits start from the unshifted position
        // instead of adding one shift to another.
        if (!haveBase_) {
            base_ = rt->anchoredPosition();
            haveBase_ = true;
        }
        // In from each edge the box hangs on: by its anchors' side of the screen.
        const Vec2 anchor = (rt->anchorMin() + rt->anchorMax()) * 0.5f;
        Vec2 shift(0.0f);
        if (anchor.x < 0.25f) shift.x = l;
        if (anchor.x > 0.75f) shift.x = -r;
        if (anchor.y < 0.25f) shift.y = b;
        if (anchor.y > 0.75f) shift.y = -t;
        rt->SetAnchoredPosition(base_ + shift);
        return;
    }
    const float sign = mode == Mode::FullBleed ? -1.0f : 1.0f;  // out to the screen's edges, or in from them
    rt->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rt->SetPivot(Vec2(0.5f));
    // Inside with l = 40 and the rest 0: the width shrinks by 40 and the centre moves right by 20,
    // so only the left edge comes in. FullBleed flips both signs.
    rt->SetSizeDelta(-sign * Vec2(l + r, t + b));
    rt->SetAnchoredPosition(sign * Vec2((l - r) * 0.5f, (b - t) * 0.5f));
}

}  // namespace engine
