#pragma once
// The game facades' scene singleton (ad and analytics facades). A second copy
// logs "<object name>error: already initialized" and then takes over, so the
// newest scene's facade is the one the game talks to.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace PellamSDK {

template <typename T>
class Singleton : public engine::Component {
public:
    static inline T* instance_ = nullptr;
    static T* instance() { return instance_; }

    void Awake() override {
        if (instance_) engine::Log::Error(gameObject()->name() + "error: already initialized");
        instance_ = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
};

}  // namespace PellamSDK
