#pragma once
// The level events the stages send through the game analytics facade, with
// the level values every one of them carries: the level number, the level's id
// as text and whether the level was drawn at random.
#include <string>

#include "analytics/AnalyticsValue.h"

class LevelManager;
struct LevelInstance;

class StageAnalytics {
public:
    // Sends nothing when the scene has no analytics facade; without a level manager the level number is 0.
    static void LogLevelEvent(const std::string& key, const LevelManager* levels, const LevelInstance& level,
                              const std::string& levelType,
                              const PellamSDK::Analytics::AnalyticsParameters& parameters = {});
};
