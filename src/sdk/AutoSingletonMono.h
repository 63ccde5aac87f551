#pragma once
// A scene-component singleton of the SDK. Reading Instance() while an engine
// runs creates an object "_Kelm_" + T::kSingletonName with a T on it; with no
// engine running it returns null and creates nothing. A component claims
// `instance` in Awake only when it is still empty (a second copy leaves the
// first in place); quitting or destroying the owner clears it.
//
// T must declare `static constexpr const char* kSingletonName = "...";` and,
// when it overrides Awake/OnDestroy/OnApplicationQuit, call these first.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "sdk/KelmBehaviour.h"

namespace Kelm::Components {

template <typename T>
class AutoSingletonMono : public KelmBehaviour {
public:
    static inline T* instance = nullptr;

    static T* Instance() {
        if (instance) return instance;
        engine::Engine* running = engine::Engine::Current();
        // The application is not playing, or is quitting: its scene is being destroyed.
        if (!running || !running->hasScene()) return nullptr;
        engine::GameObject* object = running->scene().CreateObject(std::string("_Kelm_") + T::kSingletonName);
        object->template AddComponent<T>();  // its Awake claims instance
        return instance;
    }

    void Awake() override {
        if (!instance) instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void OnApplicationQuit() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace Kelm::Components
