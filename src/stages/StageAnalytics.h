#pragma once
// The level events the stages send through the game analytics facade, with
// the level values every one of them carries: the level number, the level's id
// as text and whether the level was drawn at random.
#include <string>

#include "analytics/AnalyticsValue.h"

struct LevelInstance;

class StageAnalytics {
public:
    // Sends nothing when the scene has no analytics facade.
    static void LogLevelEvent(const std::string& key, const LevelInstance& level, const std::string& levelType,
                              const PellamSDK::Analytics::AnalyticsParameters& parameters = {});
};
