#pragma once
// The scrape stage: the player scrapes the bark off the blank.
// What the game flow relies on today: StartGameplay, IsGameplayActive and
// OnGameplayFinished, raised once per start. The stage's own play is built
// on top of this.
#include "game/LevelInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GameData;

class ScrapeManager : public engine::Component {
public:
    engine::Event<> OnGameplayFinished;

    bool IsGameplayActive() const { return isGameplayActive_; }
    void StartGameplay(const LevelInstance& levelInstance, float levelTopY);
    // Start-up: keeps the player data (the bark follows the selected wood).
    void Initialize(GameData* gameData);
    // Shows the blank unscraped again (also behind the menu for the next level).
    void InitializePaint();

    GameData* gameData = nullptr;
    float levelTopY = 0.0f;          // height of the blank's top face at the last start
    int initializePaintCount = 0;
    // Ends the running stage the way its last step does (used while the
    // stage has no play of its own, and by tests). Does nothing when idle.
    void FinishGameplayNow();

    LevelInstance currentLevelInstance;  // the level of the last start
    int startCount = 0;                  // how many times the stage was started

private:
    bool isGameplayActive_ = false;
};
