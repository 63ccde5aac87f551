#include "stages/PaintManager.h"

void PaintManager::StartGameplay(const LevelInstance& levelInstance) {

    currentLevelInstance = levelInstance;
    ++startCount;
    isGameplayActive_ = true;
}

void PaintManager::Initialize(GameData* data) { gameData = data; }

void PaintManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    isGameplayActive_ = false;
    OnGameplayFinished.Invoke();
}
