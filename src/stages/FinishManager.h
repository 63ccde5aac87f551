#pragma once
// The finish stage: the piece is lifted onto the display platform in front of
// two counter-rotating sunbursts with fireworks and confetti; after a short
// pause the customers' offers begin. The stage ends when the offer screen, the
// chest room or the finish panel calls PostFinishGameplay.
#include "game/LevelInstance.h"
#include "game/StageController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class FinishManager : public engine::Component, public StageController {
public:
    engine::Event<> OnLevelTurnFinished;  // the piece is shown; the offers may begin

    // Scene references (set by the scene builder before the object wakes; any may be null).
    engine::GameObject* platform = nullptr;
    engine::ParticleSystem* firework = nullptr;
    engine::ParticleSystem* firework2 = nullptr;
    engine::ParticleSystem* firework3 = nullptr;
    engine::ParticleSystem* confetti1 = nullptr;
    engine::ParticleSystem* confetti2 = nullptr;
    engine::ParticleSystem* confetti3 = nullptr;
    engine::GameObject* FinishBackgroundWhiteSprite = nullptr;
    engine::GameObject* FinishBackgroundSunSprite = nullptr;
    engine::GameObject* FinishBackgroundSunSprite2 = nullptr;

    bool IsGameplayActive() const override { return isGameplayActive_; }
    void StartGameplay(const LevelInstance& levelInstance);
    void StartStage(const StageStart& start) override { StartGameplay(start.level); }
    // Ends the finish stage; called when the sale is done, the chest room
    // closes or the finish panel's next button is pressed. Does nothing when idle.
    void PostFinishGameplay();
    // Raises OnGameplayFinished directly (debug options).
    void SrOnGameplayFinish();
    // Once the piece stands on the platform, the platform goes wherever the piece goes
    // (the offer screen moves the piece out of view).
    void LateUpdate() override;

    // The platform grows in under the piece once the piece has risen above it: shown at its
    // full size from the start it would stand between the camera and the piece on the board.
    static constexpr float kPlatformRise = 0.5f;   // when it starts growing: the piece's rise is over
    static constexpr float kPlatformGrow = 0.3f;   // seconds to full size
    // Ends the running stage (tests); the same as PostFinishGameplay.
    void FinishGameplayNow() { PostFinishGameplay(); }

    LevelInstance _levelInstance;
    LevelInstance& currentLevelInstance = _levelInstance;  // the level of the last start
    int startCount = 0;                                    // how many times the stage was started

private:
    void SetEffects(bool on);

    bool isGameplayActive_ = false;
    bool pieceOnPlatform_ = false;
    engine::Vec3 pieceRest_{0.0f};     // where the piece stood when it reached the platform
    engine::Vec3 platformRest_{0.0f};  // and where the platform stood then
};
