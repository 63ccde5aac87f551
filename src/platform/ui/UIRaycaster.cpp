/*
 * Finds what lies under a screen point in two stages. A cached Plan lists the objects worth
 * testing under each enabled root canvas, and is rebuilt when the scene or the structure version
 * changes. RaycastAll then walks it forwards once, placing each node from its parent's result,
 * passing mask clipping down and collecting hits, which it sorts topmost first. The handler
 * lookups climb from a hit object to the component that takes the press or drag.
 */
#include "platform/ui/UIRaycaster.h"

#include <algorithm>
#include <cstdint>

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
    // Applied right to left: scale, then rotation, then translation.
    return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1.0f), t.localScale());
}

// What a cast walks, worked out once for as long as nothing is added,
// removed, switched or re-parented: for each root canvas, its subtree in
// drawing order, kept only where some graphic could be hit. What depends on
// where things are (matrices, boxes, masks) is worked out per cast.
struct Plan {
    struct Node {
        GameObject* object;
        int parent;  // index of the parent node; -1 under the root's parent
        RectTransform* rt;
        bool mask;  // an enabled RectMask2D on the object
        int sortingOrder;
        // A slice of Plan::hits. It is contiguous because a node's own graphics are added before
        // its children are visited.
        int firstHit, hitCount;
    };
    struct Hit {
        Graphic* graphic;
        int depth;
    };
    struct Root {
        Canvas* canvas;
        // Half-open range into nodes; equal values mean the canvas has nothing to hit.
        int firstNode, endNode;
    };
    const Scene* scene = nullptr;
    std::uint64_t version = 0;
    std::vector<Root> roots;
    std::vector<Node> nodes;
    std::vector<Hit> hits;
    int depth = 0;

    // Adds o's subtree; false (and nothing added) when nothing in it can be hit.
    bool Add(GameObject* o, CanvasGroup::Effect group, int sortingOrder, int parent, bool isRoot) {
        if (!o->activeSelf() || o->IsDestroyPending()) return false;
        if (!isRoot) {
            bool hidden = false;
            o->ForEachComponent<Canvas>([&](Canvas* c) {
                if (hidden) return;
                if (!c->enabled()) {
                    hidden = true;  // a disabled canvas hides its subtree
                    return;
                }
                // sortingOrder is this call's own copy, so an override reaches this object and its
                // subtree but not its siblings.
                if (c->overrideSorting()) sortingOrder = c->sortingOrder();
            });
            if (hidden) return false;
        }
        group = CanvasGroup::Apply(o, group);
        const int index = static_cast<int>(nodes.size());
        Node node{o, parent, o->GetComponent<RectTransform>(), false, sortingOrder, static_cast<int>(hits.size()), 0};
        if (node.rt) {
            o->ForEachComponent<RectMask2D>([&](RectMask2D* m) { node.mask = node.mask || m->enabled(); });
            o->ForEachComponent<Graphic>([&](Graphic* g) {
                const int d = depth++;  // every graphic counts in the drawing order
                if (g->enabled() && g->raycastTarget() && group.blocksRaycasts) hits.push_back({g, d});
            });
            node.hitCount = static_cast<int>(hits.size()) - node.firstHit;
        }
        // The parent goes in before its children, so a forward pass over nodes has the parent's
        // placement ready. It may have no hits itself and still be needed for its matrix, size or
        // mask.
        nodes.push_back(node);
        bool kept = node.hitCount > 0;
        Transform& t = o->transform();
        // Add stands left of the || so that it runs for every child; the other way round, the
        // first kept child would stop the rest from being added.
        for (int i = 0; i < t.childCount(); ++i) kept = Add(t.GetChild(i)->gameObject(), group, sortingOrder, index, false) || kept;
        // No child was kept either, so this node is the last one and the resize removes just it.
        // The depth counter is not wound back, which leaves gaps but keeps the order.
        if (!kept) nodes.resize(static_cast<std::size_t>(index));
        return kept;
    }

