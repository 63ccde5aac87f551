/*
 * Hands out objects built from templates and takes them back, making a copy only when no pooled
 * object fits. The template pointer kept in PoolObjectFlag ties an object to its unit. An object
 * leaves the list when it is handed out, so it must come back through AddObjectToPool to be
 * reused.
 */
#include "ui/PoolManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "ui/PoolObjectFlag.h"

namespace ToolScripts {

void PoolManager::SetUnits(const std::vector<engine::Prefab>& list) {
    _units.clear();
    // Objects are matched to a unit by pointer, so those made before this call fit no new unit,
    // even if the list is the same.
    for (const auto& unit : list) _units.push_back(std::make_shared<const engine::Prefab>(unit));
}

engine::GameObject* PoolManager::GetObjectFromPool(int index, engine::Transform* parent) {
    if (index < 0 || index >= GetObjectCount() || !_units[index] || !*_units[index]) return nullptr;
    const auto& unit = _units[index];
    for (auto it = _objectsInPool.begin(); it != _objectsInPool.end();) {
        engine::GameObject* object = it->get();
        if (!object || object->IsDestroyPending()) {  // destroyed from outside: forget it
            it = _objectsInPool.erase(it);
            continue;
        }
        auto* flag = object->GetComponent<PoolObjectFlag>();
        if (flag && flag->Spawner == unit) {
            // The iterator is dead after this erase, so the loop must not go on; the function
            // returns below.
            _objectsInPool.erase(it);
            object->SetActive(true);
            object->transform().SetParent(parent);
            return object;
        }
        ++it;
    }
    engine::Scene* scene = parent && parent->gameObject() ? parent->gameObject()->scene() : scene_;
    if (!scene) return nullptr;
    engine::GameObject* object = engine::Instantiate(*unit, *scene, parent);
    if (!object) return nullptr;
    auto* flag = object->GetComponent<PoolObjectFlag>();
    if (!flag) flag = object->AddComponent<PoolObjectFlag>();
    flag->Spawner = unit;
    object->SetActive(true);
    return object;
}

void PoolManager::AddObjectToPool(engine::GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    _objectsInPool.emplace_back(object);
}

void PoolManager::ClearPool() {
    for (auto& ref : _objectsInPool)
        if (engine::GameObject* object = ref.get()) engine::Destroy(object);
    _objectsInPool.clear();
}

}  // namespace ToolScripts
