/*
 * Runs the scraping stage, in which a finger drags a tool over the bark and the scraped share
 * decides when the stage ends. Update steers the tool, stamps marks into the mask and asks for a
 * measurement; the CompletionCheck routine later writes the result to paintPercentage_, which
 * LateUpdate compares with the last frame's value to drive chips and haptics and to start the
 * exit. Initialize supplies the player data, StartGameplay resets the state, and input counts only
 * after ExecuteDelayedGameplayStart. Both the timed exit and FinishGameplayNow end in EndStage,
 * which raises OnGameplayFinished.
 */
#include "stages/ScrapeManager.h"

#include "game/AppUtilities.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/AsyncGPUReadback.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "stages/ScrapeMeshHelper.h"
#include "stages/Scraper.h"
#include "stages/StageAnalytics.h"
#include "stages/StageInput.h"

using engine::Vec3;

namespace {
constexpr const char* kLevelType = "ScrapeLevel";
constexpr float kRestHeight = 0.4f;   // height of the tool at rest and off screen
constexpr float kToolDistance = 1.5f; // from the camera, for the rest and off-screen points
}  // namespace

void ScrapeManager::Awake() {
    _clearTexture = std::make_unique<engine::Texture2D>(1, 1, "_clearTexture");
    _clearTexture->SetPixel(0, 0, engine::Color::Clear());

    // The rest point takes its x and z from the viewport ray at 0.84 across, 0.35 up; its height
    // is then replaced by the fixed rest height.
    _scraperLocation = StageInput::ViewportPoint({0.84f, 0.35f}, kToolDistance);
    _scraperLocation.y = kRestHeight;

    if (scrapePaintRenderer) scrapePaintRenderer->material();
    if (scrapePaintMidRenderer) scrapePaintMidRenderer->material();

    if (scrapePaintRenderer) _paintableTexture = scrapePaintRenderer->GetComponent<engine::PaintableTexture>();
    if (_paintableTexture) {
        // The subscription is not removed in OnDestroy, so the callback holds a weak reference and
        // does nothing once this component is gone.
        engine::WeakRef<ScrapeManager> self(this);
        _paintableTexture->OnModified.Subscribe([self](bool preview) {
            auto* me = self.get();
            // Preview changes are not real paint and leave the shaving mesh as it is. After a real
            // one the mask is asked for again through current(), so the mesh does not keep showing
            // an earlier texture.
            if (preview || !me || !me->scrapePaintMidRenderer || !me->_paintableTexture) return;
            me->scrapePaintMidRenderer->material()->SetMainTexture(me->_paintableTexture->current());
        });
    }

    _asyncGPUReadbackSupported = engine::AsyncGPUReadback::IsSupported();
    // The CPU copy is needed only where asynchronous read-back is missing. It is square, as
    // CompletionCheck reads width by width pixels.
    if (!_asyncGPUReadbackSupported && _paintableTexture) {
        const int w = _paintableTexture->width();
        _legacyCheckTexture = std::make_unique<engine::Texture2D>(w, w, "_legacyCheckTexture");
    }

    // Fifteen squares over a depth of 0.03 lie 0.03 / 14, about 0.002, apart; the lowest is at
    // -0.03.
    if (scrapePaintMidRenderer) scrapePaintMidRenderer->SetMesh(ScrapeMeshHelper::CreateScrapeMesh({1.0f, 1.0f}, 15, 0.03f));
}

void ScrapeManager::OnDestroy() {
    if (gameData && woodHandle_) gameData->OnChangedSelectedWood.Unsubscribe(woodHandle_);
    woodHandle_ = {};
}

void ScrapeManager::Initialize(GameData* data) {
    // The handle belongs to the old data object, so it is given back before gameData is replaced.
    // This lets Initialize run again without a second subscription.
    if (gameData && woodHandle_) gameData->OnChangedSelectedWood.Unsubscribe(woodHandle_);
    woodHandle_ = {};
    gameData = data;
    // Applied once by hand, because the event below reports only later changes of wood.
    ApplyBark();
    if (gameData) {
        engine::WeakRef<ScrapeManager> self(this);
        woodHandle_ = gameData->OnChangedSelectedWood.Subscribe([self] {
            if (auto* me = self.get()) me->ApplyBark();
        });
    }
    if (scrapedWoodParent) scrapedWoodParent->SetActive(false);
    if (scraper) scraper->gameObject()->SetActive(false);
}

