/*
 * Runs the cut stage as a set of flags that Update reads every frame while the stage is active.
 * StartGameplay resets those flags, puts the follower at the start of the path and sends the
 * button in; Update prints the line and calls AllowCutting once print and button are both done.
 * Holding the button then gives the follower speed, and lifting the finger takes it away. The
 * follower's end event leads to FinishGameplay, whose tweens end in LastStep and EndStage, where
 * the completion event is raised. FinishGameplayNow reaches the same end state without waiting for
 * tweens.
 */
#include "stages/CutManager.h"

#include <cmath>

#include "game/AppUtilities.h"
#include "game/FirebaseController.h"
#include "game/LevelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "platform/spline/SplinePath.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "stages/LevelCutParts.h"
#include "stages/PhysicalButton.h"
#include "stages/StageAnalytics.h"
#include "stages/StageInput.h"

using engine::Vec2;
using engine::Vec3;

namespace {
const Vec3 kStageCameraPos{0.0f, 1.9f, -1.25f};
const Vec3 kShowCameraPos{0.0f, 2.5f, -1.6f};
// In the border's parent space; the finishing tween slides to it and TeardownNow sets it directly,
// so both ways of ending leave the border in the same place.
const Vec3 kBorderDropLocal{0.0f, -5.0f, 0.0f};
constexpr float kPrintSpeed = 0.4f;  // share of the path printed per second

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// Needs the scene references in place, because the follower, the beam renderer and the button's
// two positions are taken from them once, here. The follower starts with speed 0, so the cutting
// point stays put until a press.
void CutManager::Awake() {
    if (particleSystems) {
        SPfollower = particleSystems->GetComponent<engine::SplineFollower>();
        if (!SPfollower) SPfollower = particleSystems->AddComponent<engine::SplineFollower>();
        SPfollower->SetFollowSpeed(0.0f);
        SPfollower->SetWrapMode(engine::SplineFollower::WrapMode::Clamp);
        // Callbacks in this class capture a weak reference, so one that fires after the component
        // is gone does nothing.
        engine::WeakRef<CutManager> self(this);
        SPfollower->onEndReached.Subscribe([self] {
            if (auto* me = self.get()) me->FinishGameplay();
        });
    }
    if (laser && !_laserLineRenderer) _laserLineRenderer = laser->GetComponent<engine::LineRenderer>();
    if (auto* camera = engine::Camera::main(); camera && laser) {
        // The rest point's depth comes from how far the head stands from the camera at this
        // moment: a head 2.0 away gives 1.4. It is not worked out again when the camera moves
        // later.
        const float d = glm::distance(laser->transform().position(), camera->transform().position()) - 0.6f;
        _IngameLaserPos = StageInput::ViewportPoint({1.0f, 0.25f}, d);
    }
    if (physicalButton) {
        auto& t = physicalButton->transform();
        _initialPressButtonPos = t.localPosition();
        // Local space: the button keeps its height and moves to x 0, z -0.8. The position saved
        // above is where it returns when the stage ends.
        _targetPressButtonPos = {0.0f, t.localPosition().y, -0.8f};
        physicalButton->SetEnabled(false);
    }
}

Vec3 CutManager::CuttingPoint() const { return particleSystems ? particleSystems->transform().position() : Vec3(0.0f); }

void CutManager::SetCutEffectsPlaying(bool playing) {
    for (auto* p : {cuttingParticle, sparkParticle, smokeParticle}) {
        if (!p) continue;
        if (playing)
            p->Play();
        else
            p->Stop();
    }
}

// Can be called again after a finished stage, so whatever the last run left set must be reset
// here. The asset and its path may be null; the steps below then skip the parts that need them.
void CutManager::StartGameplay(const LevelInstance& levelInstance) {
    currentLevelInstance = levelInstance;
    ++startCount;

    // drawOnce marks that this stage's burnt line exists, doOnce that the current press has been
    // started, and draw that the line is still being printed.
    drawOnce = doOnce = false;
    draw = true;
    _laserGoToDefaultPos = true;
    _dontDrawLaserLine = false;
    _buttonCameToScreen = false;
    finishing_ = false;

    if (auto* camera = engine::Camera::main()) engine::MoveTo(camera->transform(), kStageCameraPos, 1.0f);
    OnCuttingLineIsDrawn.Invoke(false);

    LevelAsset* asset = currentLevelInstance.levelAsset.get();
    // World position the shape is brought back to at the end, so it is read before any finishing
    // tween moves the shape.
    if (asset) _initialLevelPos = asset->transform().position();
    isGameplayActive_ = true;
    StageAnalytics::SdkLevelStartedByCut(levelManager, currentLevelInstance);

    engine::SplinePath* path = asset ? LevelCutParts::CutPath(*asset) : nullptr;
    if (SPfollower) {
        SPfollower->SetSpline(path);
        SPfollower->SetFollowSpeed(0.0f);
        SPfollower->Restart(0.0);
    }

    // The printed line: a ribbon on the path, revealed by its clip range.
    cuttingLine = nullptr;
    // cuttingLine points at a component on this object, which is why it is cleared before the
    // object is destroyed.
    if (auto* old = printedLine_.get()) old->scene()->Destroy(old);  // a blank cut a second time
    printedLine_.Reset();
    if (asset && asset->cuttingLine) {
        engine::GameObject* holder = asset->cuttingLine->gameObject();
        auto* line = holder->scene()->CreateObject("PrintedCuttingLine", &holder->transform());
        cuttingLine = line->AddComponent<engine::SplineMesh>();
        cuttingLine->SetSpline(path);
        cuttingLine->SetSize(0.01f);
        cuttingLine->SetTextureScale({1.0f, 80.0f});
        // An empty range shows nothing at first; Update moves the upper end towards 1.
        cuttingLine->SetClipRange(0.0f, 0.0f);
        auto mesh = std::make_shared<engine::Mesh>("PrintedCuttingLine");
        // The ribbon and the renderer share this one mesh: the spline mesh fills it and the
        // renderer draws it.
        cuttingLine->SetTargetMesh(mesh);
        auto* renderer = line->AddComponent<engine::MeshRenderer>(mesh);
        renderer->SetSharedMaterial(printedLineMaterial);
        renderer->SetCastShadows(false);
        printedLine_ = line;
    }

    _laserPositionY = 0.3f;
    if (_laserLineRenderer) {
        _laserLineRenderer->SetPositionCount(2);
        _laserLineRenderer->SetEnabled(false);
    }
    _outerRigidbody = asset ? LevelCutParts::BorderBody(*asset) : nullptr;

    if (physicalButton) {
        physicalButton->gameObject()->SetActive(true);
        engine::WeakRef<CutManager> self(this);
        // One second of delay and one of travel bring the button in about 2 s after the start,
        // before the 2.5 s print is through. Cutting waits for the later of the two.
        engine::LocalMoveTo(physicalButton->transform(), _targetPressButtonPos, 1.0f)
            .WithDelay(1.0f)
            .OnComplete([self] {
                if (auto* me = self.get()) me->_buttonCameToScreen = true;
            });
    } else {
        // Without a button there is no slide to wait for, and Update would otherwise never get
        // past the printing step.
        _buttonCameToScreen = true;
    }
}

// Clearing draw keeps Update from calling this again in the same stage. From here the head leaves
// its rest point and follows the cutting point.
void CutManager::AllowCutting() {
    draw = false;
    _laserGoToDefaultPos = false;
    SetActive(laser, true);
    SetActive(particleSystems, true);
    SetActive(sphere, true);
    if (physicalButton) physicalButton->SetEnabled(true);
    OnCuttingLineIsDrawn.Invoke(true);
}

// Keeps running while the finishing tweens play, since the stage stays active until EndStage; that
// is how the head travels back to its rest point.
void CutManager::Update() {
    if (!isGameplayActive_) return;
    const float dt = engine::Time::deltaTime();

    // 1. Printing the cutting line along the whole path (2.5 s).
    if (draw && cuttingLine) {
        // The cap makes the end land on exactly 1, so the test below stays true on later frames if
        // the button is still on its way. At 0.02 s a frame the end moves by 0.008.
        cuttingLine->SetClipRange(0.0f, std::min(1.0f, cuttingLine->clipTo() + dt * kPrintSpeed));
        if (cuttingLine->clipTo() >= 1.0f && _buttonCameToScreen) AllowCutting();
    } else if (draw && !cuttingLine && _buttonCameToScreen) {
        AllowCutting();  // a blank without a printed line: nothing to wait for but the button
    }

    // 2. The head follows its rest point, or stays 0.1 outside the cutting point.
    const Vec3 cp = CuttingPoint();
    Vec3 target;
    if (_laserGoToDefaultPos) {
        target = _IngameLaserPos;
        LerpSpeed = 0.05f;
    } else {
        LerpSpeed = 0.03f;
        // The offset points away from the world's x and z axes, with zero counted as positive. A
        // cutting point at x 0.2, z -0.3 gives a target at x 0.3, z -0.4, at the fixed height
        // _laserPositionY.
        const float sx = cp.x >= 0.0f ? 1.0f : -1.0f;
        const float sz = cp.z >= 0.0f ? 1.0f : -1.0f;
        target = {cp.x + 0.1f * sx, _laserPositionY, cp.z + 0.1f * sz};
    }
    if (laser) {
        auto& head = laser->transform();
        // Covers a share of the remaining distance per frame, not scaled by dt: at 0.03, a gap of
        // 1.0 becomes 0.97 and then about 0.941.
        head.SetPosition(head.position() + (target - head.position()) * engine::Mathf::Clamp(LerpSpeed, 0.0f, 1.0f));

        // 3. Aim: the head's up axis points from the cutting point to the head.
        const Vec3 d = head.position() - cp;
        const float len = glm::length(d);
        // With the head practically on the cutting point there is no direction to normalise, so
        // direction becomes zero and the head keeps its last rotation.
        direction = len > 1e-5f ? d / len : Vec3(0.0f);
        // The shortest turn from world up, made fresh each frame: the aim depends
        // only on where the head is, so no twist builds up on a trip round the piece.
        if (len > 1e-5f) head.SetRotation(glm::rotation(Vec3(0.0f, 1.0f, 0.0f), direction));
    }

    // 4. Debug shortcut.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        FinishGameplay();
        // Without a level shape, FinishGameplay ends the stage before it returns, and the cutting
        // steps below must not run on an ended stage.
        if (!isGameplayActive_) return;
    }

