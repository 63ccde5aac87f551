#pragma once
// The panel switcher: shows the stage panel of every game state, opens the
// shops, the challenge and the settings on top of it, switches the coin
// counter, and routes what one panel asks of another (panels never hold one
// another). Everything is wired when it is created; on its first frame every
// panel is hidden.
#include <vector>

#include "game/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"

namespace engine {
class Button;
}

class BaseUIPanel;
class ChallengePanel;
class ChestRoomPanel;
class ColorShopPanel;
class CutPanel;
class FinishPanel;
class GameManager;
class GoldPanel;
class MenuPanel;
class OfferPanel;
class PaintPanel;
class ScrapePanel;
class SettingsPanel;
class StorePanel;
class UnlockImageScript;

class UIManager : public engine::Component {
public:
    static constexpr float kCoinCounterDelay = 0.1f;  // after the paint panel opens the colour shop

    GameManager* gameManager = nullptr;
    MenuPanel* menuPanel = nullptr;
    ScrapePanel* scrapePanel = nullptr;
    CutPanel* cutPanel = nullptr;
    PaintPanel* paintPanel = nullptr;
    FinishPanel* finishPanel = nullptr;
    ChallengePanel* challengePanel = nullptr;
    OfferPanel* offerPanel = nullptr;
    ColorShopPanel* colorShopPanel = nullptr;
    StorePanel* storePanel = nullptr;
    ChestRoomPanel* chestRoomPanel = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    GoldPanel* goldPanel = nullptr;
    engine::Button* restartGameButton = nullptr;
    engine::Button* shopButton = nullptr;
    UnlockImageScript* brushUnlockImage = nullptr;
    UnlockImageScript* sprayUnlockImage = nullptr;
    UnlockImageScript* woodUnlockImage = nullptr;

    // Menu, scrape, cut, paint, finish, offer, colour shop, store, chest room, challenge, settings.
    std::vector<BaseUIPanel*> allPanels;
    bool waitLoadingForGetDataFromStore = false;

    BaseUIPanel* ActivePanel() const { return activePanel_; }

    void ShowPanel(BaseUIPanel* panel);
    void HidePanel(BaseUIPanel* panel);
    void HideOtherPanels();
    void ShowStoreMenu();
    void ShowColorShopMenu();
    void ShowChallengeOfferPanel();
    void ShowSettingsMenu();
    void OnMenuShopButtonsClicked(int i);
    void OnMenuShopBrushButtonClicked() { OnMenuShopButtonsClicked(0); }
    void OnMenuShopSprayButtonClicked() { OnMenuShopButtonsClicked(1); }
    void OnMenuShopWoodButtonClicked() { OnMenuShopButtonsClicked(2); }
    void SetUnlockedItemUI();
    void RestartGameClicked();

    void GameManager_OnCurrentGameStateChanged(GameState newState);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SaveIfLoadedEver();
    void SetCoinCounterVisible(bool visible);
    // Visible exactly in the menu and finish states.
    void SetCoinCounterByState();
    engine::Routine ShowCoinCounterLater();

    BaseUIPanel* activePanel_ = nullptr;
    engine::EventHandle stateHandle_;
    engine::EventHandle loadingHandle_;
};
