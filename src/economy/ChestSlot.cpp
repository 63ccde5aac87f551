/*
 * Passes a chest's taps on as an index, holds the prize it is given, and plays the opening as a
 * timed routine that ends by reporting that prize. SetReward has to come before OpenChest, and
 * ResetChest makes the slot ready for another round.
 */
#include "economy/ChestSlot.h"

#include "economy/ChestAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

int ChestSlot::Index() const { return transform().GetSiblingIndex(); }

void ChestSlot::Start() { Wire(); }

void ChestSlot::Wire() {
    if (wired_) return;
    wired_ = true;
    if (!chestButton) return;
    engine::WeakRef<ChestSlot> self(this);
    chestButton->onClick.Subscribe([self] {
        if (auto* s = self.get()) s->OnClickedChest.Invoke(s->Index());
    });
}

void ChestSlot::ResetChest() {
    // A routine still waiting would otherwise hide the chest and report its prize after the reset.
    engine::RoutineScheduler::Stop(openRoutine_);
    openRoutine_ = {};
    opening_ = false;
    if (chest) chest->SetActive(true);
    if (goldReward) goldReward->SetActive(false);
    if (shopReward) shopReward->SetActive(false);
    if (chestParticle) chestParticle->Stop();
    if (chestAnimator) chestAnimator->Play(ChestAnimator::kIdle);
}

void ChestSlot::SetReward(bool bestReward, int coins, const std::string& sprayCanSprite) {
    isBestReward = bestReward;
    gold = coins;
    if (rewardImage) rewardImage->SetSprite(sprayCanSprite);
    if (goldCount) goldCount->SetText(std::to_string(coins));
}

void ChestSlot::OpenChest() {
    opening_ = true;
    openRoutine_ = engine::StartRoutine(*this, OpenChestRoutine());
}

engine::Routine ChestSlot::OpenChestRoutine() {
    if (chestAnimator) chestAnimator->SetTrigger(ChestAnimator::kOpen);
    co_await engine::WaitForSeconds(kParticleDelay);
    if (chestParticle) chestParticle->Play();
    // The prize appears 0.3 + 1.2 = 1.5 s after the trigger, as long as the animator's motion.
    co_await engine::WaitForSeconds(kRevealDelay);
    if (chest) chest->SetActive(false);
    if (isBestReward) {
        if (shopReward) shopReward->SetActive(true);
    } else if (goldReward) {
        goldReward->SetActive(true);
    }
    // Reported last, when the prize is already showing. opening_ stays true, so the room ignores
    // further taps here until the reset.
    OnOpenedChest.Invoke(Index(), isBestReward, gold);
}
