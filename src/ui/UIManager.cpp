/*
 * Wires the panels, buttons and game manager together in Awake, then reacts to their events. A
 * game state change arrives at GameManager_OnCurrentGameStateChanged, which swaps the stage panel
 * through ShowPanel and sets the coin counter. Shops, challenge and settings open directly,
 * without touching activePanel_, so the stage panel stays active beneath them. When a shop closes,
 * its handler saves, tells the panel that may have opened it, and works out the counter again from
 * the state.
 */
#include "ui/UIManager.h"

#include "game/GameData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "stages/FinishManager.h"
#include "ui/ChallengePanel.h"
#include "ui/ChestRoomPanel.h"
#include "ui/ColorShopPanel.h"
#include "ui/CutPanel.h"
#include "ui/FinishPanel.h"
#include "ui/GoldPanel.h"
#include "ui/MenuPanel.h"
#include "ui/OfferPanel.h"
#include "ui/PaintPanel.h"
#include "ui/ScrapePanel.h"
#include "ui/SettingsPanel.h"
#include "ui/StorePanel.h"
#include "ui/UnlockImageScript.h"

void UIManager::Awake() {
    // Panel and button subscriptions are never removed, so their callbacks can outlive this
    // component; the weak reference turns them into no-ops then.
    engine::WeakRef<UIManager> self(this);
    // Every reaction goes through the manager only while it lives.
    auto with = [self](auto fn) {
        // The argument pack lets one wrapper serve events with no arguments, a state, or one or
        // two ints; the manager is passed in front of them.
        return [self, fn](auto... args) {
            if (auto* me = self.get()) fn(*me, args...);
        };
    };

    if (gameManager) {
        // Only the two game manager subscriptions keep a handle, which OnDestroy needs to remove
        // them.
        stateHandle_ = gameManager->OnCurrentGameStateChanged.Subscribe(
            with([](UIManager& m, GameState s) { m.GameManager_OnCurrentGameStateChanged(s); }));
        // The store is initialized when loading finishes, not here in Awake.
        loadingHandle_ = gameManager->OnLoadingFinished.Subscribe(with([](UIManager& m) {
            if (m.storePanel) m.storePanel->Initialize();
        }));
    }
    if (menuPanel) {
        menuPanel->OnColorShopRequested.Subscribe(with([](UIManager& m) { m.ShowColorShopMenu(); }));
        menuPanel->OnStoreRequested.Subscribe(with([](UIManager& m) { m.ShowStoreMenu(); }));
        menuPanel->OnChallengeRequested.Subscribe(with([](UIManager& m) { m.ShowChallengeOfferPanel(); }));
    }
    if (shopButton) shopButton->onClick.Subscribe(with([](UIManager& m) { m.ShowColorShopMenu(); }));
    if (scrapePanel)
        scrapePanel->OnGeneralStorePopupRequested.Subscribe(with([](UIManager& m) { m.ShowStoreMenu(); }));
    if (paintPanel)
        paintPanel->OnColorShopRequested.Subscribe(with([](UIManager& m, int selectedPaletteIndex) {
            if (m.colorShopPanel) m.colorShopPanel->ShowPanel();
            engine::StartRoutine(m, m.ShowCoinCounterLater());
            // An index of -1 means no palette was picked: the shop opens without an animation.
            if (selectedPaletteIndex != -1 && m.colorShopPanel)
                m.colorShopPanel->AnimatePalette(selectedPaletteIndex);
        }));
    if (colorShopPanel) {
        colorShopPanel->OnRefilledPalette.Subscribe(with([](UIManager& m, int paletteIndex, int refillCost) {
            if (m.paintPanel) m.paintPanel->RefillColorPickButtons(paletteIndex);
            if (m.gameManager && m.gameManager->gameData) {
                m.gameManager->gameData->TrySpend(refillCost);
            }
        }));
        colorShopPanel->OnPanelShown.Subscribe(with([](UIManager& m) { m.SetCoinCounterVisible(true); }));
        // Closing the shop returns the counter to the rule of the current state: hidden again when
        // the shop was opened while painting, still visible in the menu.
        colorShopPanel->OnPanelHidden.Subscribe(with([](UIManager& m) {
            m.SaveIfLoadedEver();
            if (m.paintPanel) m.paintPanel->ColorMarketPanelHidden();
            m.SetCoinCounterByState();
        }));
    }
    if (storePanel) {
        storePanel->OnPanelHidden.Subscribe(with([](UIManager& m) {
            m.SaveIfLoadedEver();
            if (m.scrapePanel) m.scrapePanel->StorePanelHidden();
            // The flag is false by default, so the first hidden event skips the badges and only
            // sets the flag; later ones redraw them.
            if (m.waitLoadingForGetDataFromStore) m.SetUnlockedItemUI();
            m.waitLoadingForGetDataFromStore = true;
            m.SetCoinCounterByState();
        }));
        storePanel->OnPurchasedItem.Subscribe(with([](UIManager& m) {
            if (m.gameManager && m.gameManager->gameData) m.gameManager->SaveManager().SaveData(*m.gameManager->gameData);
        }));
        storePanel->UpdateUnlockUI.Subscribe(with([](UIManager& m) { m.SetUnlockedItemUI(); }));
    }
    if (chestRoomPanel) {
        // The store picks the can and the chest room holds its index; when the reward is taken,
        // OnTakeShopReward brings an index back to the store.
        chestRoomPanel->OnPanelShown.Subscribe(with([](UIManager& m) {
            if (m.storePanel) m.chestRoomPanel->SetSprayCanIndex(m.storePanel->GetRandomSprayCanIndexForChest());
        }));
        // In the finish state, closing the chest room is what lets the finish manager carry on; in
        // other states it has no further effect here.
        chestRoomPanel->OnPanelHidden.Subscribe(with([](UIManager& m) {
            if (m.gameManager && m.gameManager->CurrentGameState() == GameState::Finish && m.gameManager->finishManager)
                m.gameManager->finishManager->PostFinishGameplay();
        }));
        chestRoomPanel->OnTakeShopReward.Subscribe(with([](UIManager& m, int sprayCanIndex) {
            if (m.storePanel) m.storePanel->OnTakeSprayCan(sprayCanIndex);
        }));
    }
    if (offerPanel)
        offerPanel->OnClickedChestRoomButton.Subscribe(with([](UIManager& m) {
            if (m.chestRoomPanel) m.chestRoomPanel->ShowPanel();
        }));
    // The numbers must match the cases in OnMenuShopButtonsClicked: 0 brush, 1 spray, 2 wood.
    const std::pair<UnlockImageScript*, int> badges[] = {{brushUnlockImage, 0}, {sprayUnlockImage, 1}, {woodUnlockImage, 2}};
    // A badge without a Button component is skipped and just displays. The index is copied into
    // each callback as tab, so it outlives this local array.
    for (const auto& [badge, index] : badges)
        if (badge)
            if (auto* button = badge->GetComponent<engine::Button>())
                button->onClick.Subscribe(with([tab = index](UIManager& m) { m.OnMenuShopButtonsClicked(tab); }));
    if (restartGameButton) restartGameButton->onClick.Subscribe(with([](UIManager& m) { m.RestartGameClicked(); }));

    // The canvas width, for the panels that slide things across the screen.
    if (auto* rt = GetComponent<engine::RectTransform>()) {
        const float width = rt->rect().width;
        if (offerPanel) offerPanel->backgroundX = width;
        if (finishPanel) finishPanel->backgroundX = width;
        if (challengePanel) challengePanel->backgroundX = width;
    }

    // Null panels are left out here, which is why HideOtherPanels can call every entry unchecked.
    allPanels.clear();
    for (BaseUIPanel* p : std::initializer_list<BaseUIPanel*>{menuPanel, scrapePanel, cutPanel, paintPanel, finishPanel,
                                                              offerPanel, colorShopPanel, storePanel, chestRoomPanel,
                                                              challengePanel, settingsPanel})
        if (p) allPanels.push_back(p);
}

