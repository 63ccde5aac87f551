#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : Object(std::move(name)), scene_(scene), transform_(this) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !transform_.parent_ || transform_.parent_->activeInHierarchy();
    activeSelf_ = active;
    if (parentActive && scene_) scene_->OnActivationChanged(this);
}

bool GameObject::dontDestroyOnLoad() const {
    const GameObject* o = this;
    while (o->transform_.parent_) o = o->transform_.parent_;
    return o->dontDestroyOnLoad_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_) scene_->OnComponentAttached(c);
}

}  // namespace engine
