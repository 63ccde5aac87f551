#pragma once
// What the game flow needs of a craft stage: a start on the level being
// played, whether the stage runs, and one notice when it is complete. The five
// stage controllers (scrape, cut, paint, signature, finish) live above the game
// flow; GameManager reaches them only through this face, and the scene builder
// hands it the concrete objects.
#include "platform/core/Event.h"

class GameData;
struct LevelInstance;

// What the flow gives a stage at its start; each stage takes what its own
// StartGameplay asks for.
struct StageStart {
    const LevelInstance& level;    // LevelManager::CurrentLevelInstance
    float levelTopY = 0.0f;        // y of LevelManager::LevelTopPosition (the scrape stage)
    GameData* gameData = nullptr;  // the player record (the signature stage)
};

class StageController {
public:
    virtual ~StageController() = default;

    // Raised once per start, when the stage is complete.
    engine::Event<> OnGameplayFinished;

    virtual bool IsGameplayActive() const = 0;
    // Starts the stage through its own StartGameplay.
    virtual void StartStage(const StageStart& start) = 0;
    // Loading has finished: the stage may keep the player record.
    virtual void Initialize(GameData* gameData) { (void)gameData; }
    // The next level's blank has just been built behind the menu.
    virtual void ShowNewBlank() {}
};
