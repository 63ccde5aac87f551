/*
 * Runs one visit to the chest room. OnShowPanel resets the state, then either grants a first key
 * for free or shows the buttons, where a rewarded video earns one. A tap on a chest spends the
 * key, draws a prize and starts the slot's opening; the slot's opened event brings the buttons
 * back for the next round. availableChestOpening decides whether a tap may open a chest, and
 * panelIsInShow lets callbacks that arrive late see that the player has left.
 */
#include "economy/ChestRoomPanel.h"

#include "ads/AdManager.h"
#include "ads/RewardedTypes.h"
#include "economy/ChestPrize.h"
#include "economy/ChestSlot.h"
#include "economy/GameEvents.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "game/LittleStarTween.h"

using engine::FadeTo;
using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;
using PellamSDK::Ads::AdManager;

namespace {

constexpr float kShineFirst = 0.5f;      // the rewarded button's first shine
constexpr float kShinePeriod = 1.6f;     // and then every
constexpr float kShineDuration = 1.5f;   // one shine
constexpr float kAttentionRest = 1.5f;   // between two punches of the rewarded button
constexpr float kBackgroundTurn = 8.0f;  // seconds per turn of the background shine
constexpr int kBackgroundTurns = 100;
constexpr float kShinePulse = 1.0f;

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace

GameData* ChestRoomPanel::Data() { return gameData; }

void ChestRoomPanel::Start() {
    Wire();
    Data();
    shineRoutine_ = engine::StartRoutine(*this, ShineLoop());
}

void ChestRoomPanel::OnDestroy() {
    KillPending();
    backgroundTurn_.Kill();
    engine::RoutineScheduler::Stop(shineRoutine_);
}

// Called from both Start and OnShowPanel; the first call does the work. Without the flag a second
// call would subscribe again, and one tap would be handled twice.
void ChestRoomPanel::Wire() {
    if (wired_) return;
    wired_ = true;
    chestSlots = gameObject()->GetComponentsInChildren<ChestSlot>(true);
    engine::WeakRef<ChestRoomPanel> self(this);
    for (ChestSlot* slot : chestSlots) {
        slot->Wire();
        slot->OnClickedChest.Subscribe([self](int index) {
            if (auto* p = self.get()) p->ChestSlot_OnClickedChest(index);
        });
        slot->OnOpenedChest.Subscribe([self](int index, bool isShopReward, int gold) {
            if (auto* p = self.get()) p->ChestSlot_OnOpenedChest(index, isShopReward, gold);
        });
    }
    if (rewardedButton)
        rewardedButton->onClick.Subscribe([self] {
            if (auto* p = self.get()) p->OnClickedRewardedButton();
        });
    if (exitButton)
        exitButton->onClick.Subscribe([self] {
            if (auto* p = self.get()) p->OnClickedExitButton();
        });
}

engine::Routine ChestRoomPanel::ShineLoop() {
    co_await engine::WaitForSeconds(kShineFirst);
    for (;;) {
        PlayRewardedShine();
        co_await engine::WaitForSeconds(kShinePeriod);
    }
}

void ChestRoomPanel::PlayRewardedShine() {
    if (!rewardedButton || !rewardedButtonShine || !rewardedButton->gameObject()->activeInHierarchy()) return;
    TweenManager::KillTarget(rewardedButtonShine);
    rewardedButtonShine->SetAlpha(0.0f);
    FadeTo(rewardedButtonShine, 1.0f, kShineDuration / 2.0f).WithLoops(2, LoopType::Yoyo);
}

// An index outside the catalogue becomes -1: with 5 cans, 4 is kept and 5 falls back to coins.
// Without game data the upper bound can't be checked, so a non-negative index is stored and the
// picture stays as it was.
void ChestRoomPanel::SetSprayCanIndex(int index) {
    GameData* data = Data();
    const bool known = index >= 0 && (!data || index < static_cast<int>(data->sprayCanData.size()));
    sprayCanIndex = known ? index : -1;
    if (!bestRewardImage) return;
    if (sprayCanIndex >= 0 && data)
        bestRewardImage->SetSprite(data->sprayCanData[sprayCanIndex].storeSprite);
    else if (sprayCanIndex < 0)
        bestRewardImage->SetSprite(goldSprite);
}

// panelIsInShow has to be set before AnimateRewardedButton, whose completion callback ends the
// chain when it is false. Initialize hides the buttons and the key badge first, so each branch
// starts from the same state.
void ChestRoomPanel::OnShowPanel() {
    Wire();
    BaseUIPanel::OnShowPanel();
    panelIsInShow = true;
    Initialize();
    if (FirebaseController::ChestAvailableForFirstTime) {
        GrantKey();
    } else {
        showPanelBtns();
        SetActive(keyAvailableObject, false);
    }
    AnimateRewardedButton();
    StartDecoration();
}

void ChestRoomPanel::OnHidePanel() {
    BaseUIPanel::OnHidePanel();
    panelIsInShow = false;
    StopDecoration();
}

void ChestRoomPanel::Initialize() {
    // Pending delays go first, so that one left from the last visit can't change the buttons after
    // the reset.
    KillPending();
    HideButtonGroups();
    SetActive(keyAvailableObject, false);
    ShowNoKeyHint(false);
    // The third chest of a visit hides this button and changes the exit label, so both are put
    // back here.
    SetActive(rewardedButton, true);
    for (ChestSlot* slot : chestSlots) slot->ResetChest();
    openedChestCount = 0;
    availableChestOpening = false;
    isBestRewardOpen = false;
    if (exitButtonText) {
        exitButtonText->SetText("No, Thanks.");
        exitButtonText->SetColor(engine::Color::White());
    }
}

engine::GameObject* ChestRoomPanel::ButtonGroup(int child) const {
    if (!panelButtons || panelButtons->transform().childCount() <= child) return nullptr;
    return panelButtons->transform().GetChild(child)->gameObject();
}

void ChestRoomPanel::HideButtonGroups() { SetActive(panelButtons, false); }

void ChestRoomPanel::showPanelBtns() {
    SetActive(panelButtons, true);
    SetActive(ButtonGroup(0), true);
    engine::GameObject* exitGroup = ButtonGroup(1);
    if (!exitGroup) return;
    exitGrowDelay_.Kill();
    exitGroup->SetActive(true);
    // The delayed exit starts at scale 0, waits 1.5 seconds and grows for 1.5, reaching full size
    // after 3. The other branch sets scale 1, which also undoes a 0 left by an earlier call.
    if (FirebaseController::IsChestNoThxDelayed) {
        exitGroup->transform().SetLocalScale(Vec3(0.0f));
        engine::WeakRef<engine::GameObject> group(exitGroup);
        exitGrowDelay_ = TweenManager::DelayedCall(kExitGrowDelay, [group] {
                             if (group) engine::ScaleTo(group->transform(), 1.0f, kExitGrowDuration);
                         }).WithGuard(LifeToken());
    } else {
        exitGroup->transform().SetLocalScale(Vec3(1.0f));
    }
}

// Plays a 0.5 second punch and books the next after 1.5 seconds of rest, a cycle of 2 seconds.
// Both tweens are killed first so that a call after a keyless tap restarts the chain instead of
// adding a second one; the angle is zeroed because a killed punch can leave the button tilted.
void ChestRoomPanel::AnimateRewardedButton() {
    attentionTween_.Kill();
    attentionDelay_.Kill();
    if (!rewardedButton) return;
    engine::Transform& t = rewardedButton->transform();
    t.SetLocalEulerAngles(Vec3(0.0f));
    engine::WeakRef<ChestRoomPanel> self(this);
    attentionTween_ = engine::PunchRotation(t, Vec3(0.0f, 0.0f, 5.0f), 0.5f, 20, 0.3f).OnComplete([self] {
        auto* p = self.get();
        if (!p || !p->panelIsInShow) return;
        p->attentionDelay_ = TweenManager::DelayedCall(kAttentionRest, [self] {
                                 if (auto* again = self.get()) again->AnimateRewardedButton();
                             }, true).WithGuard(p->LifeToken());
    });
}

void ChestRoomPanel::OnClickedRewardedButton() { AskForKey(-1); }

// retapIndex is the chest that was tapped without a key, or -1 when the request came from the
// button. With no ad manager or a failed video, no key is granted.
void ChestRoomPanel::AskForKey(int retapIndex) {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    engine::WeakRef<ChestRoomPanel> self(this);
    ads->ShowRewarded(RewardedTypeName(RewardedTypes::ChestRoom), [self, retapIndex](bool success) {
        auto* p = self.get();
        // A video that answers after the player left the room gives nothing.
        if (!p || !success || !p->panelIsInShow) return;
        if (auto* events = gameevents::Game()) events->ChestRoomEarnKeyButtonCompleted();
        p->GrantKey();
        // GrantKey must come first: the repeated tap then finds the key and opens the chest, where
        // it would otherwise ask for another video.
        if (retapIndex >= 0) p->ChestSlot_OnClickedChest(retapIndex);
    });
}

// A key is a flag, not a count, so a second grant before a chest is opened adds nothing. The
// buttons stay hidden until ChestSlot_OnOpenedChest shows them again.
void ChestRoomPanel::GrantKey() {
    ShowNoKeyHint(false);
    HideButtonGroups();
    SetActive(keyAvailableObject, true);
    availableChestOpening = true;
}

void ChestRoomPanel::ShowNoKeyHint(bool on) {
    // Killing the old timer lets a new tap restart the stay: with taps at 0 and 2 seconds, the
    // hint goes at 4.5 seconds, not at 2.5.
    noKeyHintHide_.Kill();
    SetActive(noKeyHint, on);
    if (!on || !noKeyHint) return;
    engine::WeakRef<ChestRoomPanel> self(this);
    noKeyHintHide_ = TweenManager::DelayedCall(kNoKeyHintStay, [self] {
                         if (auto* p = self.get()) SetActive(p->noKeyHint, false);
                     }, true).WithGuard(LifeToken());
}

void ChestRoomPanel::ChestSlot_OnClickedChest(int index) {
    ChestSlot* slot = nullptr;
    for (ChestSlot* s : chestSlots)
        if (s->Index() == index) slot = s;
    // Three chests a visit, and a chest opens once.
    if (!slot || slot->IsOpening() || openedChestCount >= ChestPrize::kMaxChestsPerVisit) return;
    if (!availableChestOpening) {
        if (FirebaseController::KeylessChestClickOpensRewardedVideo)
            AskForKey(index);
        else {
            // The chest stays shut: say where a key comes from, and point at the button that gives one.
            ShowNoKeyHint(true);
            AnimateRewardedButton();
        }
        return;
    }
    // The key is spent before the opening starts, so a tap on another chest during the animation
    // finds none.
    availableChestOpening = false;
    // Raised before the draw because chest numbers start at 1: the first chest is drawn with 1,
    // the third with 3.
    ++openedChestCount;
    const ChestPrize prize =
        ChestPrize::Draw(sprayCanIndex >= 0, openedChestCount, isBestRewardOpen, FirebaseController::BestRewardRate);
    GameData* data = Data();
    std::string sprite;
    if (sprayCanIndex >= 0 && data && sprayCanIndex < static_cast<int>(data->sprayCanData.size()))
        sprite = data->sprayCanData[sprayCanIndex].storeSprite;
    // A won can is unlocked and announced now, before the lid moves, and isBestRewardOpen tells
    // the later draws of this visit that it is gone. Coins wait for ChestSlot_OnOpenedChest.
    if (prize.isBestReward) {
        isBestRewardOpen = true;
        if (data && sprayCanIndex < static_cast<int>(data->sprayCanData.size()))
            data->sprayCanData[sprayCanIndex].isUnlocked = true;
        OnTakeShopReward.Invoke(sprayCanIndex);
    }
    slot->SetReward(prize.isBestReward, prize.gold, sprite);
    slot->OpenChest();
    SetActive(keyAvailableObject, false);
}

// Below three chests the video button returns at once, while the exit button waits 1 second and
// its label then fades in over another, reaching full alpha after 2. At three the video button
// goes and only the exit is offered.
void ChestRoomPanel::ChestSlot_OnOpenedChest(int index, bool isShopReward, int gold) {
    showPanelBtns();
    if (openedChestCount >= ChestPrize::kMaxChestsPerVisit) {
        SetActive(rewardedButton, false);
        if (exitButtonText) exitButtonText->SetText("Exit");
    } else {
        SetActive(rewardedButton, true);
        SetActive(exitButton, false);
        exitReturnDelay_.Kill();
        engine::WeakRef<ChestRoomPanel> self(this);
        exitReturnDelay_ = TweenManager::DelayedCall(kExitReturnDelay, [self] {
                               auto* p = self.get();
                               if (!p) return;
                               SetActive(p->exitButton, true);
                               if (engine::Text* label = p->exitButtonText) {
                                   TweenManager::KillTarget(label);
                                   label->SetAlpha(0.0f);
                                   FadeTo(label, 1.0f, kExitLabelFade).Unscaled();
                               }
                           }, true).WithGuard(LifeToken());
    }
    if (isShopReward) return;
    // The place is stored before Earn, so a reader of StartPos() during that call gets this chest
    // and not the previous payer.
    for (ChestSlot* slot : chestSlots)
        if (slot->Index() == index) startPos_ = slot->transform().position();
    if (GameData* data = Data()) data->Earn(gold);
}

void ChestRoomPanel::OnClickedExitButton() {
    if (auto* events = gameevents::Game()) events->SendNoThanksEvent(gameevents::LevelId(levelManager), NoThanksType::ChestRoom);
    for (ChestSlot* slot : chestSlots) SetActive(slot->chest, false);
    HidePanel();
}

void ChestRoomPanel::StartDecoration() {
    if (backgroundShine) {
        // One turn at a time: a second show must not set another turn against the first.
        backgroundTurn_.Kill();
        engine::Transform& t = backgroundShine->transform();
        t.SetLocalEulerAngles(Vec3(0.0f));
        backgroundTurn_ = engine::LocalRotateTo(t, Vec3(0.0f, 0.0f, 360.0f), kBackgroundTurn,
                                                engine::RotateMode::FullAngle)
                              .WithEase(Ease::Linear)
                              .WithLoops(kBackgroundTurns, LoopType::Incremental);
    }
    if (shine) {
        TweenManager::KillTarget(shine);
        FadeTo(shine, kShineAlpha, kShinePulse).WithLoops(-1, LoopType::Yoyo);
    }
    for (Tween& start : starStarts_) start.Kill();
    starStarts_.clear();
    // Starts are spread by place: star 0 at once, star 1 after 0.8 seconds, star 2 after 1.6. A
    // null entry is skipped but keeps its share of the timing.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        LittleStarTween* star = stars[i];
        if (!star) continue;
        if (i == 0) {
            star->StartAnim();
            continue;
        }
        engine::WeakRef<LittleStarTween> target(star);
        starStarts_.push_back(TweenManager::DelayedCall(kStarStagger * static_cast<float>(i), [target] {
                                  if (auto* s = target.get()) s->StartAnim();
                              }).WithGuard(star->LifeToken()));
    }
}

void ChestRoomPanel::StopDecoration() {
    if (backgroundShine) TweenManager::KillTarget(backgroundShine);
    if (shine) {
        TweenManager::KillTarget(shine);
        shine->SetAlpha(kShineRestAlpha);
    }
    // Waiting starts are killed before the stars are stopped, so a delayed one can't begin after
    // the room is hidden.
    for (Tween& start : starStarts_) start.Kill();
    starStarts_.clear();
    for (LittleStarTween* star : stars)
        if (star) star->StopAnim();
}

void ChestRoomPanel::KillPending() {
    attentionTween_.Kill();
    attentionDelay_.Kill();
    exitGrowDelay_.Kill();
    exitReturnDelay_.Kill();
}
