#pragma once
// The cut stage: the cutting line is printed along the shape's closed path,
// the push button slides onto the table, and while the player holds it the
// laser's cutting point follows the path, leaving a burnt line. At the end of
// the path the button leaves, the border drops, the shape spins and lifts, and
// the stage reports completion.
#include <memory>
#include <vector>

#include "game/LevelInstance.h"
#include "game/StageController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Prefab.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
class ParticleSystem;
class Rigidbody;
class SplineFollower;
class SplineMesh;
class SplinePath;
}  // namespace engine

class LevelManager;
class PhysicalButton;

class CutManager : public engine::Component, public StageController {
public:
    // false at the start of the stage, true once the player may cut.
    engine::Event<bool> OnCuttingLineIsDrawn;

    // Scene references (set by the scene builder before the object wakes; any may be null).
    engine::GameObject* laser = nullptr;            // the laser head; carries the beam's line renderer
    LevelManager* levelManager = nullptr;           // the level number the level events carry
    engine::GameObject* particleSystems = nullptr;  // the cutting point: spline follower and effects
    engine::GameObject* sphere = nullptr;           // glow at the cutting point
    PhysicalButton* physicalButton = nullptr;
    engine::Prefab LineTemplate;                    // a line renderer object for the burnt line
    engine::ParticleSystem* cuttingParticle = nullptr;
    engine::ParticleSystem* sparkParticle = nullptr;
    engine::ParticleSystem* smokeParticle = nullptr;
    std::shared_ptr<engine::Material> printedLineMaterial;  // the look of the printed cutting line
    float hepticInterval = 0.1f;                    // seconds between haptic pulses

    // State (read by the cut panel and tests).
    float LerpSpeed = 0.05f;                        // head follow factor per frame
    engine::SplineFollower* SPfollower = nullptr;
    engine::SplineMesh* cuttingLine = nullptr;      // the printed line of the current blank
    engine::LineRenderer* _laserLineRenderer = nullptr;
    engine::WeakRef<engine::GameObject> currentLine;
    engine::LineRenderer* _DrawedLineRenderer = nullptr;  // valid while currentLine lives
    std::vector<engine::Vec2> fingerPositions;      // points added to the burnt line, in the board's plane (x, z)
    std::vector<engine::WeakRef<engine::GameObject>> AllLines;
    engine::Vec3 direction{0.0f};                   // unit, from the cutting point to the head
    bool draw = false, drawOnce = false, doOnce = false;
    bool _dontDrawLaserLine = false, _laserGoToDefaultPos = true, _buttonCameToScreen = false;
    float _laserPositionY = 0.3f;
    engine::Vec3 _IngameLaserPos{0.0f};
    engine::Vec3 _initialLevelPos{0.0f};
    engine::Vec3 _initialPressButtonPos{0.0f};
    engine::Vec3 _targetPressButtonPos{0.0f};
    engine::Rigidbody* _outerRigidbody = nullptr;

    bool IsGameplayActive() const override { return isGameplayActive_; }
    bool IsFinishing() const { return finishing_; }
    void StartGameplay(const LevelInstance& levelInstance);
    void StartStage(const StageStart& start) override { StartGameplay(start.level); }
    // Runs when the cutting point reaches the end of the path (and on the space key).
    void FinishGameplay();
    // Ends the running stage at once, the way its last step does (debug skip
    // and tests). Does nothing when idle.
    void FinishGameplayNow();

    LevelInstance currentLevelInstance;  // the level of the last start
    int startCount = 0;                  // how many times the stage was started

    void Awake() override;
    void Update() override;

private:
    void AllowCutting();
    void StartLine();
    void AppendLinePoint(const engine::Vec3& p);
    void ClearCutEffects();
    void EndStage();
    engine::Vec3 CuttingPoint() const;
    void SetCutEffectsPlaying(bool playing);

    bool isGameplayActive_ = false;
    bool finishing_ = false;
    void TeardownNow();
    void LastStep();

    engine::WeakRef<engine::GameObject> printedLine_;  // the object that carries cuttingLine
    engine::Tween showSequence_;                        // the shape's spin and lift
    float _lastHepticTime = -1000.0f;
};
