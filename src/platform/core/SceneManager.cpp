/*
 * Keeps a table of scene builders and decides when a requested load may run. LoadScene loads at
 * once outside a frame, but during a frame or a hold it only records the index.
 * ProcessPendingLoad, or the end of the last hold, then passes that index to LoadNow. With no
 * current engine a request is dropped.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {
struct State {
    std::map<int, SceneManager::Builder> builders;
    int active = -1;
    int pending = -1;
    int loads = 0;
    int holds = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::RegisterBuilder(int index, Builder builder) { S().builders[index] = std::move(builder); }
void SceneManager::ClearBuilders() {
    // Live holds will still count down, so resetting this to 0 would send it negative.
    const int holds = S().holds;
    S() = State{};
    S().holds = holds;
}
int SceneManager::ActiveSceneIndex() { return S().active; }
int SceneManager::LoadCount() { return S().loads; }
bool SceneManager::HasPendingLoad() { return S().pending >= 0; }

void SceneManager::LoadScene(int index) {
    Engine* e = Engine::Current();
    if (e && (e->InFrame() || S().holds > 0)) {
        // One slot, so the latest request wins: asking for 1 and then 2 builds only 2.
        S().pending = index;
        return;
    }
    if (e) LoadNow(e->scene(), index);
}

SceneManager::HoldLoads::HoldLoads() { ++S().holds; }

SceneManager::HoldLoads::~HoldLoads() {
    if (--S().holds > 0) return;
    Engine* e = Engine::Current();
    if (e && !e->InFrame() && HasPendingLoad()) ProcessPendingLoad(e->scene());
}

void SceneManager::LoadNow(Scene& scene, int index) {
    auto it = S().builders.find(index);
    // Checked before clearing, so an unknown index leaves the current scene intact.
    if (it == S().builders.end()) {
        Log::Error("SceneManager: no scene with index " + std::to_string(index));
        return;
    }
    scene.Clear(true);
    S().active = index;
    ++S().loads;
    it->second(scene);
}

void SceneManager::ProcessPendingLoad(Scene& scene) {
    int index = S().pending;
    // Emptied first, so a load requested by the builder itself is kept.
    S().pending = -1;
    if (index >= 0) LoadNow(scene, index);
}

}  // namespace engine
