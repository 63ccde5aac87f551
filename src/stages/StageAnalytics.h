#pragma once
// The level events the stages send through the game analytics facade, with
// the level values every one of them carries: the level number, the level's id
// as text and whether the level was drawn at random.
#include <string>

#include "analytics/AnalyticsValue.h"
#include "platform/core/Object.h"

class LevelAsset;
class LevelManager;
struct LevelInstance;

class StageAnalytics {
public:
    // Sends nothing when the scene has no analytics facade; without a level manager the level number is 0.
    static void LogLevelEvent(const std::string& key, const LevelManager* levels, const LevelInstance& level,
                              const std::string& levelType,
                              const PellamSDK::Analytics::AnalyticsParameters& parameters = {});

    // The level as the SDK counts it (its "level_event" and the user record's
    // completed levels): one start when the piece's first stage begins (the
    // scrape, or the cut when the level has no scraping) and one success when
    // its painting is done. The stage the start came from goes with it.
    static void SdkLevelStartedByScrape(const LevelManager* levels, const LevelInstance& level);
    static void SdkLevelStartedByCut(const LevelManager* levels, const LevelInstance& level);
    static void SdkLevelPainted(const LevelManager* levels, const LevelInstance& level);
    // The debug lines of a stencil being brought in and of one being confirmed.
    static void PaintLayerStarted(const LevelManager* levels, const LevelInstance& level, int layer);
    static void PaintLayerConfirmed(const LevelManager* levels, const LevelInstance& level, int layer);
private:
    // The blank whose level the SDK was told had started (reads null once it is gone).
    static inline engine::WeakRef<LevelAsset> sdkOpenLevel_;
};
