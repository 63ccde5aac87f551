/*
 * Decides on each show whether the store comes before the scrape stage. OnShowPanel keeps the
 * decision in forceOpenStore and either starts the gameplay through scrapeManager or raises
 * OnGeneralStorePopupRequested. In the second case the gameplay waits for StorePanelHidden. A
 * subscription made in Start drives the banner until OnDestroy.
 */
#include "ui/ScrapePanel.h"

#include <string>
#include <vector>

#include "game/AppUtilities.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/ui/Image.h"
#include "stages/ScrapeManager.h"

void ScrapePanel::Start() {
    auto* game = gameManager;
    if (!game || !game->levelManager) return;
    // The weak reference turns the callback into a no-op once the panel is gone.
    engine::WeakRef<ScrapePanel> self(this);
    premiumHandle_ = game->levelManager->isPremium.Subscribe([self](bool premium) {
        if (auto* me = self.get(); me && me->premiumBanner) me->premiumBanner->SetEnabled(premium);
    });
}

void ScrapePanel::OnDestroy() {
    auto* game = gameManager;
    if (game && game->levelManager && premiumHandle_) game->levelManager->isPremium.Unsubscribe(premiumHandle_);
    premiumHandle_ = {};
}

void ScrapePanel::Initialize() {
    generalStorePopupFrequency = 4;
    generalStorePopupLimit = 3;
    const std::string& text = FirebaseController::GeneralStoreShowFrequency;
    AppUtilities::ParseFrequencyAndLimit(text, generalStorePopupFrequency, generalStorePopupLimit);
    isInitialied = true;
}

bool ScrapePanel::ShouldOpenStoreBefore(int levelIndex) const {
    if (!FirebaseController::ShowGeneralStoreBeforeScrape) return false;
    // A frequency of 0 or less would divide by zero: the store never opens then.
    if (generalStorePopupFrequency <= 0) return false;
    auto* game = gameManager;
    if (!game || !game->gameData || game->gameData->IsAllItemsUnlocked()) return false;
    const long long l = levelIndex;
    // With frequency 4 and limit 3, levels 1, 5 and 9 pass; 13 fits the step too, but is not below
    // 4 * 3 = 12. The 64-bit math keeps the product from overflowing.
    return (l - 1) % generalStorePopupFrequency == 0 &&
           l < static_cast<long long>(generalStorePopupFrequency) * generalStorePopupLimit;
}

void ScrapePanel::OnShowPanel() {
    BaseUIPanel::OnShowPanel();
    if (!isInitialied) Initialize();
    auto* game = gameManager;
    const int level = game && game->levelManager ? game->levelManager->CurrentLevelIndex : 0;
    forceOpenStore = ShouldOpenStoreBefore(level);
    if (!forceOpenStore) {
        if (game && game->scrapeManager) game->scrapeManager->ExecuteDelayedGameplayStart();
    } else {
        OnGeneralStorePopupRequested.Invoke();
    }
}

void ScrapePanel::StorePanelHidden() {
    // The store can also close while this panel is hidden or had not asked for it; the gameplay
    // must not start then.
    if (!IsShown() || !forceOpenStore) return;
    auto* game = gameManager;
    if (game && game->scrapeManager) game->scrapeManager->ExecuteDelayedGameplayStart();
}
