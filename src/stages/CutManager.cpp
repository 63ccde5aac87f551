#include "stages/CutManager.h"

void CutManager::StartGameplay(const LevelInstance& levelInstance) {

    currentLevelInstance = levelInstance;
    ++startCount;
    isGameplayActive_ = true;
}

void CutManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    isGameplayActive_ = false;
    OnGameplayFinished.Invoke();
}