    // 5. Cutting while the button is held.
    if (physicalButton && physicalButton->IsPressed()) {
        // Runs on the first frame of a press. A second press in the same stage restarts effects
        // and speed but goes on with the same burnt line, because drawOnce is still set.
        if (!doOnce) {
            if (!drawOnce) {
                StartLine();
                drawOnce = true;
            }
            SetCutEffectsPlaying(true);
            // The configured speed is in hundredths: 50 becomes 0.5.
            if (SPfollower) SPfollower->SetFollowSpeed(static_cast<float>(FirebaseController::CutStageLaserSpeed) / 100.0f);
            if (_laserLineRenderer) _laserLineRenderer->SetEnabled(true);
            doOnce = true;
        }
        if (!_dontDrawLaserLine && _laserLineRenderer && laser) {
            _laserLineRenderer->SetPosition(0, laser->transform().position());
            _laserLineRenderer->SetPosition(1, cp);
        }
        // The board lies flat, so the line's points are told apart in its plane (x, z).
        const Vec2 p{cp.x, cp.z};
        // Points closer than 0.001 to the last one are skipped, so a resting cutting point does
        // not pile up duplicates. On the frame StartLine runs, its own points are already there
        // and nothing is added.
        if (_DrawedLineRenderer && currentLine && (fingerPositions.empty() || glm::distance(p, fingerPositions.back()) > 0.001f))
            AppendLinePoint(cp);
        if (!_dontDrawLaserLine) {
            const float now = engine::Time::time();
            // The last pulse time starts far in the past, so the first press pulses at once; after
            // that, pulses are at least hepticInterval apart.
            if (now - _lastHepticTime >= hepticInterval) {
                AppUtilities::DoHaptic(FirebaseController::CutStageHepticLevel);
                _lastHepticTime = now;
            }
        }
    }

