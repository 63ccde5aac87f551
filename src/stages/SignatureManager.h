#pragma once
// The signature stage: the selected signature is stamped on the piece.
// What the game flow relies on today: StartGameplay, IsGameplayActive and
// OnGameplayFinished, raised once per start. The stage's own play is built
// on top of this.
#include "game/LevelInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GameData;

class SignatureManager : public engine::Component {
public:
    engine::Event<> OnGameplayFinished;

    bool IsGameplayActive() const { return isGameplayActive_; }
    void StartGameplay(const LevelInstance& levelInstance, GameData* gameData);
    GameData* gameData = nullptr;  // handed over at the last start
    // Ends the running stage the way its last step does (used while the
    // stage has no play of its own, and by tests). Does nothing when idle.
    void FinishGameplayNow();

    LevelInstance currentLevelInstance;  // the level of the last start
    int startCount = 0;                  // how many times the stage was started

private:
    bool isGameplayActive_ = false;
};
