/*
 * Runs the spray-can progress that follows a sale, as a chain of delayed steps on the shared
 * OfferPanel. ProgressControll raises the stored percentage and FillBar animates the bar up to it;
 * a bar short of full ends the stage, while a full one leads through ShowEarnedSprayCan and
 * PresentEarnedSprayCan to the player's buttons. Claim opens a second choice between UseIt and
 * NotNow, and LoseIt goes straight to the end. Each of these paths finishes in the panel's
 * FinishGameplay. The flags resetFillAmount and setProgress, kept on the panel, carry the outcome
 * over to the next run.
 */
#include "economy/OfferSprayProgress.h"

#include <string>
#include <vector>

#include "economy/GameEvents.h"
#include "economy/OfferMotion.h"
#include "economy/OfferPanel.h"
#include "economy/SprayCanStore.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "stages/SprayCan.h"

using namespace offermotion;
using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;

namespace {

constexpr int kUiLayer = 5;

// The layer is set object by object, so the walk covers the whole subtree; otherwise the model's
// child meshes would keep the layer they were created with.
void SetLayerRecursively(engine::GameObject* o, int layer) {
    o->SetLayer(layer);
    auto& t = o->transform();
    for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(t.GetChild(i)->gameObject(), layer);
}

// Guards each direct lookup in sprayCanData: the index in progress can be -1 or another value
// outside the list, and data can be null.
bool IsCan(const GameData* data, int index) {
    return data && index >= 0 && index < static_cast<int>(data->sprayCanData.size());
}

}  // namespace

bool OfferSprayProgress::HasCanToEarn(const GameData* data, int increment) {
    return data && data->sprayIndexInProgress != -1 && increment != 0;
}

void OfferSprayProgress::ShowProgressWidgets(bool on) {
    SetActive(panel_.progressBarBackground, on);
    SetActive(panel_.sprayProgressPercentageTxt, on);
    SetActive(panel_.sprayImageBackground, on);
}

// Needs the bar at its old value before the percentage is raised. With 40 stored and a step of 25,
// the bar is set to 0.40, 65 is stored, and FillBar then animates from 0.40 to 0.65.
void OfferSprayProgress::ProgressControll() {
    OfferPanel& p = panel_;
    GameData* data = p.gameData;
    // The delayed steps can fire after the panel is gone, so each one checks this weak reference
    // first. The raw `this` captured beside it is used only once the panel is found alive, so this
    // object must live as long as its panel.
    engine::WeakRef<OfferPanel> self(&p);
    const int increment = FirebaseController::ProgressIncrementationPercentage;
    if (!HasCanToEarn(data, increment)) {
        ShowProgressWidgets(false);
        Delay(p, 2.0f, [self] {
            if (auto* q = self.get()) q->FinishGameplay();
        });
        return;
    }
    // ShowEarnedSprayCan sets this flag whether the can is then claimed or lost. After LoseIt this
    // is the place that brings the percentage back to 0, because setProgress is not raised there.
    if (p.resetFillAmount) {
        // The can before this one was handed out: the bar starts again.
        if (p.progressBarFillImage) p.progressBarFillImage->SetFillAmount(0.0f);
        data->progressCurrentPercentage = 0;
        if (p.sprayImageToGive) p.sprayImageToGive->SetEnabled(false);
        p.resetFillAmount = false;
    }
    if (p.progressBarFillImage) p.progressBarFillImage->SetFillAmount(data->progressCurrentPercentage / 100.0f);
    data->progressCurrentPercentage += increment;

    Delay(p, 1.0f, [self, this] {
        if (self.get()) FillBar();
    });
}

