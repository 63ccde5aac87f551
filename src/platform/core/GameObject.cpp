/*
 * Keeps each node's cached activity in step with its ancestors and takes ownership of its
 * components. Changes flow from SetActive down the tree through RefreshActiveInHierarchy, and the
 * scene is told about them.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : Object(std::move(name)), scene_(scene), transform_(this) {}
GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!transform_.parent_ || transform_.parent_->activeInHierarchy_);
    // Children depend only on this cached value, so when it is unchanged the whole subtree is
    // still right and the walk stops.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (scene_)
        for (auto& c : components_) scene_->SyncPasses(c.get());
    for (auto* child : transform_.children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !transform_.parent_ || transform_.parent_->activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    Transform::NoteStructureChange();
    // Under an inactive parent the effective state stays false either way, so there is no
    // activation change to report.
    if (parentActive && scene_) scene_->OnActivationChanged(this);
}

bool GameObject::dontDestroyOnLoad() const {
    const GameObject* o = this;
    while (o->transform_.parent_) o = o->transform_.parent_;
    return o->dontDestroyOnLoad_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set before the scene hears of the component.
    c->gameObject_ = this;
    if (c->placesUi_) transform_.ui_ = true;
    if (c->placesChildren_) transform_.placesChildren_ = true;
    components_.push_back(std::move(component));
    if (scene_) scene_->OnComponentAttached(c);
}

}  // namespace engine