// Relies on Awake having filled allPanels.
void UIManager::Start() { HideOtherPanels(); }

// Clearing the handles afterwards means a second call has nothing left to unsubscribe.
void UIManager::OnDestroy() {
    if (!gameManager) return;
    if (stateHandle_) gameManager->OnCurrentGameStateChanged.Unsubscribe(stateHandle_);
    if (loadingHandle_) gameManager->OnLoadingFinished.Unsubscribe(loadingHandle_);
    stateHandle_ = loadingHandle_ = {};
}

// The old panel is hidden before the new one is shown, so passing the active panel again hides and
// reshows it. Null hides the old panel and leaves none active.
void UIManager::ShowPanel(BaseUIPanel* panel) {
    if (activePanel_) activePanel_->HidePanel();
    activePanel_ = panel;
    if (panel) panel->ShowPanel();
}

// Does not clear activePanel_, so a stage panel hidden this way gets another HidePanel at the next
// switch.
void UIManager::HidePanel(BaseUIPanel* panel) {
    if (panel) panel->HidePanel();
}

void UIManager::HideOtherPanels() {
    for (BaseUIPanel* p : allPanels) p->HidePanel();
}

void UIManager::ShowStoreMenu() {
    if (storePanel) storePanel->ShowPanel();
}

void UIManager::ShowColorShopMenu() {
    if (colorShopPanel) colorShopPanel->ShowPanel();
}

