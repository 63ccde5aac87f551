/*
 * Forwards level events to two receivers: LogLevelEvent uses the facade's sInstance, the other
 * methods use _AnalyticsManager::instance, and an event whose receiver is null is dropped. The two
 * start methods and SdkLevelPainted share sdkOpenLevel_, which keeps a level that is scraped and
 * then cut from being reported as started twice. The layer methods leave that state alone.
 */
#include "stages/StageAnalytics.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/_AnalyticsManager.h"
#include "game/LevelAsset.h"
#include "game/LevelData.h"
#include "game/LevelInstance.h"
#include "game/LevelManager.h"

void StageAnalytics::LogLevelEvent(const std::string& key, const LevelManager* levels, const LevelInstance& level,
                                   const std::string& levelType,
                                   const PellamSDK::Analytics::AnalyticsParameters& parameters) {
    auto* analytics = PellamSDK::Analytics::AnalyticsManager::sInstance;
    if (!analytics) return;
    const int number = levels ? levels->CurrentLevelIndex : 0;
    const bool random = levels && levels->IsRandomLevel;
    // The id travels as text, so levelId 12 becomes "12"; an instance without level data is sent
    // as "0".
    const std::string name = level.levelData ? std::to_string(level.levelData->levelId) : std::string("0");
    analytics->LogLevelEvent(key, number, name, random, levelType, parameters);
}

namespace {

int LevelId(const LevelInstance& level) { return level.levelData ? level.levelData->levelId : 0; }
int LevelIndex(const LevelManager* levels) { return levels ? levels->CurrentLevelIndex : 0; }

}  // namespace

void StageAnalytics::SdkLevelStartedByScrape(const LevelManager* levels, const LevelInstance& level) {
    // The scrape is always a level's first stage: a start left open by a level
    // that never finished is replaced by this one.
    sdkOpenLevel_ = level.levelAsset;
    if (auto* a = _AnalyticsManager::instance) a->SendScrapeLevelStartEvent(LevelId(level), LevelIndex(levels));
}

void StageAnalytics::SdkLevelStartedByCut(const LevelManager* levels, const LevelInstance& level) {
    // The first test matters when both sides are null: a level without an asset never counts as
    // already open, so its cut is reported.
    if (sdkOpenLevel_ && sdkOpenLevel_.get() == level.levelAsset.get()) return;  // its scrape has started it
    sdkOpenLevel_ = level.levelAsset;
    if (auto* a = _AnalyticsManager::instance) a->SendWoodLevelStartEvent(LevelId(level), LevelIndex(levels));
}

void StageAnalytics::SdkLevelPainted(const LevelManager* levels, const LevelInstance& level) {
    // Closing the level here lets a later cut of the same asset count as a new start. Without it,
    // replaying a level that has no scrape would send no start event.
    sdkOpenLevel_.Reset();
    if (auto* a = _AnalyticsManager::instance) a->SendPaintingLevelSuccessEvent(LevelId(level), LevelIndex(levels));
}

void StageAnalytics::PaintLayerStarted(const LevelManager* levels, const LevelInstance& level, int layer) {
    if (auto* a = _AnalyticsManager::instance) a->SendPaintLayerStartEvent(LevelId(level), LevelIndex(levels), layer);
}

void StageAnalytics::PaintLayerConfirmed(const LevelManager* levels, const LevelInstance& level, int layer) {
    if (auto* a = _AnalyticsManager::instance)
        a->SendPaintLayerSuccessEvent(LevelId(level), LevelIndex(levels), layer);
}
