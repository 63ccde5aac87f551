#include "platform/ui/UIRaycaster.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace engine {
namespace {

Mat4 LocalMatrix(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1.0f), t.localScale());
}

struct Walk {
    Vec2 point;
    std::vector<RaycastResult>* out;
    int depth = 0;
};

struct Inherited {
    CanvasGroup::Effect group;
    int sortingOrder = 0;
    bool clipped = false;  // a mask above cuts the point away
    Mat4 world{1.0f};
    Vec2 parentSize{0, 0};
};

void Visit(Walk& w, GameObject* o, Inherited in, bool isRoot) {
    if (!o->activeSelf() || o->IsDestroyPending()) return;
    if (!isRoot)
        for (auto* c : o->GetComponents<Canvas>()) {
            if (!c->enabled()) return;  // a disabled canvas hides its subtree
            if (c->overrideSorting()) in.sortingOrder = c->sortingOrder();
        }
    in.group = CanvasGroup::Apply(o, in.group);
    in.world = in.world * LocalMatrix(o->transform());
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt) {
        Rect r = rt->RectForParentSize(in.parentSize);
        const Vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        Vec3 corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = Vec3(in.world * Vec4(local[i], 0.0f, 1.0f));
        bool inside = RectTransform::QuadContains(corners, w.point);
        for (auto* m : o->GetComponents<RectMask2D>())
            if (m->enabled() && !inside) in.clipped = true;
        for (auto* g : o->GetComponents<Graphic>()) {
            int depth = w.depth++;
            if (g->enabled() && g->raycastTarget() && in.group.blocksRaycasts && !in.clipped && inside)
                w.out->push_back({g, in.sortingOrder, depth});
        }
        in.parentSize = r.size();
    } else {
        in.parentSize = Vec2(0);
    }
    Transform& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) Visit(w, t.GetChild(i)->gameObject(), in, false);
}

template <typename T>
T* HandlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        for (auto* h : o->GetComponents<T>())
            if (h->isActiveAndEnabled()) return h;
    return nullptr;
}

}  // namespace

std::vector<RaycastResult> UIRaycaster::RaycastAll(Scene& scene, Vec2 screenPoint) {
    std::vector<RaycastResult> out;
    Walk w{screenPoint, &out};
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        if (!c->enabled() || !c->isRootCanvas()) continue;
        c->Refresh();
        GameObject* o = c->gameObject();
        Inherited in;
        in.sortingOrder = c->sortingOrder();
        if (Transform* p = o->transform().parent()) {
            in.world = p->localToWorldMatrix();
            in.group = CanvasGroup::Resolve(p->gameObject());
            if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) in.parentSize = prt->rect().size();
        }
        Visit(w, o, in, true);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return out;
}

Graphic* UIRaycaster::Raycast(Scene& scene, Vec2 screenPoint) {
    auto all = RaycastAll(scene, screenPoint);
    return all.empty() ? nullptr : all.front().graphic;
}

Selectable* UIRaycaster::ClickHandlerFor(GameObject* hit) { return HandlerFor<Selectable>(hit); }
ScrollRect* UIRaycaster::DragHandlerFor(GameObject* hit) { return HandlerFor<ScrollRect>(hit); }

}  // namespace engine
