/*
 * Runs the game scene from start-up to the end of a level. Loading ends once two things have
 * happened, the LoadingFinished call and the SDK's consent flow; FinishLoading then applies the
 * remote tuning values, judges the device's speed, loads the save and sets up levels and stages.
 * StartGameplay starts the first stage, and each stage's completion event starts the next and
 * changes the game state. FinishGameplay moves the counters on, saves and returns to the menu.
 * Progress lives in the shared gameData record, the speed verdict in Prefs.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <climits>

#include "analytics/AnalyticsManager.h"
#include "game/AppUtilities.h"
#include "game/FirebaseController.h"
#include "game/FpsCalculator.h"
#include "game/GameData.h"
#include "game/LevelManager.h"
#include "game/OfferSource.h"
#include "game/OrderChallenge.h"
#include "game/StageController.h"
#include "sdk/startup/Kelm.h"
#include "platform/core/Engine.h"
#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/TweenManager.h"

engine::Event<> GameManager::LoadingFinishedEvent;

namespace {
GameManager* g_instance = nullptr;

void SetShadows(bool on) {
    if (auto* e = engine::Engine::Current()) e->SetShadowsEnabled(on);
}
}  // namespace

GameManager* GameManager::Instance() { return g_instance; }

int GameManager::IsFPSCalculated() { return engine::Prefs::GetInt(FPSCalculatedKey, 0); }
int GameManager::LastFPSForPerformanceCheck() { return engine::Prefs::GetInt(LastFPSForPerformanceCheckKey, 60); }

void GameManager::Awake() {
    g_instance = this;
    engine::Time::SetTargetFrameRate(1000);  // uncapped
    // The leading :: is needed because inside this class the plain name SaveManager means the
    // accessor method, not the type.
    saveManager_ = ::SaveManager{};

    // The stage chain: each controller's completion starts the next stage.
    engine::WeakRef<GameManager> self(this);
    // Wraps a member function in a callback that holds a weak reference. The stage subscriptions
    // below keep no handle, so this check is what makes a late completion event do nothing once
    // the manager is gone.
    auto call = [self](void (GameManager::*fn)()) {
        return [self, fn] {
            if (auto* me = self.get()) (me->*fn)();
        };
    };
    if (stages.scrape) stages.scrape->OnGameplayFinished.Subscribe(call(&GameManager::OnScrapeFinished));
    if (stages.cut) stages.cut->OnGameplayFinished.Subscribe(call(&GameManager::OnCutFinished));
    if (stages.paint) stages.paint->OnGameplayFinished.Subscribe(call(&GameManager::OnPaintFinished));
    if (stages.signature) stages.signature->OnGameplayFinished.Subscribe(call(&GameManager::OnSignatureFinished));
    if (stages.finish) stages.finish->OnGameplayFinished.Subscribe(call(&GameManager::OnFinishFinished));

    isLoadingFinished_ = false;
    loadFinishedOnStart_ = false;
    if (auto* kelm = Kelm::Core::Kelm::Instance())
        sdkHandle_ = kelm->OnSDKInitComplete.Subscribe(call(&GameManager::OnSDKInitComplete));
}

void GameManager::Start() {
    // Zero means no measurement yet, so this just reapplies a stored verdict: a device marked 2
    // runs without shadows from the start instead of waiting for loading to end.
    if (IsFPSCalculated() != 0) SetDynamicSettings(0);
    // Measuring runs from here until CheckPerformanceOfDevice stops it, so the average covers the
    // loading time.
    if (FpsCalculator::instance) FpsCalculator::instance->StartFPSCalculator();
}

void GameManager::OnDestroy() {
    // The SDK object outlives the scene; it must not call into a destroyed manager.
    if (sdkHandle_ && Kelm::Core::Kelm::instance) Kelm::Core::Kelm::instance->OnSDKInitComplete.Unsubscribe(sdkHandle_);
    sdkHandle_ = {};
    // Another manager may have woken before this one is destroyed; its pointer must stay.
    if (g_instance == this) g_instance = nullptr;
}

// The flag is raised before consent is checked. If consent is still open, nothing more happens
// now, and the SDK's later notice finds the flag set and comes back here.
void GameManager::LoadingFinished() {
    loadFinishedOnStart_ = true;
    auto* kelm = Kelm::Core::Kelm::Instance();
    if (kelm && kelm->InitialConsentFlowCompleted()) FinishLoading();
}

void GameManager::OnSDKInitComplete() {
    // A notice that arrives before the tuning step has ended is ignored, because the tuning step
    // will make its own call to LoadingFinished.
    if (loadFinishedOnStart_) LoadingFinished();
}

void GameManager::FinishLoading() {
    if (auto* kelm = Kelm::Core::Kelm::Instance()) kelm->Init();
    InitGame();
    LoadingFinishedEvent.Invoke();
}

// The order matters. Tuning values reach the catalogues before the save is loaded, and the save is
// loaded before the level manager and the stages receive gameData. InitializeGame already
// announces the Menu state, so its listeners can still find IsLoadingFinished false.
void GameManager::InitGame() {
    SetFirebaseValues();
    CheckPerformanceOfDevice();
    InitializeGame();
    if (levelManager) {
        levelManager->Initialize(gameData);
        levelManager->ArrangeLevelOrders(FirebaseController::LevelList);
        levelManager->ArrangeOrderLevelIDList(FirebaseController::OrderLevelList);
    }
    if (stages.scrape) stages.scrape->Initialize(gameData);
    if (stages.paint) stages.paint->Initialize(gameData);
    // Set before the event, so that a listener asking IsLoadingFinished gets true.
    isLoadingFinished_ = true;
    OnLoadingFinished.Invoke();
}

void GameManager::InitializeGame() {
    if (auto* kelm = Kelm::Core::Kelm::Instance()) kelm->Init();
    if (gameData) saveManager_.LoadData(*gameData);
    if (offers) offers->SetGameData(gameData);
    ChangeCurrentGameState(GameState::Menu);
}

void GameManager::SetFirebaseValues() {
    if (offers) {
        offers->SetMinOfferValue(FirebaseController::OfferMinValue);
        offers->SetMaxOfferValue(FirebaseController::OfferMaxValue);
    }
    if (gameData) {
        // Prices go by palette position. With two prices in the list and four palettes, palettes 0
        // and 1 take theirs and palettes 2 and 3 fall back to PaletteRefillCost, as all do when
        // the list can't be parsed.
        auto prices = AppUtilities::ParseStringForIntArray(FirebaseController::ColorPalettePricesList,
                                                           FirebaseController::PaletteRefillCost);
        auto& palettes = gameData->colorPaletteData;
        for (std::size_t i = 0; i < palettes.size(); ++i)
            palettes[i].refillCost = (prices && prices->size() > i) ? (*prices)[i] : FirebaseController::PaletteRefillCost;
        // A negative entry in the list falls back too, since GameData treats a price below zero as
        // never affordable.
        for (auto& palette : palettes)
            if (palette.refillCost < 0) palette.refillCost = FirebaseController::PaletteRefillCost;

        // The tuning value is a whole percentage: 15 becomes 0.15.
        for (auto& brush : gameData->brushData)
            brush.reduceColorAmount = static_cast<float>(FirebaseController::ReduceColorAmount) / 100.0f;

        gameData->levelCountForChestRoom = FirebaseController::LevelCountForChestRoom;
    }
    skipScrapeStage = FirebaseController::SkipScrapeStage;
    skipSignatureStage = FirebaseController::SkipSignatureStage;
    if (gameData) {
        auto& palettes = gameData->colorPaletteData;
        // With a count of 3, palettes 0 to 2 default to full and the rest to empty. The index is
        // compared as a signed number, so a negative count leaves them all empty.
        for (std::size_t i = 0; i < palettes.size(); ++i)
            palettes[i].defaultColorFullness =
                static_cast<long long>(i) < FirebaseController::DefaultUnlockedColorPaletteCount ? 1.0f : 0.0f;
        // Each wood is written, not just the match, so a default set earlier is cleared.
        for (auto& wood : gameData->woodData) wood.isDefault = wood.id == FirebaseController::DefaultWoodId;
    }
}

void GameManager::CheckPerformanceOfDevice() {
    auto* meter = FpsCalculator::instance;
    if (!meter) return;
    meter->StopFPSCalculator();
    averageFPS = meter->GetAverageFPS();
    // One verdict per threshold: a new remote threshold is judged on this launch's measurement.
    // A device that was never judged has no threshold stored; it is judged even
    // when the threshold happens to equal the read default (60), which would
    // otherwise look like a verdict already made and leave it unjudged forever.
    bool neverJudged = !engine::Prefs::HasKey(LastFPSForPerformanceCheckKey);
    // With 30 stored and a remote threshold of 40 the device is judged again; with 40 stored the
    // old verdict stands, whatever this launch measured.
    if (neverJudged || LastFPSForPerformanceCheck() != FirebaseController::PerformanceMinFPS)
        SetDynamicSettings(averageFPS);
}

// A positive value is a fresh average to judge and store; zero or less just reapplies the stored
// verdict. An average of 0 therefore stores no threshold, and the next launch tries again.
void GameManager::SetDynamicSettings(int value) {
    if (value > 0) {
        // The threshold itself passes: at 30, an average of 29 stores 2 and turns shadows off,
        // while 30 stores 1.
        if (value < FirebaseController::PerformanceMinFPS) {
            engine::Prefs::SetInt(FPSCalculatedKey, 2);
            SetShadows(false);
        } else {
            engine::Prefs::SetInt(FPSCalculatedKey, 1);
        }
        engine::Prefs::SetInt(LastFPSForPerformanceCheckKey, FirebaseController::PerformanceMinFPS);
    } else if (IsFPSCalculated() == 2) {
        SetShadows(false);
    }
}

void GameManager::ChangeCurrentGameState(GameState newState) {
    // Stored before the event, so listeners that read CurrentGameState see the new state.
    currentGameState_ = newState;
    OnCurrentGameStateChanged.Invoke(newState);
}

void GameManager::StartGameplay() {
    if (!levelManager) return;
    levelManager->CreateLevel();
    // Taken after CreateLevel, so the stages receive the level just made. Each stage is started
    // before its state is announced.
    const LevelInstance& level = levelManager->CurrentLevelInstance;
    if (skipScrapeStage) {
        if (stages.cut) stages.cut->StartStage({level});
        ChangeCurrentGameState(GameState::Cut);
    } else {
        if (stages.scrape) stages.scrape->StartStage({level, levelManager->LevelTopPosition().y});
        ChangeCurrentGameState(GameState::Scrape);
    }
}

void GameManager::OnScrapeFinished() {
    if (stages.cut && levelManager) stages.cut->StartStage({levelManager->CurrentLevelInstance});
    ChangeCurrentGameState(GameState::Cut);
}

void GameManager::OnCutFinished() {
    if (stages.paint && levelManager) stages.paint->StartStage({levelManager->CurrentLevelInstance});
    ChangeCurrentGameState(GameState::Paint);
}

void GameManager::OnPaintFinished() {
    if (skipSignatureStage) {
        if (stages.finish && levelManager) stages.finish->StartStage({levelManager->CurrentLevelInstance});
        ChangeCurrentGameState(GameState::Finish);
    } else {
        // The second value is where the scrape stage receives the level's top height; the
        // signature stage gets 0 there, and the player record after it.
        if (stages.signature && levelManager)
            stages.signature->StartStage({levelManager->CurrentLevelInstance, 0.0f, gameData});
        ChangeCurrentGameState(GameState::Signature);
    }
}

void GameManager::OnSignatureFinished() {
    if (stages.finish && levelManager) stages.finish->StartStage({levelManager->CurrentLevelInstance});
    ChangeCurrentGameState(GameState::Finish);
}

void GameManager::OnFinishFinished() { FinishGameplay(); }

void GameManager::FinishGameplay() {
    if (!gameData) return;
    if (LevelManager::SRChooseLevel) {
        // A level chosen for debugging just sets the position; the finished, premium and order
        // counters stay as they are.
        gameData->SetCurrentLevel(LevelManager::DebugChosenLevel ? LevelManager::DebugChosenLevel() : 0, true);
    } else {
        // Asked before the counters below move, while CurrentLevel still points at the level just
        // played.
        if (levelManager && levelManager->IsCurrentLevelPremium()) {
            gameData->IncrementPlayedPremiumLevelCount();
            engine::Prefs::SetInt(LevelManager::LastPremiumsCurrentLevelIndexKey, gameData->CurrentLevel);
        }
        gameData->IncrementGeneralLevelCount(true);
        if (OrderChallenge::accepted) {
            if (levelManager && !levelManager->orderLevelIDList.empty()) {
                auto& ids = levelManager->orderLevelIDList;
                long long n = static_cast<long long>(ids.size());
                // The double remainder brings any position into the list: with 5 ids, 7 gives 2
                // and -1 gives 4.
                int id = ids[static_cast<int>(((gameData->CurrentOrderLevel % n) + n) % n)];
                auto& played = gameData->playedOrderLevelIdList;
                // IsThereUnplayedOrderLevel compares list sizes, so a repeated id would make the
                // orders look used up too early.
                if (std::find(played.begin(), played.end(), id) == played.end()) played.push_back(id);
            }
            gameData->IncrementCurrentOrderLevel(true);
        } else {
            // The order position advances either way. CurrentLevel moves only here, so after an
            // accepted order the level it replaced is still next.
            gameData->IncrementCurrentOrderLevel(true);
            gameData->IncrementCurrentLevel(true);
        }
        OrderChallenge::accepted = false;
    }
    saveManager_.SaveData(*gameData);
    // Running tweens end before the next level is created, so none from the finished level carries
    // over into it.
    engine::TweenManager::KillAll(false);
    if (levelManager) levelManager->CreateLevel();
    if (stages.scrape) stages.scrape->ShowNewBlank();
    if (offers) offers->SetGameData(gameData);
    // Comes last, so menu listeners find the counters saved and the next level already made.
    ChangeCurrentGameState(GameState::Menu);
}

// Moves CurrentLevel one on (or to the debug choice), saves and loads scene 0. The finished and
// order counters do not change. The saturating add holds the level at the int limit.
void GameManager::RestartGame() {
    if (gameData) {
        int next = LevelManager::SRChooseLevel ? (LevelManager::DebugChosenLevel ? LevelManager::DebugChosenLevel() : 0)
                                               : engine::InputLimits::SaturatingAdd(gameData->CurrentLevel, 1);
        gameData->SetCurrentLevel(next, true);
        saveManager_.SaveData(*gameData);
    }
    engine::TweenManager::KillAll(false);
    engine::SceneManager::LoadScene(0);
}

bool GameManager::IsThereUnplayedOrderLevel() const {
    if (!gameData || !levelManager) return false;
    return gameData->playedOrderLevelIdList.size() < levelManager->orderLevelDatas.size();
}

// Searches from the position after the current one and wraps, trying the current one last: with 4
// orders at position 2 it looks at 3, 0, 1, 2. The unwrapped number is stored, so order 0 is saved
// as 4. With no orders, or all played, nothing changes and no event is raised.
void GameManager::CalculateNextUnplayedOrderLevelIndex() {
    if (!gameData || !levelManager) return;
    const auto& orders = levelManager->orderLevelDatas;
    const long long n = static_cast<long long>(orders.size());
    const auto& played = gameData->playedOrderLevelIdList;
    for (long long i = 0; i < n; ++i) {
        long long a = static_cast<long long>(gameData->CurrentOrderLevel) + i + 1;
        int id = orders[static_cast<std::size_t>(((a % n) + n) % n)].levelId;
        if (std::find(played.begin(), played.end(), id) == played.end()) {
            gameData->SetCurrentOrderLevel(static_cast<int>(std::clamp<long long>(a, INT_MIN, INT_MAX)), true);
            return;
        }
    }
}

std::vector<GameManager::LevelParameter> GameManager::GetLevelParameters() const {
    int number = levelManager ? levelManager->CurrentLevelIndex : 0;
    // The analytics facade's started-level count, the same number its own level
    // events carry; without a facade in the scene, the count it last stored.
    using PellamSDK::Analytics::AnalyticsManager;
    int levelCount = AnalyticsManager::sInstance ? AnalyticsManager::sInstance->LevelCount()
                                                 : engine::Prefs::GetInt(AnalyticsManager::LevelCountKey, 0);
    bool random = levelManager && levelManager->IsRandomLevel;
    // Number and name carry the same value as int and as text. The type is wrapped in std::string
    // because older language rules would let a bare literal become a bool in the variant.
    return {
        {"level_number", number},
        {"level_name", std::to_string(number)},
        {"level_count", levelCount},
        {"level_random", random},
        {"level_type", std::string("NormalLevel")},
    };
}
