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

    // While one is held, a load asked for outside a frame waits until the last
    // hold ends (a press made from outside a frame must not destroy the
    // button whose click is still being delivered).
    class HoldLoads {
    public:
        HoldLoads();
        ~HoldLoads();
        HoldLoads(const HoldLoads&) = delete;
        HoldLoads& operator=(const HoldLoads&) = delete;
    };

    // Engine side.
    static void LoadNow(Scene& scene, int index);
    static bool HasPendingLoad();
    static void ProcessPendingLoad(Scene& scene);
};

}  // namespace engine