    // 6. The finger lifted: the cutting point stops.
    if (engine::Input::GetMouseButtonUp(0)) {
        SetCutEffectsPlaying(false);
        if (SPfollower) SPfollower->SetFollowSpeed(0.0f);
        if (_laserLineRenderer) _laserLineRenderer->SetEnabled(false);
        doOnce = false;
    }
}

// Uses the template when it yields an object, otherwise a plain object with a line renderer. The
// line is also listed in AllLines, through which ClearCutEffects destroys it.
void CutManager::StartLine() {
    engine::Scene* scene = gameObject()->scene();
    engine::GameObject* line = LineTemplate ? engine::Instantiate(LineTemplate, *scene, nullptr) : nullptr;
    if (!line) {
        line = scene->CreateObject("BurntLine");
        line->AddComponent<engine::LineRenderer>();
    }
    line->transform().SetPosition(Vec3(0.0f));
    AllLines.emplace_back(line);
    LevelAsset* asset = currentLevelInstance.levelAsset.get();
    if (asset && asset->outerRenderer) line->transform().SetRotation(asset->outerRenderer->transform().rotation());
    currentLine = line;
    _DrawedLineRenderer = line->GetComponent<engine::LineRenderer>();

    const Vec3 cp = CuttingPoint();
    fingerPositions.clear();
    fingerPositions.push_back({cp.x, cp.z});
    // Entered twice to match the two points the renderer starts with; AppendLinePoint then adds
    // one to both, keeping the counts equal.
    fingerPositions.push_back({cp.x, cp.z});
    if (_DrawedLineRenderer) {
        engine::SplinePath* path = SPfollower ? SPfollower->spline() : nullptr;
        // The visible line begins at the path's first point when there is a path, otherwise at the
        // cutting point.
        const Vec3 first = path ? path->GetPointPosition(0) : cp;
        _DrawedLineRenderer->SetPositionCount(2);
        _DrawedLineRenderer->SetPosition(0, first);
        _DrawedLineRenderer->SetPosition(1, first);
    }
}

