#pragma once
// The root of the game scene: runs the start-up, holds the game state, starts
// each stage when the one before reports completion, closes a level and
// lowers the rendering quality on slow devices.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/GameState.h"
#include "game/SaveManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GameData;
class LevelManager;
class OfferSource;
class StageController;
// The stages and the offer generator live above the game flow: here they are
// only names, for the screens that reach them through the game manager.
class ScrapeManager;
class CutManager;
class PaintManager;
class SignatureManager;
class FinishManager;
class OfferManager;

class GameManager : public engine::Component {
public:
    static GameManager* Instance();

    // One tag of an ad event: "level_number" 3, "level_random" false, ...
    using LevelParameterValue = std::variant<int, bool, std::string>;
    using LevelParameter = std::pair<std::string, LevelParameterValue>;

    static constexpr const char* FPSCalculatedKey = "FPSCalculated";
    static constexpr const char* LastFPSForPerformanceCheckKey = "LastFPSForPerformanceCheck";

    // Wired by the scene builder before the object wakes.
    GameData* gameData = nullptr;
    std::shared_ptr<GameData> gameDataAsset;  // keeps the record alive as long as the scene
    LevelManager* levelManager = nullptr;
    ScrapeManager* scrapeManager = nullptr;
    CutManager* cutManager = nullptr;
    PaintManager* paintManager = nullptr;
    SignatureManager* signatureManager = nullptr;
    FinishManager* finishManager = nullptr;
    OfferManager* offerManager = nullptr;

    // The same objects as the game flow drives them; the scene builder fills
    // these from the fields above before the object wakes (any may be null).
    struct StageControllers {
        StageController* scrape = nullptr;
        StageController* cut = nullptr;
        StageController* paint = nullptr;
        StageController* signature = nullptr;
        StageController* finish = nullptr;
    };
    StageControllers stages;
    OfferSource* offers = nullptr;

    bool skipScrapeStage = false;     // tuning key SkipScrapeStage
    bool skipSignatureStage = false;  // tuning key SkipSignatureStage
    int averageFPS = 0;               // measured during loading

    engine::Event<GameState> OnCurrentGameStateChanged;
    engine::Event<> OnLoadingFinished;
    static engine::Event<> LoadingFinishedEvent;  // end of FinishLoading, after InitGame
    engine::Event<> CurrenyIncreaseIsDone;        // raised by the coin counter when its count-up ends

    GameState CurrentGameState() const { return currentGameState_; }
    ::SaveManager& SaveManager() { return saveManager_; }
    bool IsLoadingFinished() const { return isLoadingFinished_; }
    bool LoadFinishedOnStart() const { return loadFinishedOnStart_; }

    // Stored performance verdict: 0 never judged, 1 fast enough, 2 slow.
    static int IsFPSCalculated();
    static int LastFPSForPerformanceCheck();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartGameplay();
    void FinishGameplay();
    void RestartGame();
    void ChangeCurrentGameState(GameState newState);
    bool IsThereUnplayedOrderLevel() const;
    void CalculateNextUnplayedOrderLevelIndex();
    std::vector<LevelParameter> GetLevelParameters() const;
    // Called by the tuning-key fetcher when its step has ended (and again by
    // the SDK's start-up notice).
    void LoadingFinished();

    // Start-up steps (public so tools and tests can reach them one by one).
    void FinishLoading();
    void InitGame();
    void InitializeGame();
    void SetFirebaseValues();
    void CheckPerformanceOfDevice();
    void SetDynamicSettings(int value);

private:
    void OnScrapeFinished();
    void OnCutFinished();
    void OnPaintFinished();
    void OnSignatureFinished();
    void OnFinishFinished();
    void OnSDKInitComplete();

    GameState currentGameState_ = GameState::None;
    ::SaveManager saveManager_;
    bool isLoadingFinished_ = false;
    bool loadFinishedOnStart_ = false;
    engine::EventHandle sdkHandle_;
};