// Reads the percentage that ProgressControll has already raised, and chooses between handing out
// the can and ending the stage when the tween completes.
void OfferSprayProgress::FillBar() {
    OfferPanel& p = panel_;
    GameData* d = p.gameData;
    if (!d) return;
    const int index = d->sprayIndexInProgress;
    std::string sprite;
    // The store's picture takes precedence; the can's own storeSprite is used only without a
    // store. With neither, the sprite name stays empty.
    if (p.store) {
        sprite = p.store->GetProgressSpraySprite(index);
    } else if (IsCan(d, index)) {
        sprite = d->sprayCanData[static_cast<std::size_t>(index)].storeSprite;
    }
    if (p.sprayImageItself) p.sprayImageItself->SetSprite(sprite);
    if (p.sprayImageItselfBG) p.sprayImageItselfBG->SetSprite(sprite);
    ShowProgressWidgets(true);
    // The stored percentage may pass 100, for example 90 plus 25 gives 115. The bar's target is
    // then held at 1.0, while the stored 115 stays until a reset.
    const bool full = d->progressCurrentPercentage >= 100;
    const float target = full ? 1.0f : d->progressCurrentPercentage / 100.0f;
    engine::WeakRef<OfferPanel> self(&p);
    // The percentage and the can's picture follow the bar.
    auto follow = [self] {
        auto* q = self.get();
        if (!q || !q->progressBarFillImage) return;
        // Reads the bar's actual fill rather than the target, so text and picture match the tween
        // at every update: a fill of 0.65 reads "65%".
        const float fill = q->progressBarFillImage->fillAmount();
        SetText(q->sprayProgressPercentageTxt, std::to_string(RoundEven(fill * 100.0)) + "%");
        if (q->sprayImageItself) q->sprayImageItself->SetFillAmount(fill);
    };
    // Without a bar image an empty one-second call takes the tween's place, so the completion step
    // still runs at the same time and the stage can end.
    Tween fill =
        p.progressBarFillImage ? FillTo(p.progressBarFillImage, target, 1.0f) : TweenManager::DelayedCall(1.0f, [] {});
    fill.OnUpdate(follow).OnComplete([self, this, full, follow] {
        auto* q = self.get();
        if (!q) return;
        // Called once more so that the text and the can's picture end on the final fill, not on
        // that of the last update.
        follow();
        if (full) {
            // Without a bar image the follow step returns early, so the can's picture is filled
            // here in its own right.
            if (q->sprayImageItself) q->sprayImageItself->SetFillAmount(1.0f);
            Delay(*q, 0.3f, [self, this] {
                if (self.get()) ShowEarnedSprayCan();
            });
        } else {
            Delay(*q, 1.5f, [self] {
                if (auto* r = self.get()) r->FinishGameplay();
            });
        }
    });
}

// Prepares the reward while the sold card slides off; the can itself appears only when that slide
// completes and calls PresentEarnedSprayCan.
void OfferSprayProgress::ShowEarnedSprayCan() {
    OfferPanel& p = panel_;
    p.resetFillAmount = true;
    ShowProgressWidgets(false);
    if (p.sprayUnlockedParticleSystem) {
        p.sprayUnlockedParticleSystem->transform().SetPosition({0.0f, 1.0f, -0.7f});
        p.sprayUnlockedParticleSystem->Play();
    }
    MovePieceAway(p.levelManager);

    GameData* data = p.gameData;
    const int index = data ? data->sprayIndexInProgress : -1;
    // The 3D model needs the tuning switch, a picture to hang it on, a valid index and a model on
    // that can. If one is lacking, unlocked3Dspray is not set here and the flat picture is used.
    if (FirebaseController::IsUnlockedSpray3D == 1 && p.sprayImageToGive && IsCan(data, index) &&
        data->sprayCanData[static_cast<std::size_t>(index)].model) {
        engine::Scene* scene = p.gameObject()->scene();
        engine::GameObject* model =
            scene ? engine::Instantiate(data->sprayCanData[static_cast<std::size_t>(index)].model, *scene) : nullptr;
        if (model) {
            // Only the picture of the can: it does not spray.
            for (auto* can : model->GetComponentsInChildren<SprayCan>(true)) can->SetEnabled(false);
            // Kept hidden until PresentEarnedSprayCan turns it on, after the card has slid away.
            model->SetActive(false);
            auto& t = model->transform();
            // Parented before the pose is set, so the angles, scale and position below are
            // relative to the picture. The model thereby also follows the picture's scale.
            t.SetParent(&p.sprayImageToGive->transform(), false);
            t.SetLocalEulerAngles(Vec3(0.0f));
            t.SetLocalScale(Vec3(400.0f));
            t.SetLocalPosition({0.0f, -250.0f, -500.0f});
            if (t.childCount() > 0) t.GetChild(0)->SetLocalPosition(Vec3(0.0f));
            SetLayerRecursively(model, kUiLayer);
            // Bobs without end between -250 and -200, one second each way, while the next tween
            // makes a full turn every four seconds.
            engine::LocalMoveYTo(t, -250.0f + 50.0f, 1.0f).WithEase(Ease::InSine).WithLoops(-1, LoopType::Yoyo);
            engine::LocalRotateTo(t, Vec3(0.0f, 360.0f, 0.0f), 4.0f, engine::RotateMode::FullAngle)
                .WithEase(Ease::Linear)
                .WithLoops(-1, LoopType::Restart);
            p.unlocked3Dspray = model;
        }
    }
    engine::WeakRef<OfferPanel> self(&p);
    SlideX(p.soldbackground, p.backgroundX, 0.5f).OnComplete([self, this] {
        if (self.get()) PresentEarnedSprayCan();
    });
}

