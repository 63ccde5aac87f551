#pragma once
// The level on the board: its authored data and the blank built for it.
#include "platform/core/Object.h"

class LevelData;
class LevelAsset;

struct LevelInstance {
    LevelData* levelData = nullptr;             // owned by the level catalogue
    engine::WeakRef<LevelAsset> levelAsset;     // reads as null once the blank is destroyed

    bool IsValid() const { return levelData != nullptr && static_cast<bool>(levelAsset); }
};
