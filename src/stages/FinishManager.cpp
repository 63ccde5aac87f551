/*
 * Stages the end-of-level show with tweens, so little runs per frame. StartGameplay shows platform
 * and effects and moves the piece through one Sequence, whose last callback records where piece
 * and platform stand; from then on LateUpdate carries the platform along by the piece's
 * displacement. When the Sequence completes, a delayed call raises OnLevelTurnFinished.
 * PostFinishGameplay undoes the show and raises OnGameplayFinished. isGameplayActive_ gates that
 * ending, LateUpdate and the delayed event.
 */
#include "stages/FinishManager.h"

#include "game/LevelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/math/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"

using engine::Vec3;

namespace {
const Vec3 kSunRest{90.0f, 0.0f, 0.0f};
const Vec3 kPlatformHome{0.962f, -0.804f, -0.224f};

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void FinishManager::SetEffects(bool on) {
    for (auto* p : {firework, firework2, firework3, confetti1, confetti2, confetti3})
        if (p) p->gameObject()->SetActive(on);
}

void FinishManager::StartGameplay(const LevelInstance& levelInstance) {
    _levelInstance = levelInstance;
    ++startCount;
    isGameplayActive_ = true;

    pieceOnPlatform_ = false;
    SetActive(platform, true);
    // Starts at nothing; the Sequence below scales it up once the piece has risen.
    if (platform) platform->transform().SetLocalScale(Vec3(0.0f));
    SetEffects(true);
    if (firework) firework->Play();
    if (confetti1) confetti1->Play();
    SetActive(FinishBackgroundWhiteSprite, true);
    SetActive(FinishBackgroundSunSprite, true);
    SetActive(FinishBackgroundSunSprite2, true);

    // Tweens can outlive the component, so the callbacks hold a weak reference and check it when
    // they fire.
    engine::WeakRef<FinishManager> self(this);
    auto turnFinished = [self] {
        // Real time, so a slowed game still reaches the offers on time.
        engine::TweenManager::DelayedCall(
            1.5f,
            [self] {
                // A stage that ended during the wait must not open the offers.
                if (auto* me = self.get(); me && me->isGameplayActive_) me->OnLevelTurnFinished.Invoke();
            },
            true);
    };
    if (LevelAsset* asset = _levelInstance.levelAsset.get()) {
        auto& blank = asset->transform();
        // Timeline in seconds: spin 0 to 1, moves 0 to 0.5, platform growth 0.5 to 0.8, last turn
        // 1 to 1.5, then OnLevelTurnFinished at about 3.
        engine::Sequence s = engine::TweenManager::NewSequence();
        s.Append(engine::LocalRotateTo(blank, Vec3(-25.0f, 400.0f, 0.0f), 1.0f, engine::RotateMode::AddLocalAxes)
                     .WithEase(engine::Ease::Linear));
        s.Join(engine::MoveTo(blank, Vec3(0.0f, 0.8f, -0.4f), 0.5f));
        if (auto* camera = engine::Camera::main()) s.Join(engine::MoveTo(camera->transform(), Vec3(0.0f, 2.5f, -1.6f), 0.5f));
        if (platform)
            s.Insert(kPlatformRise, engine::ScaleTo(platform->transform(), 1.0f, kPlatformGrow).WithEase(engine::Ease::OutBack));
        s.Append(engine::LocalRotateTo(blank, Vec3(35.0f, -15.0f, 0.0f), 0.5f));
        s.AppendCallback([self] {
            auto* me = self.get();
            LevelAsset* piece = me ? me->_levelInstance.levelAsset.get() : nullptr;
            if (!piece || !me->platform) return;
            me->pieceRest_ = piece->transform().position();
            me->platformRest_ = me->platform->transform().position();
            me->pieceOnPlatform_ = true;
        });
        s.OnComplete(turnFinished);
    } else {
        // Without a piece no Sequence runs to grow the platform, so it gets its full size at once
        // and only the delay remains.
        if (platform) platform->transform().SetLocalScale(Vec3(1.0f));
        turnFinished();
    }

    for (auto [sun, turn] : {std::pair{FinishBackgroundSunSprite, 360.0f}, std::pair{FinishBackgroundSunSprite2, -360.0f}}) {
        if (!sun) continue;
        auto& t = sun->transform();
        t.SetLocalScale(Vec3(0.0f));
        engine::ScaleTo(t, 0.5f, 1.0f);
        // Each loop continues from the last one's end, so the turn never snaps back: 100 loops of
        // 15 s last 25 minutes.
        engine::LocalRotateTo(t, Vec3(90.0f, 0.0f, turn), 15.0f, engine::RotateMode::FullAngle)
            .WithEase(engine::Ease::Linear)
            .WithLoops(100, engine::LoopType::Incremental);
    }
}

void FinishManager::LateUpdate() {
    if (!isGameplayActive_ || !pieceOnPlatform_ || !platform) return;
    LevelAsset* piece = _levelInstance.levelAsset.get();
    if (!piece) return;
    // Measured from the recorded rest points rather than added up per frame, so no error builds
    // up: a piece now 2 units from its rest puts the platform 2 units from its own.
    platform->transform().SetPosition(platformRest_ + (piece->transform().position() - pieceRest_));
}

void FinishManager::PostFinishGameplay() {
    if (!isGameplayActive_) return;
    pieceOnPlatform_ = false;
    // Tweens go first, or a running one could overwrite the angles and scale reset below.
    engine::TweenManager::KillAll(false);

    for (auto* sun : {FinishBackgroundSunSprite, FinishBackgroundSunSprite2})
        if (sun) sun->transform().SetLocalEulerAngles(kSunRest);
    SetActive(FinishBackgroundWhiteSprite, false);
    SetActive(FinishBackgroundSunSprite, false);
    SetActive(FinishBackgroundSunSprite2, false);
    if (firework) firework->Stop();
    if (confetti1) confetti1->Stop();
    SetEffects(false);

    if (platform) {
        platform->SetActive(false);
        platform->transform().SetLocalPosition(kPlatformHome);
        platform->transform().SetLocalScale(Vec3(1.0f));
    }
    // Cleared before the event, so a listener that calls PostFinishGameplay again returns at once.
    isGameplayActive_ = false;
    OnGameplayFinished.Invoke();
}

void FinishManager::SrOnGameplayFinish() { OnGameplayFinished.Invoke(); }
