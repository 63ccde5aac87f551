#include "app/RunRecorder.h"

#include <algorithm>
#include <atomic>

#include "ads/AdManager.h"
#include "economy/ChestRoomPanel.h"
#include "economy/ChestSlot.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "ui/ChallengePanel.h"
#include "ui/UIManager.h"

// The ad facade announces every earned reward with one log line; counting those
// counts the videos watched to the end, whichever screen asked for them.
class VideoCounter : public engine::LogSink {
public:
    void Write(const engine::LogLine& line) override {
        if (line.text == "*************REWARDED VIDEO REWARDED**********") ++count;
    }
    std::atomic<int> count{0};  // lines may come from worker threads
};

RunRecorder* AddRunRecorder(engine::Scene& scene) {
    return scene.CreateObject("RunRecorder")->AddComponent<RunRecorder>();
}

void RunRecorder::Start() {
    engine::Scene& scene = *gameObject()->scene();
    game_ = scene.FindObjectOfType<GameManager>(true);
    data_ = game_ ? game_->gameData : nullptr;
    ui_ = scene.FindObjectOfType<UIManager>(true);
    if (ui_ && ui_->chestRoomPanel) {
        roomAlive_ = ui_->chestRoomPanel;
        chestHandle_ = ui_->chestRoomPanel->OnPanelShown.Subscribe([this] { ++tally_.chestRoomVisits; });
    }
    engine::WeakRef<RunRecorder> self(this);
    for (ChestSlot* slot : scene.FindObjectsOfType<ChestSlot>(true))
        slot->OnOpenedChest.Subscribe([self](int, bool, int) {
            if (auto* me = self.get()) ++me->tally_.chestsOpened;
        });
    videos_ = std::make_shared<VideoCounter>();
    engine::Log::AddSink(videos_);
    rewardHandle_ = PellamSDK::Ads::AdManager::OnRewardEarned.Subscribe([self](std::string placement) {
        if (auto* me = self.get()) ++me->tally_.videosByPlacement[placement.empty() ? "(none)" : placement];
    });
}

void RunRecorder::OnDestroy() {
    if (ChestRoomPanel* room = roomAlive_.get()) room->OnPanelShown.Unsubscribe(chestHandle_);  // may be gone first
    if (videos_) engine::Log::RemoveSink(videos_);
    PellamSDK::Ads::AdManager::OnRewardEarned.Unsubscribe(rewardHandle_);
}

int RunRecorder::Coins() const { return data_ ? data_->Currency : 0; }

bool RunRecorder::InMenu() const { return game_ && game_->CurrentGameState() == GameState::Menu; }

void RunRecorder::Enter(GameState state) {
    const int previous = state_;
    state_ = static_cast<int>(state);
    ++tally_.statesVisited[GameStateName(state)];
    if (state == GameState::Menu) {
        if (previous == static_cast<int>(GameState::Finish) && levelCounted_) {
            if (levelIsOrder_)
                ++tally_.orderLevels;
            else if (levelIsPremium_)
                ++tally_.premiumLevels;
            else
                ++tally_.generalLevels;
        }
        levelCounted_ = false;
        menuTime_ = 0.0;
        return;
    }
    if (previous == static_cast<int>(GameState::Menu)) {
        // The first stage of a level: what kind of level it is.
        LevelManager* levels = game_ ? game_->levelManager : nullptr;
        const LevelData* level = levels ? levels->CurrentLevelInstance.levelData : nullptr;
        levelIsOrder_ = ChallengePanel::IsChallengeAccepted;
        levelIsPremium_ = level && level->IsPremium();
        levelCounted_ = true;
        levelTime_ = 0.0;
    }
}

void RunRecorder::CountFrameCost() {
    const engine::Engine* engine = engine::Engine::Current();
    if (!engine || costState_ < 0) return;
    // This frame is not over yet: the one before is the last one timed whole.
    const engine::FrameCost& cost = engine->lastFrameCost();
    const std::string state = GameStateName(static_cast<GameState>(costState_));
    tally_.frameCosts[state].Add(cost.cpu);
    auto& slowest = tally_.slowestFrames;
    if (slowest.size() == kSlowestKept && cost.cpu <= slowest.back().cost.cpu) return;
    Tally::SlowFrame f{engine::Time::frameCount() - 1, state, cost};
    auto at = std::find_if(slowest.begin(), slowest.end(), [&f](const Tally::SlowFrame& s) { return s.cost.cpu < f.cost.cpu; });
    slowest.insert(at, std::move(f));
    if (slowest.size() > kSlowestKept) slowest.pop_back();
}

void RunRecorder::Update() {
    if (!game_ || !game_->IsLoadingFinished()) return;
    const GameState state = game_->CurrentGameState();
    // Cans count from the first start press: what the store hands out while it is built is not earned.
    if (data_ && sprayCansAtStart_ < 0 && state != GameState::Menu) {
        sprayCansAtStart_ = data_->GetUnlockSprayCanDatas()[1];
        tally_.coinsAtStart = lastCoins_ = data_->Currency;
    }
    // Not every change of the coins is announced (some setters stay quiet): the count follows the balance.
    if (data_ && sprayCansAtStart_ >= 0 && data_->Currency != lastCoins_) {
        const long long change = static_cast<long long>(data_->Currency) - lastCoins_;
        (change > 0 ? tally_.coinsEarned : tally_.coinsSpent) += change > 0 ? change : -change;
        lastCoins_ = data_->Currency;
    }
    CountFrameCost();
    costState_ = static_cast<int>(state);
    if (static_cast<int>(state) != state_) Enter(state);
    if (data_ && sprayCansAtStart_ >= 0) tally_.sprayCansEarned = data_->GetUnlockSprayCanDatas()[1] - sprayCansAtStart_;
    if (videos_) tally_.videosWatched = videos_->count;

    const double dt = engine::Time::deltaTime();
    if (state == GameState::Menu) {
        menuTime_ += dt;
        // A level is started from the menu but may still wait behind the order card or the store.
        if (menuTime_ > kMenuTimeLimit && stuck_.empty()) stuck_ = GameStateName(state);
    } else {
        levelTime_ += dt;
        if (levelTime_ > kLevelTimeLimit && stuck_.empty()) stuck_ = GameStateName(state);
    }
}
