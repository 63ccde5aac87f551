/*
 * Tracks which fingers hold a widget down and derives its pressed state and tint from that.
 * Pointer events add and remove entries in pointers_, and SetPointerInside marks whether a held
 * finger is still over the widget. Presses are recorded even while the widget is not interactable;
 * IsInteractable filters them on reading.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    RectTransform::Ensure(gameObject());
    if (!targetGraphic_) SetTargetGraphic(GetComponent<Graphic>());
    // Comes last, so listeners find the box ensured and the target graphic already chosen.
    Woken().Invoke(this);
}

Event<Selectable*>& Selectable::Woken() {
    static Event<Selectable*> woken;
    return woken;
}

void Selectable::SetTargetGraphic(Graphic* g) { targetGraphic_ = WeakRef<Graphic>(g); }

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // The walk up the canvas groups is repeated only after either version moves; the widget's own
    // flags are tested on each call, outside this cache.
    if (groupVersion_ != CanvasGroup::version() || groupStructure_ != Transform::structureVersion()) {
        groupInteractable_ = CanvasGroup::Resolve(gameObject()).interactable;
        groupVersion_ = CanvasGroup::version();
        groupStructure_ = Transform::structureVersion();
    }
    return groupInteractable_;
}

bool Selectable::IsPressed() const {
    if (!IsInteractable()) return false;
    return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.second; });
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors_.disabledColor;
    if (IsPressed()) return colors_.pressedColor;
    return colors_.normalColor;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const auto& p) { return p.first == e.fingerId; });
    if (it == pointers_.end())
        pointers_.emplace_back(e.fingerId, true);
    else
        it->second = true;
    onPointerDown.Invoke();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    std::erase_if(pointers_, [&](const auto& p) { return p.first == e.fingerId; });
    onPointerUp.Invoke();
}

// A finger that slides off keeps its entry as false, so sliding back presses again; a finger with
// no entry is ignored.
void Selectable::SetPointerInside(int fingerId, bool inside) {
    for (auto& p : pointers_)
        if (p.first == fingerId) p.second = inside;
}

}  // namespace engine
