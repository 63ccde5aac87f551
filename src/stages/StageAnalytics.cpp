/*
 * Gathers the common level values, with fallbacks for missing parts, and passes the event on to
 * the analytics instance.
 */
#include "stages/StageAnalytics.h"

#include "analytics/AnalyticsManager.h"
#include "game/LevelData.h"
#include "game/LevelInstance.h"
#include "game/LevelManager.h"

void StageAnalytics::LogLevelEvent(const std::string& key, const LevelManager* levels, const LevelInstance& level,
                                   const std::string& levelType,
                                   const PellamSDK::Analytics::AnalyticsParameters& parameters) {
    auto* analytics = PellamSDK::Analytics::AnalyticsManager::sInstance;
    if (!analytics) return;
    const int number = levels ? levels->CurrentLevelIndex : 0;
    // Without a level manager the level counts as not random.
    const bool random = levels && levels->IsRandomLevel;
    // The id is sent as text, "0" when the level has no data.
    const std::string name = level.levelData ? std::to_string(level.levelData->levelId) : std::string("0");
    analytics->LogLevelEvent(key, number, name, random, levelType, parameters);
}