// The caller must have checked _DrawedLineRenderer, which is used here without a test.
void CutManager::AppendLinePoint(const Vec3& p) {
    fingerPositions.push_back({p.x, p.z});
    _DrawedLineRenderer->AddPosition(p);
}

// Shared by both ways of ending the stage. The burnt lines are destroyed, and the raw renderer
// pointer is cleared with them; the printed line is merely hidden, and the next StartGameplay
// destroys it.
void CutManager::ClearCutEffects() {
    SetCutEffectsPlaying(false);
    SetActive(particleSystems, false);
    _dontDrawLaserLine = true;
    if (_laserLineRenderer) _laserLineRenderer->SetPositionCount(0);
    for (auto& line : AllLines)
        if (auto* o = line.get()) o->scene()->Destroy(o);
    AllLines.clear();
    currentLine.Reset();
    _DrawedLineRenderer = nullptr;
    if (auto* printed = printedLine_.get()) printed->SetActive(false);
}

// finishing_ lets the first call through and turns away repeats, such as the space key pressed
// while the tweens play.
void CutManager::FinishGameplay() {
    if (!isGameplayActive_ || finishing_) return;
    finishing_ = true;

    // 1. No more cutting.
    if (physicalButton) physicalButton->SetEnabled(false);
    if (SPfollower) SPfollower->SetFollowSpeed(0.0f);
    // Both set, so the press step in Update does not begin a new line or restart the follower.
    drawOnce = doOnce = true;
    _laserGoToDefaultPos = true;
    SetActive(sphere, false);

    // 2. The button leaves the table.
    if (physicalButton) {
        engine::WeakRef<PhysicalButton> button(physicalButton);
        // Stops a slide-in that is still running, which would pull against the slide-out.
        engine::TweenManager::KillTarget(&physicalButton->transform());
        engine::LocalMoveTo(physicalButton->transform(), _initialPressButtonPos, 0.5f)
            .WithEase(engine::Ease::InSine)
            .OnComplete([button] {
                if (auto* b = button.get()) b->gameObject()->SetActive(false);
            });
    }

    // 3. The cut-away border slides off, then falls out of view.
    LevelAsset* asset = currentLevelInstance.levelAsset.get();
    if (asset && asset->outerBorder) {
        // The body is handed to physics after the 2 s slide; gravity during the tween would
        // compete with it for the border's position.
        engine::WeakRef<engine::Rigidbody> body(_outerRigidbody);
        engine::LocalMoveTo(asset->outerBorder->transform(), kBorderDropLocal, 2.0f)
            .WithEase(engine::Ease::InSine)
            .OnComplete([body] {
                if (auto* b = body.get()) {
                    b->SetIsKinematic(false);
                    b->SetUseGravity(true);
                }
            });
    }

    // 4. The cutting point, the beam and the lines go.
    ClearCutEffects();

    // 5. The shape spins and lifts toward the camera, then settles back.
    engine::WeakRef<CutManager> self(this);
    if (asset && asset->levelShape) {
        auto& shape = asset->levelShape->transform();
        engine::Sequence s = engine::TweenManager::NewSequence();
        // The spin takes 1.5 s with the lift and the camera move beside it, and the way back adds
        // 1.0 s, so LastStep comes after about 2.5 s, later than the border's slide.
        s.Append(engine::LocalRotateTo(shape, Vec3(0.0f, 360.0f, 0.0f), 1.5f, engine::RotateMode::FullAngle)
                     .WithEase(engine::Ease::OutQuad));
        s.Join(engine::MoveTo(shape, Vec3(0.0f, 1.0f, -0.25f), 1.0f));
        if (auto* camera = engine::Camera::main()) s.Join(engine::MoveTo(camera->transform(), kShowCameraPos, 1.0f));
        s.Append(engine::MoveTo(shape, _initialLevelPos, 1.0f));
        s.OnComplete([self] {
            if (auto* me = self.get()) me->LastStep();
        });
        showSequence_ = s;
    } else {
        LastStep();
    }
}

