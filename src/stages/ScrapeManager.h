#pragma once
// The scrape stage: the player drags the spinning scraper over the bark, every
// touch stamps "scraped" marks into the bark's mask, and when 99 % of the
// sampled mask is scraped the tool leaves and the stage reports completion.
//
// Completion is measured from a read-back of the mask (asynchronous where the
// device can, else a CPU copy at the end of the frame), one check in flight at
// a time, sampled one pixel in 16.
#include <memory>

#include "game/LevelInstance.h"
#include "game/StageController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/paint/BrushStroke.h"
#include "platform/routine/Routine.h"

namespace engine {
class DecalPainter;
class GameObject;
class MeshRenderer;
class PaintableTexture;
class ParticleSystem;
class Texture2D;
}  // namespace engine

class GameData;
class LevelManager;
class Scraper;

class ScrapeManager : public engine::Component, public StageController {
public:
    static constexpr int PaintCheckPixelJump = 4;       // sample every 4th pixel each way
    static constexpr float kFinishShare = 0.99f;        // share of scraped samples that ends the stage
    static constexpr float kReadbackTimeLimit = 0.5f;   // seconds a read-back may take before it is dropped

    // Scene references (set by the scene builder before the object wakes; any may be null).
    engine::DecalPainter* decalPainter = nullptr;       // stamps scrape marks
    LevelManager* levelManager = nullptr;              // the level number the level events carry
    engine::GameObject* scrapedWoodParent = nullptr;    // shown while a blank waits to be scraped
    engine::MeshRenderer* scrapePaintRenderer = nullptr;     // the bark; carries the paintable mask
    engine::MeshRenderer* scrapePaintMidRenderer = nullptr;  // shows the mask on the shaving mesh
    Scraper* scraper = nullptr;
    engine::ParticleSystem* scrapeParticle = nullptr;   // wood chips
    unsigned _scrapeLayerMask = 0;                      // what a scrape ray may hit (the bark)
    unsigned _moveLayerMask = 0;                        // what the tool glides over off the bark
    engine::Vec2 scraperOffset{0.0f, 0.0f};             // touch-to-tool offset, in screen heights
    float hepticInterval = 0.1f;                        // seconds between haptic pulses

    // The game flow's view of the stage.
    bool IsGameplayActive() const override { return isGameplayActive_; }
    void StartGameplay(const LevelInstance& levelInstance, float levelTopY);
    void StartStage(const StageStart& start) override { StartGameplay(start.level, start.levelTopY); }
    // Start-up: keeps the player data (the bark follows the selected wood).
    void Initialize(GameData* gameData) override;
    // Lets the stage take input; only the first call after a start counts.
    void ExecuteDelayedGameplayStart();
    // Shows the blank unscraped again (also behind the menu for the next level).
    void InitializePaint();
    void ShowNewBlank() override { InitializePaint(); }
    // Ends the running stage at once, the way its last step does (debug skip
    // and tests). Does nothing when idle.
    void FinishGameplayNow();

    float PaintPercentage() const { return paintPercentage_; }
    bool IsFullyPainted() const { return paintPercentage_ >= kFinishShare; }
    float WoodMinY() const { return woodMinY_; }
    bool IsFinishing() const { return _isFinishing; }
    bool DelayedGameplayStarted() const { return _delayedGameplayStarted; }
    engine::Vec3 ScraperLocation() const { return _scraperLocation; }
    engine::Vec3 OffScreenLocation() const { return offScreenLocation_; }
    engine::PaintableTexture* Paintable() const { return _paintableTexture; }
    // The finger's line of scrape marks; it ends whenever the finger lands,
    // lifts, or leaves the bark.
    const engine::BrushStroke& Stroke() const { return stroke_; }

    GameData* gameData = nullptr;
    float levelTopY = 0.0f;              // height of the blank's top face at the last start
    LevelInstance currentLevelInstance;  // the level of the last start
    int startCount = 0;                  // how many times the stage was started

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FinishGameplay();
    void EndStage();
    void RequestCompletionCheck();
    engine::Routine CompletionCheck();
    engine::Routine FinishRoutine();
    void ApplyBark();
    void SetChipsEmission(float perDistance);
    float ChipsEmission() const;

    bool isGameplayActive_ = false;
    float paintPercentage_ = 0.0f;
    float woodMinY_ = 0.0f;
    engine::PaintableTexture* _paintableTexture = nullptr;
    std::unique_ptr<engine::Texture2D> _clearTexture;
    std::unique_ptr<engine::Texture2D> _legacyCheckTexture;
    bool _delayedGameplayStarted = false;
    engine::Vec3 _scraperLocation{0.0f};
    engine::Vec3 offScreenLocation_{0.0f};
    bool _asyncGPUReadbackSupported = true;
    bool _waitingPixelDataCallback = false;
    float _previousPaintPercentage = 0.0f;
    float _scrapeParticleStartTime = -1000.0f;
    float _lastHepticTime = -1000.0f;
    bool _isFinishing = false;
    engine::EventHandle woodHandle_;
    engine::BrushStroke stroke_;
    int strokeFinger_ = -1;
};
