#pragma once
// An object template: a function that builds an object tree under a parent.
#include <functional>

namespace engine {

class GameObject;
class Scene;
class Transform;

using Prefab = std::function<GameObject*(Scene& scene, Transform* parent)>;

GameObject* Instantiate(const Prefab& prefab, Scene& scene, Transform* parent = nullptr);

}  // namespace engine
