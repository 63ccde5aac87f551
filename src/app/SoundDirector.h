#pragma once
// Gives the game its sound: it watches the stages and screens and tells the
// sound player what is happening. The scraper rasps while it turns (louder
// the faster it spins), the laser hums while its button is held, the can
// hisses while dye is sprayed; a stencil peeling off, the signature stamp
// landing, every coin the counter counts up, a chest opening and every button
// press play once. The settings popup's "Sound" switch mutes it all at once.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace engine {
class Scene;
class SoundPlayer;
class Selectable;
}  // namespace engine

class ScrapeManager;
class CutManager;
class PaintManager;
class SignatureManager;
class SettingsPopup;
class UIManager;

class SoundDirector : public engine::Component {
public:
    static constexpr float kCoinInterval = 0.06f;   // at most one coin tick this often

    engine::SoundPlayer* player = nullptr;  // outlives the scene

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HookButtons();
    void Hook(engine::Selectable* widget);
    void FollowLoops();
    void FollowOneShots();

    ScrapeManager* scrape_ = nullptr;
    CutManager* cut_ = nullptr;
    PaintManager* paint_ = nullptr;
    SignatureManager* signature_ = nullptr;
    UIManager* ui_ = nullptr;
    SettingsPopup* popup_ = nullptr;
    engine::WeakRef<PaintManager> paintAlive_;
    engine::WeakRef<SettingsPopup> popupAlive_;
    engine::EventHandle sprayHandle_{}, soundHandle_{};
    bool sprayed_ = false;
    bool wasPeeling_ = false;
    float stampY_ = 1.0f;
    engine::Vec3 scraperAt_{0.0f};
    bool hasScraperAt_ = false;
    float scraperSpeed_ = 0.0f;  // world units a second, smoothed
    long long shownCoins_ = -1;
    float coinWait_ = 0.0f;
    // Widgets woken since the last frame, hooked once whoever made them has
    // subscribed to them (so the tap is heard after the press has done its work).
    std::vector<engine::WeakRef<engine::Selectable>> woken_;
    engine::EventHandle wokenHandle_{};
    // Presses already heard, by button; a button that died and was replaced is hooked again.
    std::map<const engine::Selectable*, std::weak_ptr<const int>> hooked_;
};

// Adds the director to a freshly built game scene (after its screens).
void AddSoundDirector(engine::Scene& scene, engine::SoundPlayer* player);
