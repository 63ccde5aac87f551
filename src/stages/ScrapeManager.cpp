#include "stages/ScrapeManager.h"

void ScrapeManager::StartGameplay(const LevelInstance& levelInstance, float levelTopY) {
    this->levelTopY = levelTopY;
    InitializePaint();
    currentLevelInstance = levelInstance;
    ++startCount;
    isGameplayActive_ = true;
}

void ScrapeManager::Initialize(GameData* data) { gameData = data; }

void ScrapeManager::InitializePaint() { ++initializePaintCount; }

void ScrapeManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    isGameplayActive_ = false;
    OnGameplayFinished.Invoke();
}
