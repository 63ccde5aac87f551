/*
 * Works out how far the canvas groups on an object and its ancestors fade and gate it. Resolve
 * climbs the parents to collect a chain, then passes each object to Apply from the top down. Apply
 * folds in a single object's groups, so its argument must already hold the parent's result.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = a >= 0 ? (a > 1 ? 1.0f : a) : 0.0f;
    Transform::NoteSceneChange();
}

CanvasGroup::Effect CanvasGroup::Apply(const GameObject* object, Effect e) {
    if (!object) return e;
    object->ForEachComponent<CanvasGroup>([&e](CanvasGroup* g) {
        if (!g->enabled()) return;
        // Only the inherited part is dropped: with 0.5 from above and 0.8 here, the result is 0.8
        // instead of 0.4.
        if (g->ignoreParentGroups_) e = Effect{};
        e.alpha *= g->alpha_;
        e.interactable = e.interactable && g->interactable_;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
    });
    return e;
}

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject* object) {
    // Walk up to the nearest group that ignores its parents (or the root), then fold down.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
        chain.push_back(o);
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && g->ignoreParentGroups()) stop = true;
        if (stop) break;
    }
    Effect e;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) e = Apply(*it, e);
    return e;
}

}  // namespace engine
