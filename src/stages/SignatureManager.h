#pragma once
// The signature stage: the stamping arm slides in over the signature point,
// presses the player's selected signature onto the piece and slides out. One
// fixed sequence of 5.5 seconds.
#include <memory>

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
class Material;
class ParticleSystem;
}  // namespace engine

class GameData;

class SignatureManager : public engine::Component, public StageController {
public:

    // Scene references (set by the scene builder before the object wakes; any may be null).
    engine::GameObject* signatureDrawer = nullptr;  // the stamping arm
    engine::GameObject* stamp = nullptr;            // the stamp head under the arm
    engine::Prefab SignatureTemplate;               // the signature decal object (needs a renderer)
    engine::ParticleSystem* signatureParticleSystem = nullptr;  // ink
    float signatureOffsetZ = 0.0f;                  // local z of the decal on the shape
    float signatureScale = 1.0f;                    // applied to the decal's scale
    // Metres of one unit of ink size: the ink's sizes (3 while the arm comes in, 6 at the
    // press) are in the stamp's own units; in metres they would black out the screen.
    float inkSizeUnit = 1.0f;

    LevelInstance CurrentLevelInstance;
    std::shared_ptr<engine::Material> _signatureMaterial;  // read at the start of the stage

    bool IsGameplayActive() const override { return isGameplayActive_; }
    void StartGameplay(const LevelInstance& levelInstance, GameData* gameData);
    void StartStage(const StageStart& start) override { StartGameplay(start.level, start.gameData); }
    // Ends the running stage at once, the way its last step does (debug skip
    // and tests). Does nothing when idle.
    void FinishGameplayNow();
    // The decal put on the piece in this stage; null before.
    engine::GameObject* Signature() const { return signature_.get(); }

    GameData* gameData = nullptr;        // handed over at the last start
    LevelInstance& currentLevelInstance = CurrentLevelInstance;  // the level of the last start
    int startCount = 0;                  // how many times the stage was started

private:
    void PutSignature();
    void FinishSignature();

    bool isGameplayActive_ = false;
    engine::Vec3 startPoint_{0.0f};
    engine::Tween sequence_;
    engine::WeakRef<engine::GameObject> signature_;
};