// The first call ends the stage and clears the active flag, so a second one returns here and
// completion is not reported twice.
void CutManager::LastStep() {
    if (!isGameplayActive_) return;
    if (auto* camera = engine::Camera::main()) engine::MoveTo(camera->transform(), kStageCameraPos, 1.0f);
    if (SPfollower) SPfollower->Restart(0.0);
    SetActive(laser, false);
    EndStage();
}

// Each tween is killed before its end value is set, as a live one would overwrite that value on
// its next step.
void CutManager::TeardownNow() {
    // Everything the finishing tweens would have left behind, at once.
    if (physicalButton) {
        physicalButton->SetEnabled(false);
        engine::TweenManager::KillTarget(&physicalButton->transform());
        physicalButton->transform().SetLocalPosition(_initialPressButtonPos);
        physicalButton->gameObject()->SetActive(false);
    }
    if (SPfollower) SPfollower->SetFollowSpeed(0.0f);
    drawOnce = doOnce = true;
    _laserGoToDefaultPos = true;
    SetActive(sphere, false);
    LevelAsset* asset = currentLevelInstance.levelAsset.get();
    if (asset && asset->outerBorder) {
        engine::TweenManager::KillTarget(&asset->outerBorder->transform());
        asset->outerBorder->transform().SetLocalPosition(kBorderDropLocal);
        if (_outerRigidbody) {
            _outerRigidbody->SetIsKinematic(false);
            _outerRigidbody->SetUseGravity(true);
        }
    }
    ClearCutEffects();
    showSequence_.Kill();
    if (asset && asset->levelShape) {
        auto& shape = asset->levelShape->transform();
        engine::TweenManager::KillTarget(&shape);
        // The full spin ends at 360 degrees, the same pose as zero.
        shape.SetLocalEulerAngles(Vec3(0.0f));
        shape.SetPosition(_initialLevelPos);
    }
}

// Does not test finishing_, so it can also cut short a finish that is already playing. The
// completion event has been raised by the time it returns.
void CutManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    finishing_ = true;
    TeardownNow();
    LastStep();
}

void CutManager::EndStage() {
    // Cleared before the event so that listeners find the stage idle. finishing_ stays true until
    // the next StartGameplay.
    isGameplayActive_ = false;
    // Reported before the completion event: the paint stage starts inside it
    // and its "level_start" (and its timer) must follow this finish.
    StageAnalytics::LogLevelEvent("level_finish", levelManager, currentLevelInstance, "NormalLevel",
                                  {{"result", "win"}});
    OnGameplayFinished.Invoke();
}