void UIManager::ShowChallengeOfferPanel() {
    if (challengePanel) challengePanel->ShowPanel();
}

void UIManager::ShowSettingsMenu() {
    if (settingsPanel) settingsPanel->ShowPanel();
}

// The store is opened before its tab is chosen. An index outside 0 to 2 still opens it but selects
// no tab.
void UIManager::OnMenuShopButtonsClicked(int i) {
    if (!storePanel) return;
    storePanel->ShowPanel();
    switch (i) {
        case 0: storePanel->OnClickedMenuBrushTab(); break;
        case 1: storePanel->OnClickedMenuSprayTab(); break;
        case 2: storePanel->OnClickedMenuWoodTab(); break;
        default: break;
    }
}

void UIManager::SetUnlockedItemUI() {
    for (UnlockImageScript* badge : {brushUnlockImage, sprayUnlockImage, woodUnlockImage})
        if (badge) badge->SetNumbers();
}

void UIManager::RestartGameClicked() {
    if (gameManager) gameManager->RestartGame();
}

void UIManager::GameManager_OnCurrentGameStateChanged(GameState newState) {
    // The offer panel is not among the panels shown through the switch below, so it has to be
    // closed separately at every state change.
    if (offerPanel) offerPanel->HidePanel();
    switch (newState) {
        case GameState::Menu: ShowPanel(menuPanel); break;
        case GameState::Scrape: ShowPanel(scrapePanel); break;
        case GameState::Cut: ShowPanel(cutPanel); break;
        case GameState::Paint: ShowPanel(paintPanel); break;
        case GameState::Finish: ShowPanel(finishPanel); break;
        case GameState::None:
        case GameState::Signature:
        default: break;  // the panel shown before stays
    }
    // Uses the state passed in rather than asking the manager. Going from Paint to Signature, for
    // example, keeps the paint panel and leaves the counter hidden.
    SetCoinCounterVisible(newState == GameState::Menu || newState == GameState::Finish);
}

// Writes nothing while IsNotLoadedEver is set, so data in memory cannot replace a save that was
// not read yet.
void UIManager::SaveIfLoadedEver() {
    if (!gameManager || !gameManager->gameData) return;
    if (gameManager->SaveManager().IsNotLoadedEver) return;
    gameManager->SaveManager().SaveData(*gameManager->gameData);
}

void UIManager::SetCoinCounterVisible(bool visible) {
    if (goldPanel) goldPanel->SetVisible(visible);
}

void UIManager::SetCoinCounterByState() {
    // Without a game manager the state counts as None, which hides the counter.
    const GameState s = gameManager ? gameManager->CurrentGameState() : GameState::None;
    SetCoinCounterVisible(s == GameState::Menu || s == GameState::Finish);
}

// Suspends for kCoinCounterDelay, then shows the counter whatever the state, as the rule by state
// would keep it hidden during painting.
engine::Routine UIManager::ShowCoinCounterLater() {
    co_await engine::WaitForSeconds(kCoinCounterDelay);
    SetCoinCounterVisible(true);
}
