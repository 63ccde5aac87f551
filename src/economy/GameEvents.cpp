/*
 * Reads the level id and play-order index that the screens attach to their analytics events,
 * giving 0 without a level manager.
 */
#include "economy/GameEvents.h"

#include "game/LevelData.h"
#include "game/LevelManager.h"

namespace gameevents {

int LevelId(const LevelManager* levels) {
    const LevelData* level = levels ? levels->CurrentLevelInstance.levelData : nullptr;
    return level ? level->levelId : 0;
}

int LevelIndex(const LevelManager* levels) { return levels ? levels->CurrentLevelIndex : 0; }

}  // namespace gameevents
