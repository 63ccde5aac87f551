/*
 * Handles cached type look-ups and the switching of components on and off, pairing OnEnable with
 * OnDisable.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

void* ComponentType::Learn(Component* c, const void* wanted, Caster caster) const {
    void* as = caster(c);
    // Failed casts are remembered too, so dynamic_cast is not repeated for a type the class lacks.
    known_.push_back({wanted, as ? reinterpret_cast<char*>(as) - reinterpret_cast<char*>(c) : 0, as != nullptr});
    return as;
}

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Transform::NoteStructureChange();
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->SyncPasses(this);
    if (!gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
    if (enabled_ && !enabledCalled_) {
        // The flag is set before the callback, so an OnEnable that disables its own component
        // still gets the matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled_ && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

}  // namespace engine