void ScrapeManager::ApplyBark() {
    if (!gameData || !scrapePaintRenderer) return;
    if (auto* wood = gameData->SelectedWoodData())
        scrapePaintRenderer->material()->SetTexture("_Background", wood->treeBarkTexture.get());
}

void ScrapeManager::StartGameplay(const LevelInstance& levelInstance, float topY) {
    levelTopY = topY;
    currentLevelInstance = levelInstance;
    ++startCount;

    isGameplayActive_ = true;
    _delayedGameplayStarted = false;
    _isFinishing = false;
    // Both values are cleared together: a leftover share of 0.99 or more would make LateUpdate end
    // the new stage at once.
    paintPercentage_ = _previousPaintPercentage = 0.0f;

    if (auto* camera = engine::Camera::main()) engine::MoveTo(camera->transform(), {0.0f, 1.9f, -1.25f}, 1.0f);

    if (scrapedWoodParent) scrapedWoodParent->SetActive(true);
    // The working height sits 0.001 above the blank's top face; Update holds the tool at it
    // whatever height the ray hits.
    woodMinY_ = topY + 0.001f;

    // Viewport x runs from 0 to 1 across the screen, so 1.5 is half a screen width beyond the
    // right edge. FinishRoutine sends the tool back to this same point.
    offScreenLocation_ = StageInput::ViewportPoint({1.5f, 0.5f}, kToolDistance);
    offScreenLocation_.y = _scraperLocation.y;
    if (scraper) {
        scraper->gameObject()->SetActive(true);
        // A tween still running from an earlier exit would overwrite the position set next.
        engine::TweenManager::KillTarget(&scraper->transform());
        scraper->transform().SetPosition(offScreenLocation_);
        scraper->IsTurning = false;
    }

    InitializePaint();
    StageAnalytics::LogLevelEvent("level_start", levelManager, currentLevelInstance, kLevelType);
    StageAnalytics::SdkLevelStartedByScrape(levelManager, currentLevelInstance);
}

void ScrapeManager::ExecuteDelayedGameplayStart() {
    if (!isGameplayActive_ || _delayedGameplayStarted) return;
    _delayedGameplayStarted = true;
}

void ScrapeManager::InitializePaint() {
    stroke_.Lift();
    if (scrapedWoodParent) scrapedWoodParent->SetActive(true);
    if (!_paintableTexture) return;
    // An already active mask is deactivated first so that Activate starts it anew. Only then is
    // current() read, for the clear and for the mesh's material.
    if (_paintableTexture->activated()) _paintableTexture->Deactivate();
    _paintableTexture->Activate();
    // Everything unscraped: the transparent pixel stretched over the whole mask.
    engine::Graphics::Blit(*_clearTexture, *_paintableTexture->current());
    if (scrapePaintMidRenderer) scrapePaintMidRenderer->material()->SetMainTexture(_paintableTexture->current());
}

