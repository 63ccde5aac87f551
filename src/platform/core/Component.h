#pragma once
// A behaviour attached to a GameObject. The engine calls in:
//   Awake      once, when the object is first active after the component was added
//   OnEnable   every time it becomes active and enabled
//   Start      once, before its first Update
//   Update / LateUpdate  every frame while active and enabled
//   OnDisable  every time it stops being active and enabled
//   OnDestroy  once, when it is destroyed (only if it had woken)
//   OnApplicationPause(bool) / OnApplicationQuit  on every live component
// A class that does no per-frame work simply leaves Update / LateUpdate alone:
// the base versions tell the scene so, and the component drops out of that
// pass for good. (So an override must not call the base Update / LateUpdate.)
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// The concrete class of a component, for look-ups by type without RTTI on the
// hot path: the answer to "is this a T, and where is its T part" is worked out
// once per (class, T) and remembered.
class ComponentType {
public:
    using Caster = void* (*)(Component*);

    template <typename T>
    static const void* IdOf() {
        static const char id = 0;
        return &id;
    }
    template <typename T>
    static const ComponentType* Of() {
        static const ComponentType type;
        return &type;
    }
    template <typename T>
    static void* DynamicCast(Component* c);

    // c (whose class this is) seen as the type `wanted`, or null.
    void* Cast(Component* c, const void* wanted, Caster caster) const {
        for (const Known& k : known_)
            if (k.wanted == wanted) return k.is ? reinterpret_cast<char*>(c) + k.offset : nullptr;
        return Learn(c, wanted, caster);
    }

private:
    struct Known {
        const void* wanted;
        std::ptrdiff_t offset;
        bool is;
    };
    void* Learn(Component* c, const void* wanted, Caster caster) const;
    mutable std::vector<Known> known_;
};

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
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    template <typename T>
    T* GetComponent() const;

    // This component as a T (its own class or a base of it), or null.
    template <typename T>
    T* As() {
        if (!type_) return dynamic_cast<T*>(this);
        return static_cast<T*>(type_->Cast(this, ComponentType::IdOf<T>(), &ComponentType::DynamicCast<T>));
    }

protected:
    // Set by components that make their object a UI box (RectTransform): moves
    // of such objects count as layout changes.
    bool placesUi_ = false;
    // Set by components that place their object's children (layout groups).
    bool placesChildren_ = false;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    // Scene bookkeeping: where the component sorts in the frame passes
    // (object creation number, then attach number), which pass lists hold it,
    // and which passes it has shown to have nothing to do.
    std::uint64_t orderKey_ = 0;
    bool inPass_[3] = {false, false, false};
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    const ComponentType* type_ = nullptr;
};

template <typename T>
void* ComponentType::DynamicCast(Component* c) {
    return static_cast<void*>(dynamic_cast<T*>(c));
}

}  // namespace engine
