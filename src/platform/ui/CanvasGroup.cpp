#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    const float clamped = a >= 0 ? (a > 1 ? 1.0f : a) : 0.0f;
    if (clamped == alpha_) return;
    alpha_ = clamped;
    ++version_;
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
    // Alphas multiply and flags are and-ed, so the groups can be folded walking up,
    // as far as the nearest group that ignores its parents (or the root). On that
    // object only the groups from the ignoring one on count.
    Effect e;
    for (const GameObject* o = object; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
        Effect own;
        bool stop = false;
        o->ForEachComponent<CanvasGroup>([&own, &stop](const CanvasGroup* g) {
            if (!g->enabled()) return;
            if (g->ignoreParentGroups_) {
                own = Effect{};
                stop = true;
            }
            own.alpha *= g->alpha_;
            own.interactable = own.interactable && g->interactable_;
            own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts_;
        });
        e.alpha *= own.alpha;
        e.interactable = e.interactable && own.interactable;
        e.blocksRaycasts = e.blocksRaycasts && own.blocksRaycasts;
        if (stop) break;
    }
    return e;
}

}  // namespace engine