void ScrapeManager::Update() {
    // While the tool leaves, the player no longer steers it (it would be pulled
    // back to its rest point on screen before it is hidden).
    if (!isGameplayActive_ || !_delayedGameplayStarted || _isFinishing) {
        stroke_.Lift();
        return;
    }
    const float dt = engine::Time::deltaTime();

    auto touch = StageInput::TouchOnPlayField();
    // A different finger is a new line, never joined to the last one's end.
    if (!touch || touch->fingerId != strokeFinger_) stroke_.Lift();
    strokeFinger_ = touch ? touch->fingerId : -1;
    if (!touch || paintPercentage_ >= kFinishShare) {
        stroke_.Lift();
        if (scraper) {
            auto& t = scraper->transform();
            // Each frame covers a tenth of the way left, so the tool slows as it nears its rest
            // point: from 1.0 away it is 0.9 away after one frame and 0.81 after two.
            t.SetPosition(t.position() + (_scraperLocation - t.position()) * 0.1f);
            scraper->IsTurning = false;
        }
    } else if (scraper) {
        auto& t = scraper->transform();
        // Starting from the tool's own position means that a ray hitting neither bark nor glide
        // surface leaves x and z unchanged.
        Vec3 target = t.position();
        if (auto ray = StageInput::ShiftedRay(*touch, scraperOffset)) {
            if (auto hit = engine::Physics::Raycast(*ray, 10.0f, _scrapeLayerMask)) {
                engine::PaintableTexture* paintable = hit->collider->GetComponent<engine::PaintableTexture>();
                if (!paintable) paintable = _paintableTexture;
                // Marks along the way from the last frame's point, so a quick
                // swipe scrapes a line, not a row of dots.
                if (decalPainter && paintable)
                    stroke_.To(*decalPainter, *paintable, hit->textureCoord, hit->normal, 1.0f);
                else
                    stroke_.Lift();
                target = hit->point;
            } else {
                // Off the bark the line ends: coming back on it starts a new one.
                stroke_.Lift();
                if (auto glide = engine::Physics::Raycast(*ray, 10.0f, _moveLayerMask)) target = glide->point;
            }
        } else {
            stroke_.Lift();
        }
        const Vec3 goal{target.x, woodMinY_, target.z};
        // The step grows with frame time: at 60 frames per second it is 18 / 60 = 0.3 of the gap.
        // The clamp stops a frame longer than 1/18 s from overshooting the goal.
        t.SetPosition(t.position() + (goal - t.position()) * engine::Mathf::Clamp(dt * 18.0f, 0.0f, 1.0f));
        scraper->IsTurning = true;
    }
    // Asked for even without a touch, so the last marks are still measured after the finger lifts.
    RequestCompletionCheck();
}

void ScrapeManager::LateUpdate() {
    if (!isGameplayActive_ || _isFinishing) return;
    const float now = engine::Time::time();
    // The share changes only when a check delivers, so most growth arrives in jumps. A rise from
    // 0.500 to 0.502 starts the chips; one of 0.001 or less does not, and it is not carried over
    // to the next frame.
    if (paintPercentage_ - _previousPaintPercentage > 0.001f) {
        SetChipsEmission(100.0f);
        if (scrapeParticle) scrapeParticle->Emit(60);
        _scrapeParticleStartTime = now;
    } else if (now - _scrapeParticleStartTime >= 0.2f) {
        SetChipsEmission(0.0f);
    }
    // Haptics follow the chip emission, not the touch, so a finger moving over bare wood gives no
    // pulses.
    if (ChipsEmission() > 0.0f && now - _lastHepticTime >= hepticInterval) {
        AppUtilities::DoHaptic(FirebaseController::ScrapeStageHepticLevel);
        _lastHepticTime = now;
    }
    _previousPaintPercentage = paintPercentage_;
    if (paintPercentage_ >= kFinishShare) FinishGameplay();
}

void ScrapeManager::SetChipsEmission(float perDistance) {
    if (!scrapeParticle) return;
    scrapeParticle->emission().rateOverDistance = perDistance;
    // Chips come off the moving tool only while the system plays.
    if (perDistance > 0.0f && !scrapeParticle->isPlaying()) scrapeParticle->Play();
}

float ScrapeManager::ChipsEmission() const { return scrapeParticle ? scrapeParticle->emission().rateOverDistance : 0.0f; }

void ScrapeManager::RequestCompletionCheck() {
    if (_waitingPixelDataCallback || !_paintableTexture) return;
    // Set before the routine starts, since the routine clears it. Each way out of CompletionCheck
    // must do so, or no further check would ever be made.
    _waitingPixelDataCallback = true;
    engine::StartRoutine(*this, CompletionCheck());
}

