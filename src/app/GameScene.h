#pragma once
// The game scene, built in code (what an editor scene would hold): cameras,
// the work board, the level manager, the game manager with its player data,
// the five stage controllers, the offer generator, the frame-rate meter and
// the tuning-key fetcher. The services are owned by the caller and must
// outlive every scene built with them.
#include <functional>

namespace engine {
class AnalyticsService;
class HapticsService;
class RemoteConfigService;
class Scene;
class SoundPlayer;
}  // namespace engine

class GameContent;

struct GameServices {
    engine::RemoteConfigService* remoteConfig = nullptr;  // required for tuning values; null = unavailable
    engine::AnalyticsService* analytics = nullptr;        // may be null
    engine::HapticsService* haptics = nullptr;            // may be null (nothing is felt)
    engine::SoundPlayer* sound = nullptr;                 // may be null (no sound director)
    const GameContent* content = nullptr;                 // null: the content folder, loaded once per run
    // The player's consent when the tuning service starts; null: the stored answer.
    std::function<bool()> currentConsent;
    // The clock the remote settings' 10-second limit counts; null: game time.
    std::function<double()> remoteWaitClock;
    // The performance check is skipped in scenes without the meter.
    bool withFpsCalculator = true;
};

void BuildGameScene(engine::Scene& scene, const GameServices& services);
