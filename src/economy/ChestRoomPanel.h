#pragma once
// The chest room, reached from the offer screen on a chest-room turn. A row of
// closed chests and one prize on display: a still-locked spray can from the
// store's Chest pages, or a heap of coins when none is left. Every chest takes
// a key, and a key takes a rewarded video ("ChestRoom"); up to three chests
// open per visit, the displayed can comes out by the third at the latest and
// the others pay coins. Leaving the room ends the level's finish stage (the
// screen flow does that when the panel hides).
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tween.h"
#include "game/BaseUIPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ChestSlot;
class LevelManager;
class GameData;
class LittleStarTween;

class ChestRoomPanel : public BaseUIPanel {
public:
    static constexpr float kShineAlpha = 0.75f;             // the shine pulses up to this
    static constexpr float kShineRestAlpha = 60.0f / 255.0f;  // and rests here while hidden
    static constexpr float kExitGrowDelay = 1.5f;           // IsChestNoThxDelayed
    static constexpr float kExitGrowDuration = 1.5f;
    static constexpr float kExitReturnDelay = 1.0f;          // after an opening, unscaled
    static constexpr float kExitLabelFade = 1.0f;
    static constexpr float kStarStagger = 0.8f;
    static constexpr float kNoKeyHintStay = 2.5f;            // unscaled

    // Scene references (set by the scene builder; any may be null).
    engine::GameObject* keyAvailableObject = nullptr;  // the key badge
    engine::GameObject* panelButtons = nullptr;  // child 0: the key (video) group, child 1: the exit group
    engine::Button* rewardedButton = nullptr;
    engine::Image* rewardedButtonShine = nullptr;  // the rewarded button's shine
    engine::Button* exitButton = nullptr;
    engine::Text* exitButtonText = nullptr;
    engine::GameObject* noKeyHint = nullptr;  // says how to get a key, for a moment after a keyless tap
    engine::Image* bestRewardImage = nullptr;  // the prize on display
    std::string goldSprite;                    // its picture when no spray can is left
    std::vector<LittleStarTween*> stars;
    engine::Image* backgroundShine = nullptr;
    engine::Image* shine = nullptr;

    std::vector<ChestSlot*> chestSlots;  // found at creation, inactive ones included
    int sprayCanIndex = -1;              // catalogue index of the can on display; -1: coins
    int openedChestCount = 0;            // chests opened in this visit (0..3)
    bool availableChestOpening = false;  // the player holds a key
    bool isBestRewardOpen = false;       // the can has been won in this visit
    bool panelIsInShow = false;
    GameData* gameData = nullptr;  // set by the scene builder
    LevelManager* levelManager = nullptr;  // the level the visit follows (for its analytics); may be null

    engine::Event<int> OnTakeShopReward;  // (sprayCanIndex), when the can is won

    // Where the coins of the last paying chest fly from (world position).
    engine::Vec3 StartPos() const { return startPos_; }

    // The can to hand out (-1: coins); shows its store picture as the prize.
    virtual void SetSprayCanIndex(int index);

    void Initialize();
    void AnimateRewardedButton();
    void OnClickedRewardedButton();
    void OnClickedExitButton();
    void ChestSlot_OnClickedChest(int index);
    void ChestSlot_OnOpenedChest(int index, bool isShopReward, int gold);

    void Start() override;
    void OnDestroy() override;

protected:
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    void Wire();
    void showPanelBtns();
    void HideButtonGroups();
    void GrantKey();
    void ShowNoKeyHint(bool on);
    void AskForKey(int retapIndex);
    void PlayRewardedShine();
    void StartDecoration();
    void StopDecoration();
    void KillPending();
    engine::GameObject* ButtonGroup(int child) const;
    GameData* Data();
    engine::Routine ShineLoop();

    bool wired_ = false;
    engine::Vec3 startPos_{0.0f};
    engine::Tween attentionTween_, attentionDelay_;
    engine::Tween exitGrowDelay_, exitReturnDelay_;
    engine::Tween noKeyHintHide_;
    engine::Tween backgroundTurn_;
    std::vector<engine::Tween> starStarts_;
    engine::RoutineHandle shineRoutine_;
};