    void Build(Scene& s) {
        scene = &s;
        roots.clear();
        nodes.clear();
        hits.clear();
        depth = 0;
        for (Canvas* c : s.FindObjectsOfType<Canvas>()) {
            if (!c->enabled() || !c->isRootCanvas()) continue;
            GameObject* o = c->gameObject();
            Transform* p = o->transform().parent();
            // Add applies the canvas object's own groups, so the starting effect is taken from its
            // parent; otherwise they would be applied twice.
            const CanvasGroup::Effect group = p ? CanvasGroup::Resolve(p->gameObject()) : CanvasGroup::Effect{};
            const int first = static_cast<int>(nodes.size());
            Add(o, group, c->sortingOrder(), -1, true);
            // Recorded even when nothing was kept, so that RaycastAll still refreshes the canvas,
            // which may change the structure.
            roots.push_back({c, first, static_cast<int>(nodes.size())});
        }
        version = Transform::structureVersion();
    }
};

// Per-cast state of a plan node, handed to its children.
struct Placed {
    Mat4 world;
    Vec2 childParentSize;
    bool clipped;
};

}  // namespace

namespace {

template <typename T>
T* HandlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
        for (auto* h : o->GetComponents<T>())
            if (h->isActiveAndEnabled()) return h;
    return nullptr;
}

}  // namespace

std::vector<RaycastResult> UIRaycaster::RaycastAll(Scene& scene, Vec2 screenPoint) {
    // Shared by all calls. It holds raw pointers, so its nodes may be used only while the scene
    // and the version match.
    static Plan plan;
    if (plan.scene != &scene || plan.version != Transform::structureVersion()) plan.Build(scene);
    // Canvases fit themselves to the screen first (the first time that may add a box).
    for (const Plan::Root& root : plan.roots) root.canvas->Refresh();
    // Checked after the loop, not inside it, because Build clears the roots being iterated. The
    // placed array is sized only after this, to match the final nodes.
    if (plan.version != Transform::structureVersion()) plan.Build(scene);

    std::vector<RaycastResult> out;
    std::vector<Placed> placed(plan.nodes.size());
    for (const Plan::Root& root : plan.roots) {
        GameObject* o = root.canvas->gameObject();
        Placed top{Mat4(1.0f), Vec2(0, 0), false};
        if (Transform* p = o->transform().parent()) {
            // A root canvas may sit under another object; its placement then starts from that
            // parent's matrix and box size.
            top.world = p->localToWorldMatrix();
            if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) top.childParentSize = prt->rect().size();
        }
        for (int i = root.firstNode; i < root.endNode; ++i) {
            const Plan::Node& n = plan.nodes[static_cast<std::size_t>(i)];
            const Placed& up = n.parent < 0 ? top : placed[static_cast<std::size_t>(n.parent)];
            Placed& here = placed[static_cast<std::size_t>(i)];
            here.world = up.world * LocalMatrix(n.object->transform());
            here.clipped = up.clipped;
            here.childParentSize = Vec2(0);
            // An object without a box still passes on its matrix and clipping, but its children
            // see a parent size of zero.
            if (!n.rt) continue;
            Rect r = n.rt->RectForParentSize(up.childParentSize);
            const Vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            Vec3 corners[4];
            for (int k = 0; k < 4; ++k) corners[k] = Vec3(here.world * Vec4(local[k], 0.0f, 1.0f));
            const bool inside = RectTransform::QuadContains(corners, screenPoint);
            // Clipping is inherited by the whole subtree. With a mask spanning x 0 to 100 and a
            // child spanning 50 to 150, a point at x 120 is inside the child but outside the mask,
            // so the child is not hit.
            if (n.mask && !inside) here.clipped = true;
            // Missing this box does not end the walk below it: without a mask, children may stick
            // out of their parent and still be hit.
            if (inside && !here.clipped)
                for (int h = n.firstHit; h < n.firstHit + n.hitCount; ++h) {
                    const Plan::Hit& hit = plan.hits[static_cast<std::size_t>(h)];
                    out.push_back({hit.graphic, n.sortingOrder, hit.depth});
                }
            here.childParentSize = r.size();
        }
    }
    // Hits given as order/depth 0/7, 1/2 and 0/9 come out as 1/2, 0/9, 0/7.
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
