/*
 * Runs a prefab's builder, or returns null when the prefab is empty.
 */
#include "platform/core/Prefab.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, Scene& scene, Transform* parent) {
    return prefab ? prefab(scene, parent) : nullptr;
}

}  // namespace engine