engine::Routine ScrapeManager::CompletionCheck() {
    engine::PaintableTexture* mask = _paintableTexture;
    if (_asyncGPUReadbackSupported) {
        // Shared with the callback, which may still fire after this routine has given up at the
        // time limit; a local variable would be gone by then.
        auto share = std::make_shared<float>(0.0f);
        // The mask's share as it stood at the request is the share of the pixels the
        // read-back stands for; only the share is used, so no pixels are copied.
        engine::AsyncGPUReadbackRequest request =
            mask->RequestReadback([share](const engine::AsyncGPUReadbackRequest&, float s) { *share = s; }, false);
        // Unscaled time keeps the limit in real seconds even when game time is slowed or paused.
        const float askedAt = engine::Time::unscaledTime();
        while (!request.done()) {
            co_await engine::EndOfFrame();
            // Looked at again after the wait, so a result that arrived during it is used even if
            // the limit has also passed.
            if (request.done()) break;
            if (engine::Time::unscaledTime() - askedAt >= kReadbackTimeLimit) {
                _waitingPixelDataCallback = false;  // dropped silently; the next frame asks again
                co_return;
            }
        }
        // After an error the previous share stays in force and a later frame measures again.
        if (request.hasError())
            engine::Log::Error("GPU Readback error!");
        else
            paintPercentage_ = *share;
    } else {
        co_await engine::EndOfFrame();
        if (_legacyCheckTexture && mask) {
            const int w = mask->width();
            if (_legacyCheckTexture->width() != w) _legacyCheckTexture->Reinitialize(w, w);
            _legacyCheckTexture->ReadPixels(*mask->current(), 0, 0, w, w);
            const int total = engine::PaintableTexture::SampleTotalFor(w, w);
            // With no samples the share is left alone instead of dividing by zero. Otherwise 9900
            // counted out of 10000 gives 0.99, just enough to finish.
            if (total > 0)
                paintPercentage_ = static_cast<float>(engine::PaintableTexture::CountSampled(
                                       _legacyCheckTexture->data(), w, w)) / static_cast<float>(total);
        }
    }
    _waitingPixelDataCallback = false;
}

void ScrapeManager::FinishGameplay() {
    if (_isFinishing) return;
    // Stops Update from steering and LateUpdate from finishing twice, while isGameplayActive_
    // stays true until the exit is over.
    _isFinishing = true;
    if (scrapedWoodParent) scrapedWoodParent->SetActive(false);
    SetChipsEmission(0.0f);
    engine::StartRoutine(*this, FinishRoutine());
}

engine::Routine ScrapeManager::FinishRoutine() {
    co_await engine::WaitForSeconds(0.5);
    // The move is waited for: the tool rests off screen for 0.5 s before it is hidden
    // (1.75 s of exit in all).
    if (scraper) {
        engine::Tween move = engine::MoveTo(scraper->transform(), offScreenLocation_, 0.5f);
        co_await engine::WaitUntil([move] { return !move.IsActive(); });
    }
    co_await engine::WaitForSeconds(0.5);
    if (scraper) scraper->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds(0.25);
    EndStage();
}

// Also works during the timed exit: stopping the routines first keeps FinishRoutine from reaching
// EndStage a second time.
void ScrapeManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    engine::StopAllRoutines(*this);
    // The stopped CompletionCheck can no longer clear this flag itself; left set, it would block
    // measuring in the next run.
    _waitingPixelDataCallback = false;
    _isFinishing = true;
    if (scrapedWoodParent) scrapedWoodParent->SetActive(false);
    SetChipsEmission(0.0f);
    if (scraper) {
        engine::TweenManager::KillTarget(&scraper->transform());
        scraper->transform().SetPosition(offScreenLocation_);
        scraper->IsTurning = false;
        scraper->gameObject()->SetActive(false);
    }
    EndStage();
}

void ScrapeManager::EndStage() {
    // Cleared before the event, so a listener that starts the stage again does not have its new
    // state overwritten.
    isGameplayActive_ = false;
    // Reported before the completion event: the next stage starts inside that
    // event and its own level events must come after this one.
    StageAnalytics::LogLevelEvent("level_finish", levelManager, currentLevelInstance, kLevelType, {{"result", "lose"}});
    OnGameplayFinished.Invoke();
}
