/*
 * Plays the signing of the finished piece as one tween sequence with no player input: an arm
 * slides in, a stamp presses down, the signature decal is attached to the level's shape, and the
 * arm leaves. StartGameplay builds the sequence, whose callbacks call PutSignature midway and
 * FinishSignature at the end. FinishGameplayNow cuts it short but still leaves the decal in place
 * and finishes through the same FinishSignature.
 */
#include "stages/SignatureManager.h"

#include "game/GameData.h"
#include "game/LevelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "stages/StageInput.h"

using engine::Vec3;

void SignatureManager::StartGameplay(const LevelInstance& levelInstance, GameData* data) {
    gameData = data;
    CurrentLevelInstance = levelInstance;
    ++startCount;
    isGameplayActive_ = true;
    // Only forgets the last run's decal, so that FinishGameplayNow can tell whether this run has
    // placed its own.
    signature_.Reset();

    if (signatureDrawer) signatureDrawer->SetActive(true);
    _signatureMaterial = nullptr;
    if (gameData)
        if (auto* selected = gameData->SelectedSignatureData()) _signatureMaterial = selected->material;

    if (auto* ink = signatureParticleSystem) {
        ink->main().startSpeed = 0.08f;
        ink->main().startSize = 3.0f * inkSizeUnit;
        // Ink is emitted per distance travelled, so it appears while the emitter moves and not
        // while it rests.
        ink->emission().rateOverDistance = 20.0f;
        if (!ink->isPlaying()) ink->Play();
    }

    LevelAsset* asset = CurrentLevelInstance.levelAsset.get();
    // Without an arm there is nothing to animate: the stage ends with no decal, and
    // OnGameplayFinished is raised before this call returns.
    if (!signatureDrawer) {
        FinishSignature();
        return;
    }
    auto& arm = signatureDrawer->transform();
    if (auto* camera = engine::Camera::main()) {
        // The arm's own depth is kept, so it moves sideways out of view (x 1.2 is past the right
        // edge at 1) without coming nearer or going farther.
        const float depth = camera->WorldToViewportPoint(arm.position()).z;
        startPoint_ = StageInput::ViewportPoint({1.2f, 0.5f}, depth);
        arm.SetPosition(startPoint_);
    } else {
        startPoint_ = arm.position();
    }

    const Vec3 over = asset && asset->signaturePos ? asset->signaturePos->position() : arm.localPosition();
    engine::WeakRef<SignatureManager> self(this);
    // With a stamp the steps take 1 + 1 + 2 + 0.5 + 1 = 5.5 s and the decal appears at 2 s, when
    // the stamp is down. Without one they take 2 s and the decal appears at 1 s.
    engine::Sequence s = engine::TweenManager::NewSequence();
    s.Append(engine::LocalMoveTo(arm, over, 1.0f));
    if (stamp) s.Append(engine::LocalMoveYTo(stamp->transform(), 0.005f, 1.0f));
    s.AppendCallback([self] {
        if (auto* me = self.get()) me->PutSignature();
    });
    if (stamp) {
        s.Append(engine::PunchPosition(stamp->transform(), {0.005f, 0.0f, 0.0f}, 2.0f, 10, 1.0f).WithEase(engine::Ease::InQuad));
        s.Append(engine::LocalMoveYTo(stamp->transform(), 0.2f, 0.5f));
    }
    s.Append(engine::LocalMoveTo(arm, startPoint_, 1.0f).OnComplete([self] {
        if (auto* me = self.get()) me->FinishSignature();
    }));
    sequence_ = s;
}

void SignatureManager::PutSignature() {
    if (auto* ink = signatureParticleSystem) {
        ink->main().startSpeed = 0.1f;
        ink->main().startSize = 6.0f * inkSizeUnit;
        ink->emission().rateOverDistance = 0.0f;
    }
    LevelAsset* asset = CurrentLevelInstance.levelAsset.get();
    // A missing piece or template means no decal, but the sequence still runs on to its end.
    if (!asset || !asset->levelShape || !SignatureTemplate) return;
    engine::GameObject* decal =
        engine::Instantiate(SignatureTemplate, *asset->levelShape->scene(), &asset->levelShape->transform());
    if (!decal) return;
    const Vec3 at = asset->signaturePos ? asset->signaturePos->localPosition() : Vec3(0.0f);
    // Only x and y come from the marked position; the depth is always signatureOffsetZ.
    decal->transform().SetLocalPosition({at.x, at.y, signatureOffsetZ});
    // Multiplies the template's own scale, so its proportions are kept.
    decal->transform().SetLocalScale(decal->transform().localScale() * signatureScale);
    if (auto* renderer = decal->GetComponentInChildren<engine::Renderer>(true)) renderer->SetSharedMaterial(_signatureMaterial);
    if (asset->innerRenderer) decal->SetLayer(asset->innerRenderer->gameObject()->layer());
    signature_ = decal;
}

void SignatureManager::FinishSignature() {
    // Makes the finish happen once per start, whichever path gets here first.
    if (!isGameplayActive_) return;
    if (LevelAsset* asset = CurrentLevelInstance.levelAsset.get())
        if (asset->LastLayer) asset->LastLayer->gameObject()->SetActive(true);
    if (signatureDrawer) signatureDrawer->SetActive(false);
    if (signatureParticleSystem && signatureParticleSystem->isPlaying()) signatureParticleSystem->Stop();
    isGameplayActive_ = false;
    OnGameplayFinished.Invoke();
}

void SignatureManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    // Killed first, so its callbacks cannot place a second decal or move the arm afterwards.
    sequence_.Kill();
    if (!signature_) PutSignature();
    if (stamp) {
        engine::TweenManager::KillTarget(&stamp->transform());
        Vec3 p = stamp->transform().localPosition();
        // The height is the one the lift ends at, and x returns to 0 because an interrupted punch
        // may have left it shifted.
        stamp->transform().SetLocalPosition({0.0f, 0.2f, p.z});
    }
    if (signatureDrawer) {
        engine::TweenManager::KillTarget(&signatureDrawer->transform());
        signatureDrawer->transform().SetLocalPosition(startPoint_);
    }
    FinishSignature();
}
