#pragma once
// The scene owns every GameObject (a flat list in creation order; the tree is
// kept in the transforms). Destroys are deferred to the end of the frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // Finds by slash-separated path from a root ("Canvas/Menu/Start"); inactive objects included.
    GameObject* Find(std::string_view path) const;
    // First object with that name anywhere (inactive included).
    GameObject* FindByName(std::string_view name) const;

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->template GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->IsDestroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* t : o->template GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    void Destroy(GameObject* object);      // object and its children, at the end of the frame
    void Destroy(Component* component);    // one component, at the end of the frame
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Frame phases, called by the engine.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroys();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    // Destroys every object not marked to survive (immediately).
    void Clear(bool keepSurvivors);

    // Component lifecycle plumbing used by GameObject.
    void OnComponentAttached(Component* c);
    void OnActivationChanged(GameObject* root);
    // Puts the component in (or takes it out of) the pass lists it belongs in
    // now; called whenever its enabled, active, started or destroyed state moves.
    void SyncPasses(Component* c);

private:
    // The components a frame pass may call, in the order a walk over every
    // object (creation order) and its components (attach order) would meet
    // them. Holds exactly the live, enabled, active components the pass has
    // work for; leaving clears the slot (reused if the component comes back)
    // so a pass in progress keeps its place.
    struct PassList {
        struct Slot {
            std::uint64_t key;
            Component* component;
        };
        std::vector<Slot> slots;
        std::size_t at = kIdle;  // slot being called while the pass runs
        bool holes = false;
        static constexpr std::size_t kIdle = static_cast<std::size_t>(-1);
    };
    enum Pass { kStartPass = 0, kUpdatePass = 1, kLateUpdatePass = 2 };
    void Enter(Pass pass, Component* c);
    void Leave(Pass pass, Component* c);
    template <typename Fn>
    void RunPass(Pass pass, Fn&& fn);

    void CollectTree(GameObject* root, std::vector<GameObject*>& out) const;
    void DestroyNow(const std::vector<GameObject*>& tree);
    void WakeIfNeeded(Component* c);
    template <typename Fn>
    void ForEachLiveComponent(Fn&& fn);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    PassList passes_[3];
    std::uint32_t objectsCreated_ = 0;
    std::uint32_t componentsAttached_ = 0;
};

// Shorthands that act on the current engine's scene.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
