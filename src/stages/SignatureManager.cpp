#include "stages/SignatureManager.h"

void SignatureManager::StartGameplay(const LevelInstance& levelInstance, GameData* gameData) {
    this->gameData = gameData;
    currentLevelInstance = levelInstance;
    ++startCount;
    isGameplayActive_ = true;
}

void SignatureManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    isGameplayActive_ = false;
    OnGameplayFinished.Invoke();
}
