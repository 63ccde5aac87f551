/*
 * Runs the life of game objects and their components, from creation through the frame phases to
 * destruction. Attaching a component or changing activity wakes and enables it, and SyncPasses
 * files it in the sorted start, update and late-update lists that RunPass walks. Destroy only
 * marks and queues; FlushDestroys later empties the queues, and DestroyNow does the actual
 * teardown of objects. Callbacks may create, destroy or switch things while a loop runs, so loops
 * work on snapshots guarded by life tokens, or on slots that keep their place. Flags such as
 * awoken_ and enabledCalled_ are set before their callback, so re-entry doesn't repeat it.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

Scene::Scene() = default;
// The callbacks run here, while the scene's lists still exist, and not during member destruction.
Scene::~Scene() { Clear(false); }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    // The raw pointer stays good when objects_ grows, because only the unique_ptrs move.
    GameObject* o = objects_.back().get();
    o->creationNumber_ = ++objectsCreated_;
    if (parent) {
        o->transform_.parent_ = parent->gameObject();
        parent->children_.push_back(o);
        // Comes after the parent link is set, since activity in the hierarchy depends on the
        // parent.
        o->RefreshActiveInHierarchy();
    }
    return o;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent_) out.push_back(o.get());
    return out;
}

// For "Canvas/Menu/Start" the root name is "Canvas" and "Menu/Start" is left to the transform. If
// one root of that name lacks the rest of the path, the next root with the same name is tried.
// Without a slash the whole path is the root name.
GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform_.parent_ || o->IsDestroyPending() || o->name() != rootName) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform_.Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindByName(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->IsDestroyPending() && o->name() == name) return o.get();
    return nullptr;
}

// Lists a parent before its children, depth first.
void Scene::CollectTree(GameObject* root, std::vector<GameObject*>& out) const {
    out.push_back(root);
    for (auto* c : root->transform_.children_) CollectTree(c, out);
}

void Scene::WakeIfNeeded(Component* c) {
    if (c->awoken_ || c->IsDestroyPending()) return;
    c->awoken_ = true;
    c->Awake();
}

void Scene::OnComponentAttached(Component* c) {
    Transform::NoteStructureChange();
    // Object number in the high half, attach number in the low half: the 7th component attached,
    // on object 3, gets 0x0000000300000007. Sorting by key therefore gives object order first,
    // then attach order. RunPass reads the low half back.
    c->orderKey_ = (static_cast<std::uint64_t>(c->gameObject_->creationNumber_) << 32) | ++componentsAttached_;
    SyncPasses(c);
    if (!c->gameObject_->activeInHierarchy()) return;
    WakeIfNeeded(c);
    // Activity is asked again because Awake may have switched the object off. enabledCalled_ pairs
    // each OnEnable with a later OnDisable.
    if (c->enabled_ && !c->enabledCalled_ && c->gameObject_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void Scene::OnActivationChanged(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // The callbacks below may free components from this snapshot. The token is tested before the
    // pointer is touched.
    std::vector<std::pair<Component*, std::weak_ptr<const int>>> comps;
    for (auto* o : tree)
        for (auto& c : o->components_) comps.emplace_back(c.get(), c->LifeToken());
    for (auto& [c, token] : comps) {
        if (token.expired() || c->IsDestroyPending()) continue;
        // Read afresh for each component, as an earlier callback may have switched the tree back.
        bool active = c->gameObject_->activeInHierarchy();
        if (active) {
            WakeIfNeeded(c);
            if (c->enabled_ && !c->enabledCalled_ && c->gameObject_->activeInHierarchy()) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
}

template <typename Fn>
void Scene::ForEachLiveComponent(Fn&& fn) {
    std::vector<std::pair<Component*, std::weak_ptr<const int>>> comps;
    comps.reserve(objects_.size() * 2);
    for (auto& o : objects_)
        for (auto& c : o->components_) comps.emplace_back(c.get(), c->LifeToken());
    for (auto& [c, token] : comps) {
        if (token.expired() || c->IsDestroyPending() || c->gameObject_->IsDestroyPending()) continue;
        fn(c);
    }
}

void Scene::SyncPasses(Component* c) {
    const GameObject* o = c->gameObject_;
    // A component that fails any one of these tests belongs in no list at all.
    const bool live = !c->destroyPending_ && !o->destroyPending_ && c->enabled_ && o->activeInHierarchy_;
    // Same order as the Pass enum. A component not yet started is already wanted in the update
    // lists; those passes test started_ themselves.
    const bool want[3] = {live && !c->started_, live && !c->noUpdate_, live && !c->noLateUpdate_};
    for (int p = 0; p < 3; ++p) {
        // Only differences act, so calling this again without a state change costs nothing.
        if (want[p] == c->inPass_[p]) continue;
        if (want[p])
            Enter(static_cast<Pass>(p), c);
        else
            Leave(static_cast<Pass>(p), c);
    }
}

void Scene::Enter(Pass pass, Component* c) {
    PassList& list = passes_[pass];
    auto it = std::lower_bound(list.slots.begin(), list.slots.end(), c->orderKey_,
                               [](const PassList::Slot& s, std::uint64_t key) { return s.key < key; });
    c->inPass_[pass] = true;
    // Leave keeps the key in a cleared slot until the next compaction, so a component switched off
    // and on again fits back without shifting anything.
    if (it != list.slots.end() && it->key == c->orderKey_) {
        it->component = c;  // back in its old slot
        return;
    }
    // With at at 4, an insert at index 2 pushes the running slot to 5 and at follows it. An insert
    // at index 5 shifts nothing behind it, and the pass will still reach it.
    const std::size_t index = static_cast<std::size_t>(it - list.slots.begin());
    list.slots.insert(it, {c->orderKey_, c});
    // A pass in progress keeps its place: a slot opening at or before the one
    // being called has been passed already.
    if (list.at != PassList::kIdle && index <= list.at) ++list.at;
}

void Scene::Leave(Pass pass, Component* c) {
    PassList& list = passes_[pass];
    c->inPass_[pass] = false;
    auto it = std::lower_bound(list.slots.begin(), list.slots.end(), c->orderKey_,
                               [](const PassList::Slot& s, std::uint64_t key) { return s.key < key; });
    if (it == list.slots.end() || it->key != c->orderKey_) return;
    it->component = nullptr;
    // Tells RunPass that there are cleared slots to squeeze out before or after its walk, when no
    // index is in use.
    list.holes = true;
}

// Calls fn on the pass's components in order. Components attached while the
// pass runs wait for the next frame; one that enters or leaves the list
// mid-pass is called if and only if its place is still ahead.
template <typename Fn>
void Scene::RunPass(Pass pass, Fn&& fn) {
    PassList& list = passes_[pass];
    auto compact = [&list] {
        if (!list.holes) return;
        list.slots.erase(std::remove_if(list.slots.begin(), list.slots.end(),
                                        [](const PassList::Slot& s) { return s.component == nullptr; }),
                         list.slots.end());
        list.holes = false;
    };
    compact();
    // If this is 7, a component attached during the pass gets 8 or more and is skipped below, even
    // if its object is old and its slot lies ahead.
    const std::uint32_t lastAttached = componentsAttached_;
    for (list.at = 0; list.at < list.slots.size(); ++list.at) {
        // A copy, because fn may insert slots and reallocate the vector.
        const PassList::Slot slot = list.slots[list.at];
        if (!slot.component || static_cast<std::uint32_t>(slot.key) > lastAttached) continue;
        fn(slot.component, list);
    }
    // Back to idle, so that Enter doesn't adjust the position between passes.
    list.at = PassList::kIdle;
    compact();
}

void Scene::RunStarts() {
    RunPass(kStartPass, [this](Component* c, PassList&) {
        if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            // Leaves the start list before Start runs. Nothing touches c afterwards, since Start
            // may destroy it.
            SyncPasses(c);
            c->Start();
        }
    });
}

void Scene::RunUpdates() {
    RunPass(kUpdatePass, [this](Component* c, PassList& list) {
        // Filters out components that entered the update list but haven't had their Start yet.
        if (c->started_ && c->isActiveAndEnabled()) {
            c->Update();
            // Still in its slot means still alive; the base Update marks a class with nothing to do.
            if (list.slots[list.at].component == c && c->noUpdate_) SyncPasses(c);
        }
    });
}

// Has its own list and its own flag, so a class without late work drops out here and still gets
// its updates.
void Scene::RunLateUpdates() {
    RunPass(kLateUpdatePass, [this](Component* c, PassList& list) {
        if (c->started_ && c->isActiveAndEnabled()) {
            c->LateUpdate();
            if (list.slots[list.at].component == c && c->noLateUpdate_) SyncPasses(c);
        }
    });
}

void Scene::BroadcastPause(bool paused) {
    ForEachLiveComponent([paused](Component* c) {
        // Pause asks for an active object but not for an enabled component.
        if (c->awoken_ && c->gameObject_->activeInHierarchy()) c->OnApplicationPause(paused);
    });
}

void Scene::BroadcastQuit() {
    ForEachLiveComponent([](Component* c) {
        // Quit also reaches components on inactive objects, provided they were awake once.
        if (c->awoken_) c->OnApplicationQuit();
    });
}

// Marks the whole tree at once, which takes it out of passes and lookups, but queues only its
// root. A second call for the same object does nothing.
void Scene::Destroy(GameObject* object) {
    if (!object || object->IsDestroyPending()) return;
    Transform::NoteStructureChange();
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (auto* o : tree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            SyncPasses(c.get());
        }
    }
    pendingDestroy_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsDestroyPending()) return;
    Transform::NoteStructureChange();
    component->destroyPending_ = true;
    SyncPasses(component);
    pendingComponentDestroy_.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // The object may already be queued; it must not stay there once it is freed.
    pendingDestroy_.erase(std::remove(pendingDestroy_.begin(), pendingDestroy_.end(), object), pendingDestroy_.end());
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    DestroyNow(tree);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->transform_.parent_) object = object->transform_.parent_;
    // Clear looks at this flag on roots only, so the mark goes to the top and the whole tree
    // survives with it.
    object->dontDestroyOnLoad_ = true;
}

void Scene::DestroyNow(const std::vector<GameObject*>& tree) {
    if (tree.empty()) return;
    Transform::NoteStructureChange();
    // All marks and list exits come before the first callback, so a pass that is running now can't
    // reach a component freed below.
    for (auto* o : tree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            SyncPasses(c.get());
        }
    }
    // Forget queued single-component destroys that die with these objects.
    std::unordered_set<const GameObject*> dying(tree.begin(), tree.end());
    pendingComponentDestroy_.erase(
        std::remove_if(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(),
                       [&](Component* c) { return dying.count(c->gameObject_) > 0; }),
        pendingComponentDestroy_.end());
    // Every OnDisable runs before the first OnDestroy, across all the objects given.
    for (auto* o : tree)
        for (auto& c : o->components_)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
    // A component that never woke gets no OnDestroy.
    for (auto* o : tree)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
    // Roots of the dying trees leave their living parents.
    for (auto* o : tree) {
        GameObject* p = o->transform_.parent_;
        // A dying child of a dying parent needs no unlinking, as both go together.
        if (!p || dying.count(p)) continue;
        auto& s = p->transform_.children_;
        s.erase(std::remove(s.begin(), s.end(), o), s.end());
    }
    // Move the dying objects out before deleting, so destructors never see a half-edited list.
    std::vector<std::unique_ptr<GameObject>> doomed;
    // Stable, because lookups and RootObjects rely on the survivors staying in creation order.
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<GameObject>& o) { return !dying.count(o.get()); });
    std::move(keep, objects_.end(), std::back_inserter(doomed));
    objects_.erase(keep, objects_.end());
    doomed.clear();
}

// Each round takes single components first, then whole trees. After 64 rounds whatever is still
// queued waits for the next call.
void Scene::FlushDestroys() {
    // OnDestroy may destroy more; loop until nothing is queued.
    for (int guard = 0; guard < 64 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++guard) {
        // Taken into a local list, so destroys asked for by the callbacks collect in the member
        // queue for the next round.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : comps) {
            GameObject* o = c->gameObject_;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            auto& v = o->components_;
            // Erasing the owning pointer frees the component, so this comes after its last
            // callback.
            v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                    v.end());
        }
        auto roots = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* r : roots) {
            // A queued child may be gone already, for example when DestroyImmediate took its
            // parent. Only addresses are compared, so r isn't read before it is found.
            bool exists = std::any_of(objects_.begin(), objects_.end(), [r](auto& o) { return o.get() == r; });
            if (!exists) continue;
            std::vector<GameObject*> tree;
            CollectTree(r, tree);
            DestroyNow(tree);
        }
        // A round with only component destroys skips the scan over all objects.
        if (roots.empty()) continue;
        // An object marked with its tree but moved out of it before the end of
        // the frame (taken off a dying parent) goes too, with what now hangs under it.
        std::vector<GameObject*> strays;
        // Takes just the topmost marked object of each group; CollectTree adds those below it.
        for (auto& o : objects_)
            if (o->destroyPending_ && (!o->transform_.parent_ || !o->transform_.parent_->destroyPending_))
                strays.push_back(o.get());
        for (GameObject* r : strays) {
            std::vector<GameObject*> tree;
            CollectTree(r, tree);
            DestroyNow(tree);
        }
    }
}

void Scene::Clear(bool keepSurvivors) {
    pendingDestroy_.clear();
    // The scene goes as one: every OnDestroy runs while all of its objects
    // still exist, so none finds a neighbour already freed.
    std::vector<GameObject*> all;
    for (auto* root : RootObjects()) {
        if (keepSurvivors && root->dontDestroyOnLoad_) continue;
        CollectTree(root, all);
    }
    DestroyNow(all);
    // Handles what the callbacks queued, and single components still waiting on surviving objects.
    FlushDestroys();
}

// Goes to the object's own scene. Null or an object without a scene is ignored.
void Destroy(GameObject* object) {
    if (object && object->scene()) object->scene()->Destroy(object);
}
void Destroy(Component* component) {
    if (component && component->gameObject() && component->gameObject()->scene())
        component->gameObject()->scene()->Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object && object->scene()) object->scene()->DontDestroyOnLoad(object);
}

}  // namespace engine
