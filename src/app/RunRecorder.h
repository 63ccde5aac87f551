#pragma once
// Keeps the tally of a played run for its summary: levels finished by kind,
// coins earned and spent, chest-room visits and chests opened, spray cans won,
// videos watched and the game states entered. It also notices a level that
// does not finish in time: Stuck() then names the state it hangs in.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameCost.h"
#include "platform/core/Event.h"

namespace engine {
class Scene;
}
class GameManager;
class GameData;
class UIManager;
class ChestRoomPanel;
enum class GameState;

class RunRecorder : public engine::Component {
public:
    // Game seconds a level may take from the menu's start press back to the
    // menu, and the menu may stay up, before the run counts as stuck.
    static constexpr double kLevelTimeLimit = 300.0;
    static constexpr double kMenuTimeLimit = 60.0;
    static constexpr std::size_t kSlowestKept = 5;

    struct Tally {
        int generalLevels = 0, premiumLevels = 0, orderLevels = 0;
        int coinsAtStart = 0;  // at the first start press
        long long coinsEarned = 0, coinsSpent = 0;
        int chestRoomVisits = 0, chestsOpened = 0;
        int sprayCansEarned = 0;
        int videosWatched = 0;
        std::map<std::string, int> videosByPlacement;  // videos watched to the end, by placement
        std::map<std::string, int> statesVisited;  // entries into each state
        // What the frames cost in processor time, by the state they were played in (from
        // the first frame after loading; the start-up frames before are not counted).
        std::map<std::string, engine::FrameCostTally> frameCosts;
        struct SlowFrame {
            long long frame = 0;
            std::string state;
            engine::FrameCost cost;
        };
        std::vector<SlowFrame> slowestFrames;  // the dearest first, at most kSlowestKept
        int LevelsFinished() const { return generalLevels + premiumLevels + orderLevels; }
    };

    const Tally& tally() const { return tally_; }
    int LevelsFinished() const { return tally_.LevelsFinished(); }
    int Coins() const;
    bool InMenu() const;
    // Empty while the run moves on; otherwise the state it is stuck in.
    const std::string& Stuck() const { return stuck_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Enter(GameState state);
    void CountFrameCost();

    GameManager* game_ = nullptr;
    GameData* data_ = nullptr;
    UIManager* ui_ = nullptr;
    Tally tally_;
    int state_ = -1;
    int costState_ = -1;  // the state the last frame was played in; -1 before loading finished
    bool levelIsOrder_ = false, levelIsPremium_ = false, levelCounted_ = false;
    double levelTime_ = 0.0, menuTime_ = 0.0;
    int sprayCansAtStart_ = -1;  // -1 until the first start press
    std::string stuck_;
    int lastCoins_ = 0;
    engine::WeakRef<ChestRoomPanel> roomAlive_;
    engine::EventHandle chestHandle_{};
    std::shared_ptr<class VideoCounter> videos_;
    engine::EventHandle rewardHandle_{};
};

RunRecorder* AddRunRecorder(engine::Scene& scene);