void OfferSprayProgress::PresentEarnedSprayCan() {
    OfferPanel& p = panel_;
    // Takes the sprite that FillBar put on the progress picture, so this step relies on FillBar
    // having run first.
    const std::string sprite = p.sprayImageItself ? p.sprayImageItself->sprite() : std::string();
    if (p.sprayImageToGive) {
        SetScale(p.sprayImageToGive, 0.0f);
        p.sprayImageToGive->SetSprite(sprite);
        p.sprayImageToGive->SetEnabled(true);
    }
    if (p.sprayUnlockedTxt) p.sprayUnlockedTxt->SetEnabled(true);
    if (FirebaseController::IsUnlockedSpray3D == 1 && p.unlocked3Dspray) {
        p.unlocked3Dspray->SetActive(true);
        // Only the image component is switched off. Its object must stay active, because the model
        // is its child and grows with it in the scale tween below.
        if (p.sprayImageToGive) p.sprayImageToGive->SetEnabled(false);  // the model stands in for the picture
    }
    if (p.sprayImageToGive) engine::ScaleTo(p.sprayImageToGive->transform(), 1.0f, 0.5f);
    // Both buttons are made active at scale 0, so they stay invisible until their turn in the
    // sequence; the lose-it button follows two seconds after the claim button's pop.
    for (auto* button : {p.sprayProgressClaimBtn, p.sprayProgressLoseItBtn}) {
        SetActive(button, true);
        SetScale(button, 0.0f);
    }
    Sequence s = TweenManager::NewSequence();
    if (p.sprayProgressClaimBtn) s.Append(Pop(p.sprayProgressClaimBtn->transform(), 1.5f, 1.0f, 0.5f));
    s.AppendInterval(2.0f);
    if (p.sprayProgressLoseItBtn) s.Append(Pop(p.sprayProgressLoseItBtn->transform(), 1.5f, 1.0f, 0.5f));
    // Ties the sequence to the panel's life, since it works on the panel's buttons.
    s.WithGuard(p.LifeToken());
}

// Runs twice for a can that is used: Claim passes false to unlock it, then UseIt passes true to
// select it as well. The index in progress must stay untouched between the two calls, so
// ResetAfterSale may only come later.
void OfferSprayProgress::HandOver(bool use) {
    OfferPanel& p = panel_;
    GameData* data = p.gameData;
    const int index = data ? data->sprayIndexInProgress : -1;
    if (p.store) {
        p.store->OnTakeSprayCanWithoutForcingUsing(index, use);
    } else if (IsCan(data, index)) {
        // Without a store the can goes straight into the player data.
        data->sprayCanData[static_cast<std::size_t>(index)].isUnlocked = true;
        if (use) data->SetSelectedSprayCanIndex(index, true);
    }
}

// The can is unlocked here, before the use-it question is asked, so NotNow has nothing left to
// store.
void OfferSprayProgress::Claim() {
    OfferPanel& p = panel_;
    if (p.sprayUnlockedParticleSystem) p.sprayUnlockedParticleSystem->Stop();
    SetActive(p.sprayProgressClaimBtn, false);
    SetActive(p.sprayProgressLoseItBtn, false);
    if (auto* events = gameevents::Game()) events->ProgressClaimButtonCompleted();
    HandOver(false);
    for (auto* button : {p.sprayProgressUseItBtn, p.sprayProgressNoThxUseItBtn}) {
        SetActive(button, true);
        SetScale(button, 1.0f);
    }
    // Tells ResetAfterSale that the can was taken, so that it drops the index in progress as well
    // as the percentage.
    p.setProgress = true;
}

void OfferSprayProgress::UseIt() {
    HandOver(true);
    SetActive(panel_.sprayProgressUseItBtn, false);
    SetActive(panel_.sprayProgressNoThxUseItBtn, false);
    panel_.FinishGameplay();
}

void OfferSprayProgress::NotNow() {
    SetActive(panel_.sprayProgressUseItBtn, false);
    SetActive(panel_.sprayProgressNoThxUseItBtn, false);
    panel_.FinishGameplay();
}

// Leaves setProgress and the index in progress alone: the same can stays the one being earned, and
// its bar restarts from 0 on the next run.
void OfferSprayProgress::LoseIt() {
    OfferPanel& p = panel_;
    if (p.sprayUnlockedParticleSystem) p.sprayUnlockedParticleSystem->Stop();
    SetActive(p.sprayProgressClaimBtn, false);
    SetActive(p.sprayProgressLoseItBtn, false);
    if (auto* events = gameevents::Game())
        events->SendNoThanksEvent(gameevents::LevelId(p.levelManager), NoThanksType::Progress);
    p.FinishGameplay();
}

void OfferSprayProgress::ResetAfterSale() {
    OfferPanel& p = panel_;
    if (p.setProgress) {
        if (GameData* data = p.gameData) {
            data->progressCurrentPercentage = 0;
            data->sprayIndexInProgress = -999;
        }
        p.setProgress = false;
    }
    // Independent of the claim, so the model also goes after a lost can. The pointer is cleared
    // because PresentEarnedSprayCan takes a non-null one as a model to show.
    if (p.unlocked3Dspray) {
        engine::Destroy(p.unlocked3Dspray);
        p.unlocked3Dspray = nullptr;
    }
}
