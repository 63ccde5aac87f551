#pragma once
// A behaviour attached to a GameObject. The engine calls in:
//   Awake      once, when the object is first active after the component was added
//   OnEnable   every time it becomes active and enabled
//   Start      once, before its first Update
//   Update / LateUpdate  every frame while active and enabled
//   OnDisable  every time it stops being active and enabled
//   OnDestroy  once, when it is destroyed (only if it had woken)
//   OnApplicationPause(bool) / OnApplicationQuit  on every live component
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    template <typename T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
};

}  // namespace engine
