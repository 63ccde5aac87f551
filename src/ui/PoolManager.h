#pragma once
// A small object pool: objects made from a list of templates are handed out,
// given back (deactivated) and handed out again instead of making new copies.
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Prefab.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace ToolScripts {

class PoolManager {
public:
    // scene: where copies are made when the parent passed in has no scene.
    explicit PoolManager(engine::Scene* scene = nullptr) : scene_(scene) {}

    // Replaces the templates with a copy of the list.
    void SetUnits(const std::vector<engine::Prefab>& list);
    // A pooled object of template `index` (activated, moved under parent), or a new copy of it.
    // Null for an index without a template.
    engine::GameObject* GetObjectFromPool(int index, engine::Transform* parent);
    // Deactivates the object and keeps it for reuse.
    void AddObjectToPool(engine::GameObject* object);
    // Destroys every pooled object.
    void ClearPool();
    // Number of templates.
    int GetObjectCount() const { return static_cast<int>(_units.size()); }

    std::vector<std::shared_ptr<const engine::Prefab>> _units;
    std::vector<engine::WeakRef<engine::GameObject>> _objectsInPool;

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace ToolScripts
