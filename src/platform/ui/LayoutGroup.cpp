#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* LayoutGroup::box() const { return gameObject() ? GetComponent<RectTransform>() : nullptr; }

std::vector<RectTransform*> LayoutGroup::ChildBoxes() const {
    std::vector<RectTransform*> out;
    if (!gameObject()) return out;
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* o = t.GetChild(i)->gameObject();
        if (!o->activeSelf() || o->IsDestroyPending()) continue;
        if (auto* rt = o->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float yFromTop, Vec2 size) const {
    child->SetAnchors(Vec2(0, 1), Vec2(0, 1));
    child->SetSizeDelta(size);
    Vec2 pv = child->pivot();
    child->SetAnchoredPosition(Vec2(x + size.x * pv.x, -(yFromTop + size.y * (1.0f - pv.y))));
}

void LayoutGroup::Rebuild() {
    if (!gameObject() || !box()) return;
    // Inner groups first, so a group that wraps its children has its final size
    // before the group around it places it. Children come after parents in the
    // depth-first list, so walking it backwards does the deepest first.
    auto groups = gameObject()->GetComponentsInChildren<LayoutGroup>();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if ((*it)->isActiveAndEnabled() && (*it)->box()) (*it)->LayoutChildren();
}

void LayoutGroup::LateUpdate() {
    // Nothing a lay-out reads has changed since the last one: it would write nothing.
    if (laidOutAt_ == Transform::layoutVersion()) return;
    // Only the outermost group of a nest lays out, once for the whole nest.
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        bool outer = false;
        p->gameObject()->ForEachComponent<LayoutGroup>([&outer](LayoutGroup* g) { outer = outer || g->isActiveAndEnabled(); });
        if (outer) {
            laidOutAt_ = Transform::layoutVersion();
            return;
        }
    }
    Rebuild();
    laidOutAt_ = Transform::layoutVersion();
}

}  // namespace engine
