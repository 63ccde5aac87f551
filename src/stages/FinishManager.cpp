#include "stages/FinishManager.h"

void FinishManager::StartGameplay(const LevelInstance& levelInstance) {

    currentLevelInstance = levelInstance;
    ++startCount;
    isGameplayActive_ = true;
}

void FinishManager::PostFinishGameplay() { FinishGameplayNow(); }

void FinishManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    isGameplayActive_ = false;
    OnGameplayFinished.Invoke();
}
