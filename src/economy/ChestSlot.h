#pragma once
// One chest of the chest room. Tapping the closed chest is announced with the
// chest's index (its place among its siblings); the room decides what it holds
// and starts the opening, which ends with the prize on show.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class ChestAnimator;

class ChestSlot : public engine::Component {
public:
    static constexpr float kParticleDelay = 0.3f;  // from the trigger to the particles
    static constexpr float kRevealDelay = 1.2f;    // from the particles to the prize

    // Scene references (any may be null).
    engine::Button* chestButton = nullptr;
    engine::GameObject* chest = nullptr;       // the closed chest
    engine::GameObject* goldReward = nullptr;  // the coin prize
    engine::Text* goldCount = nullptr;
    engine::GameObject* shopReward = nullptr;  // the spray-can prize
    engine::Image* rewardImage = nullptr;
    engine::ParticleSystem* chestParticle = nullptr;
    ChestAnimator* chestAnimator = nullptr;

    bool isBestReward = false;  // holds the spray can on display
    int gold = 0;               // coins it holds

    engine::Event<int> OnClickedChest;             // (index)
    engine::Event<int, bool, int> OnOpenedChest;   // (index, isShopReward, gold)

    int Index() const;
    // True from the start of the opening until the next reset.
    bool IsOpening() const { return opening_; }

    // Hooks the chest's button up (once).
    void Wire();
    // Closed chest on show, both prizes hidden, particles stopped, animator at rest.
    void ResetChest();
    void SetReward(bool bestReward, int coins, const std::string& sprayCanSprite);
    void OpenChest();

    void Start() override;

private:
    engine::Routine OpenChestRoutine();

    bool wired_ = false;
    bool opening_ = false;
    engine::RoutineHandle openRoutine_;
};
