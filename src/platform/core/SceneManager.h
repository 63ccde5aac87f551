#pragma once
// Scenes are built in code: each index has a builder. Loading a scene destroys
// every object not marked to survive and runs that builder again.
#include <functional>
#include <map>

namespace engine {

class Scene;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterBuilder(int index, Builder builder);
    static void ClearBuilders();
    // Deferred to the end of the current frame when called during a frame.
    static void LoadScene(int index);
    static int ActiveSceneIndex();
    static int LoadCount();  // how many loads have completed

    // Engine side.
    static void LoadNow(Scene& scene, int index);
    static bool HasPendingLoad();
    static void ProcessPendingLoad(Scene& scene);
};

}  // namespace engine
