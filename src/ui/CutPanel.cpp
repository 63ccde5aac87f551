/*
 * Passes two game signals on to the cut panel's widgets: whether the cutting line is drawn enables
 * the button, and the premium state switches the banner.
 */
#include "ui/CutPanel.h"

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "stages/CutManager.h"

void CutPanel::Start() {
    auto* game = gameManager;
    if (!game) return;
    // The weak reference turns a late event into a no-op once the panel is gone.
    engine::WeakRef<CutPanel> self(this);
    if (game->cutManager)
        lineHandle_ = game->cutManager->OnCuttingLineIsDrawn.Subscribe([self](bool drawn) {
            if (auto* me = self.get()) me->PressButtonInteractability(drawn);
        });
    if (game->levelManager)
        premiumHandle_ = game->levelManager->isPremium.Subscribe([self](bool premium) {
            if (auto* me = self.get(); me && me->premiumBanner) me->premiumBanner->SetEnabled(premium);
        });
}

// The managers are reached through gameManager again, so it must still be alive here if it is set.
void CutPanel::OnDestroy() {
    auto* game = gameManager;
    if (!game) return;
    if (game->cutManager && lineHandle_) game->cutManager->OnCuttingLineIsDrawn.Unsubscribe(lineHandle_);
    if (game->levelManager && premiumHandle_) game->levelManager->isPremium.Unsubscribe(premiumHandle_);
    lineHandle_ = premiumHandle_ = {};
}

void CutPanel::PressButtonInteractability(bool interactable) {
    if (PressButton) PressButton->SetInteractable(interactable);
}
