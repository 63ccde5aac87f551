#pragma once
// The paint stage: the piece is spray-painted layer by layer.
// What the game flow relies on today: StartGameplay, IsGameplayActive and
// OnGameplayFinished, raised once per start. The stage's own play is built
// on top of this.
#include "game/LevelInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GameData;

class PaintManager : public engine::Component {
public:
    engine::Event<> OnGameplayFinished;

    bool IsGameplayActive() const { return isGameplayActive_; }
    void StartGameplay(const LevelInstance& levelInstance);
    // Start-up: keeps the player data (brush, spray can, dye levels).
    void Initialize(GameData* gameData);

    GameData* gameData = nullptr;
    // Ends the running stage the way its last step does (used while the
    // stage has no play of its own, and by tests). Does nothing when idle.
    void FinishGameplayNow();

    LevelInstance currentLevelInstance;  // the level of the last start
    int startCount = 0;                  // how many times the stage was started

private:
    bool isGameplayActive_ = false;
};
