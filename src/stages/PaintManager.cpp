/*
 * Lets the player spray dye through a series of stencils onto the piece, one layer at a time.
 * Initialize connects the game data, StartGameplay prepares a canvas copy of the piece's texture,
 * and ExecuteDelayedGameplayStart brings in the first stencil. Update turns touches into strokes
 * on the stencil's paint mask; ChangeLayer burns that mask into the canvas and the paper copy, and
 * Peel then brings in the next stencil or finishes. The selected palette and color indices lead to
 * the fullness kept in gameData, which Update drains. CanPaint is only cleared here, and Update
 * paints only while it is set.
 */
#include "stages/PaintManager.h"

#include <algorithm>
#include <cmath>

#include "game/AppUtilities.h"
#include "game/FirebaseController.h"
#include "game/GameData.h"
#include "game/LevelAsset.h"
#include "game/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "stages/LayerPeelAnimation.h"
#include "stages/SprayCan.h"
#include "stages/StageAnalytics.h"
#include "stages/StageInput.h"

using engine::Vec3;

// One hook shared by all instances; Update tests it before calling, so it may stay empty.
std::function<void(ColorPickButton*, float)> PaintManager::SetButtonFullness;

namespace {
constexpr float kRestHeight = 0.4f;
constexpr float kCanDistance = 1.5f;
// Half a unit along the diagonal of the x-z plane: 0.35355338 squared is 0.125, twice that is
// 0.25, and its root is 0.5.
const Vec3 kPeelMove{0.35355338f, 0.0f, 0.35355338f};

void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void PaintManager::Awake() {
    _clearTexture = std::make_unique<engine::Texture2D>(1, 1, "_clearTexture");
    _clearTexture->SetPixel(0, 0, engine::Color::Clear());
    if (animatedLayerRenderer) animatedLayerLocalPos_ = animatedLayerRenderer->transform().localPosition();
    _sprayCanLocation = StageInput::ViewportPoint({0.84f, 0.35f}, kCanDistance);
    // Only x and z come from the viewport point; the height is fixed so the can rests at the same
    // level whatever the camera's angle.
    _sprayCanLocation.y = kRestHeight;

    for (auto* r : {layerRenderer, layerRendererShadow, animatedLayerRenderer}) {
        if (!r) continue;
        r->material();  // a private copy
        r->gameObject()->SetActive(false);
    }
    for (auto* r : {layerRenderer, animatedLayerRenderer}) {
        if (!r) continue;
        r->material()->SetColor("_Color", paperColor);
        r->material()->SetTexture("_DetailMap", paperDetailTexture.get());
    }
    // Both masks are the manager's own materials, copied from the assigned ones or built from the
    // stock shader, because each layer writes its picture into them and the assigned materials
    // must not change.
    alphaMask_ = std::make_unique<engine::Material>(alphaMaskMat ? *alphaMaskMat
                                                                 : engine::Material(engine::Graphics::kAlphaMaskShader));
    alphaMaskInverted_ = std::make_unique<engine::Material>(
        alphaMaskInvertedMat ? *alphaMaskInvertedMat : engine::Material(engine::Graphics::kAlphaMaskInvertedShader));
    // The inverted mask draws the peeling paper, so it needs the same color and detail as the
    // stencil.
    alphaMaskInverted_->SetColor("_Color", paperColor);
    alphaMaskInverted_->SetTexture("_DetailMap", paperDetailTexture.get());
    if (layerParentTransform) layerParentTransform->gameObject()->SetActive(false);
}

void PaintManager::OnDestroy() { Unsubscribe(); }

void PaintManager::Unsubscribe() {
    if (gameData) {
        if (sprayCanHandle_) gameData->OnChangedSelectedSprayCan.Unsubscribe(sprayCanHandle_);
        if (brushHandle_) gameData->OnChangedSelectedBrush.Unsubscribe(brushHandle_);
    }
    // Both handles are cleared even without gameData, so a repeated call finds nothing left to
    // remove.
    sprayCanHandle_ = brushHandle_ = {};
}

// Returned as int so that comparisons with the starting index of -1 and the subtraction of 1 in
// Peel stay signed; an unsigned 0 - 1 would wrap to a huge count.
int PaintManager::TotalLayerCount() const {
    return CurrentLevelInstance.levelData ? static_cast<int>(CurrentLevelInstance.levelData->layerDatas.size()) : 0;
}

void PaintManager::Initialize(GameData* data) {
    // Must come before gameData is replaced, since the handles belong to the previous object's
    // events. This also keeps a second Initialize from subscribing twice.
    Unsubscribe();
    gameData = data;
    ChangeSprayCan();
    if (decalPainter) {
        // The configured values are percentages: 25 gives a radius of 0.25, and 150 is held at 1.
        decalPainter->SetRadius(engine::Mathf::Clamp(static_cast<float>(FirebaseController::PaintBrushRadius) / 100.0f, 0.0f, 1.0f));
        decalPainter->SetOpacity(engine::Mathf::Clamp(static_cast<float>(FirebaseController::PaintBrushPressure) / 100.0f, 0.0f, 1.0f));
    }
    ApplyBrush();
    if (!gameData) return;
    engine::WeakRef<PaintManager> self(this);
    sprayCanHandle_ = gameData->OnChangedSelectedSprayCan.Subscribe([self] {
        if (auto* me = self.get()) me->ChangeSprayCan();
    });
    brushHandle_ = gameData->OnChangedSelectedBrush.Subscribe([self] {
        if (auto* me = self.get()) me->ApplyBrush();
    });
}

void PaintManager::ApplyBrush() {
    if (!decalPainter || !gameData) return;
    // With no brush selected the painter keeps the texture it had.
    if (auto* brush = gameData->SelectedBrushData()) decalPainter->SetTexture(brush->texture.get());
}

void PaintManager::ChangeSprayCan() {
    engine::Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) return;
    // A can swapped while painting stays in the hand; one swapped before the
    // stage shows it stays hidden until then.
    const bool wasShown = sprayCan && sprayCan->gameObject()->activeSelf();
    // Read before the old can is destroyed, so the new one appears in the same place; a can that
    // is not showing goes to the off-screen spot instead.
    const Vec3 at = wasShown ? sprayCan->transform().position() : offScreenLocation_;
    if (sprayCan) scene->Destroy(sprayCan->gameObject());
    sprayCan = nullptr;
    SprayCanData* data = gameData ? gameData->SelectedSprayCanData() : nullptr;
    engine::GameObject* model = data && data->model ? engine::Instantiate(data->model, *scene, &transform()) : nullptr;
    // Without a model an empty object takes its place, so the rest of the stage still has a can to
    // move and fill.
    if (!model) model = scene->CreateObject("SprayCan", &transform());
    model->transform().SetLocalEulerAngles(sprayCanRotation);
    model->transform().SetPosition(at);
    sprayCan = SprayCan::Equip(*model);
    // The new can takes the colour in use.
    if (gameData && _selectedPaletteIndex >= 0 && _selectedPaletteIndex < static_cast<int>(gameData->colorPaletteData.size())) {
        const auto& colors = gameData->colorPaletteData[_selectedPaletteIndex].colorData;
        if (_selectedColorIndex >= 0 && _selectedColorIndex < static_cast<int>(colors.size())) {
            const engine::Color c = colors[_selectedColorIndex].color;
            sprayCan->SetColor(c.r, c.g, c.b, c.a);
            sprayCan->SetFillAmount(colors[_selectedColorIndex].fullness);
        }
    }
    if (wasShown) model->SetActive(true);
}

void PaintManager::StartGameplay(const LevelInstance& levelInstance) {
    CurrentLevelInstance = levelInstance;
    ++startCount;

    ApplyBrush();
    isGameplayActive_ = true;
    // Re-arms the delayed start, which runs once for each StartGameplay.
    delayedStarted_ = false;
    peeling_ = false;
    // No stencil yet: BringInLayer adds one, so the first layer gets index 0, and ChangeLayer
    // refuses to act while this is negative.
    CurrentLayerIndex = -1;
    CanPaint = false;
    _isLayerInitialSprayDone = false;
    // These two latch the reports of a dry can. check is true once OnDyeConsumed has been raised;
    // checkUI is false while OnDyeConsumedUI still has to follow when the finger lifts.
    check = false;
    checkUI = true;

    LevelAsset* asset = CurrentLevelInstance.levelAsset.get();
    engine::MeshRenderer* shape = asset ? asset->innerRenderer : nullptr;
    engine::Material* shapeMaterial = shape ? shape->sharedMaterial() : nullptr;
    engine::Texture* wood = shapeMaterial ? shapeMaterial->mainTexture() : nullptr;
    // A piece without a main texture still gets a canvas, 256 by 256, though nothing is copied
    // into it.
    const int w = wood ? wood->width() : 256, h = wood ? wood->height() : 256;
    _canvasRenderTexture = std::make_shared<engine::RenderTexture>(w, h, 0, "_canvasRenderTexture");
    _animatedLayerRenderTexture =
        std::make_shared<engine::RenderTexture>(kAnimatedLayerSize, kAnimatedLayerSize, 0, "_animatedLayerRenderTexture");
    // Paint is burned into this copy, which then replaces the piece's main texture, so the wood
    // texture itself is not painted on.
    if (wood) engine::Graphics::Blit(*wood, *_canvasRenderTexture);
    engine::Texture* bump = shapeMaterial ? shapeMaterial->GetTexture("_BumpMap") : nullptr;
    if (shape) shape->material()->SetMainTexture(_canvasRenderTexture.get());

    // The stencil shares the piece's bump map, so the surface relief carries on across it.
    if (layerRenderer) layerRenderer->material()->SetTexture("_BumpMap", bump);
    if (animatedLayerRenderer) animatedLayerRenderer->material()->SetMainTexture(_animatedLayerRenderTexture.get());

    // The depth follows the camera: with the camera at z = -1.6 the point is taken at 1.6 + 0.62 =
    // 2.22 units. Peel puts the layer parent back to this position after each layer.
    if (auto* camera = engine::Camera::main())
        layerRendererPos = StageInput::ViewportPoint({0.0f, 1.0f}, std::fabs(camera->transform().position().z) + 0.62f);
    if (layerParentTransform) {
        layerParentTransform->SetPosition(layerRendererPos);
        layerParentTransform->gameObject()->SetActive(true);
    }

    // A viewport x of 1.5 lies half a screen width beyond the edge. Sharing the rest height lets
    // the can slide in level.
    offScreenLocation_ = StageInput::ViewportPoint({1.5f, 0.5f}, kCanDistance);
    offScreenLocation_.y = _sprayCanLocation.y;
    if (sprayCan) sprayCan->transform().SetPosition(offScreenLocation_);

    StageAnalytics::LogLevelEvent("level_start", levelManager, CurrentLevelInstance, "PaintingLevel");
}

void PaintManager::ExecuteDelayedGameplayStart() {
    // A second call in the same stage would start another DelayedStart, and its BringInLayer would
    // skip past the first stencil.
    if (!isGameplayActive_ || delayedStarted_) return;
    delayedStarted_ = true;
    engine::StartRoutine(*this, DelayedStart());
}

engine::Routine PaintManager::DelayedStart() {
    co_await engine::WaitForSeconds(1.5);
    // The can becomes active at its off-screen place; the idle branch of Update then draws it to
    // its rest position once CanPaint is set.
    if (sprayCan) sprayCan->gameObject()->SetActive(true);
    BringInLayer();
}

void PaintManager::BringInLayer() {
    Show(layerRenderer, true);
    Show(layerRendererShadow, true);
    // SetLayer stores the new index, so the report and the event below must come after it to name
    // the layer just brought in.
    SetLayer(CurrentLayerIndex + 1);
    StageAnalytics::PaintLayerStarted(levelManager, CurrentLevelInstance, CurrentLayerIndex);
    OnSendLayerImage.Invoke(CurrentLayerIndex);
}

void PaintManager::SetLayer(int index) {
    // The last stroke point belongs to the previous stencil; joining to it would draw a line
    // across the new one.
    stroke_.Lift();
    CurrentLayerIndex = index;
    engine::Texture2D* picture = nullptr;
    // An index outside the level's layers leaves the picture null, and that null is passed on to
    // the materials.
    if (CurrentLevelInstance.levelData && index >= 0 && index < TotalLayerCount())
        picture = CurrentLevelInstance.levelData->layerDatas[static_cast<std::size_t>(index)].texture.get();
    if (layerRenderer) {
        if (auto* paintable = layerRenderer->GetComponent<engine::PaintableTexture>()) {
            // Activate is called for each new layer, so a texture still active from the previous
            // one is deactivated first.
            if (paintable->activated()) paintable->Deactivate();
            paintable->Activate();
        }
        layerRenderer->material()->SetTexture("_Background", picture);
    }
    if (animatedLayerRenderer) animatedLayerRenderer->material()->SetTexture("_Background", picture);
    if (layerRendererShadow) layerRendererShadow->material()->SetMainTexture(picture);
    engine::StartRoutine(*this, ClearLayerAtEndOfFrame(picture));
}

engine::Routine PaintManager::ClearLayerAtEndOfFrame(engine::Texture2D* picture) {
    // The picture is held weakly because the level data may be released before the routine
    // resumes; the masks then get null instead of a dangling pointer.
    engine::WeakRef<engine::Texture2D> layerPicture(picture);
    co_await engine::EndOfFrame();
    if (layerRenderer)
        if (auto* paintable = layerRenderer->GetComponent<engine::PaintableTexture>())
            engine::Graphics::Blit(*_clearTexture, *paintable->current());
    // The paper's texture is wiped too, or the dye of the previous layer would show on the next
    // peel.
    if (_animatedLayerRenderTexture) engine::Graphics::Blit(*_clearTexture, *_animatedLayerRenderTexture);
    alphaMask_->SetTexture("_Alpha", layerPicture.get());
    alphaMaskInverted_->SetTexture("_Alpha", layerPicture.get());
}

// A missing or out-of-range selection reads as 0, which Update treats as a dry can, so nothing is
// sprayed until a valid color is chosen.
float PaintManager::SelectedFullness() const {
    if (!gameData || _selectedPaletteIndex < 0 || _selectedPaletteIndex >= static_cast<int>(gameData->colorPaletteData.size()))
        return 0.0f;
    const auto& colors = gameData->colorPaletteData[static_cast<std::size_t>(_selectedPaletteIndex)].colorData;
    if (_selectedColorIndex < 0 || _selectedColorIndex >= static_cast<int>(colors.size())) return 0.0f;
    return colors[static_cast<std::size_t>(_selectedColorIndex)].fullness;
}

// Writes to the same entry that SelectedFullness reads, so each color keeps its own level when the
// player switches; an invalid selection is ignored.
void PaintManager::SetSelectedFullness(float f) {
    if (!gameData || _selectedPaletteIndex < 0 || _selectedPaletteIndex >= static_cast<int>(gameData->colorPaletteData.size()))
        return;
    auto& colors = gameData->colorPaletteData[static_cast<std::size_t>(_selectedPaletteIndex)].colorData;
    if (_selectedColorIndex < 0 || _selectedColorIndex >= static_cast<int>(colors.size())) return;
    colors[static_cast<std::size_t>(_selectedColorIndex)].fullness = f;
}

void PaintManager::MoveCanToward(const Vec3& point, float dt) {
    if (!sprayCan) return;
    auto& can = sprayCan->transform();
    Vec3 target = point;
    // Solves for the can's position that leaves the nozzle 0.45 units short of the point along its
    // spray direction. The last term takes off the offset between nozzle and can origin.
    if (auto* nozzle = sprayCan->sprayParticleReference)
        target = point - 0.45f * nozzle->forward() - (nozzle->position() - can.position());
    // Covers a share of the remaining way: at 1/60 s it is 18/60 = 0.3. From 1/18 s upward the
    // clamp holds it at 1, so a slow frame cannot overshoot.
    can.SetPosition(can.position() + (target - can.position()) * engine::Mathf::Clamp(dt * 18.0f, 0.0f, 1.0f));
}

void PaintManager::PlayParticlesAt(const Vec3& point) {
    if (sprayParticle) {
        if (sprayCan && sprayCan->sprayParticleReference) {
            sprayParticle->transform().SetPosition(sprayCan->sprayParticleReference->position());
            sprayParticle->transform().SetRotation(sprayCan->sprayParticleReference->rotation());
        }
        // The emitter is moved on every call but played only when stopped, so a running spray is
        // not restarted each frame.
        if (!sprayParticle->isPlaying()) sprayParticle->Play();
    }
    if (cloudBurstParticle) {
        // Raised slightly so the cloud does not lie in the painted surface itself.
        cloudBurstParticle->transform().SetPosition({point.x, point.y + 0.01f, point.z});
        if (!cloudBurstParticle->isPlaying()) cloudBurstParticle->Play();
    }
}

void PaintManager::StopParticles() {
    if (sprayParticle && sprayParticle->isPlaying()) sprayParticle->Stop();
    if (cloudBurstParticle && cloudBurstParticle->isPlaying()) cloudBurstParticle->Stop();
}

void PaintManager::Update() {
    if (!isGameplayActive_ || !CanPaint) {
        stroke_.Lift();
        return;
    }
    const float dt = engine::Time::deltaTime();
    float f = SelectedFullness();

    auto touch = StageInput::TouchOnPlayField();
    // A different finger is a new line, never joined to the last one's end.
    if (!touch || touch->fingerId != strokeFinger_) stroke_.Lift();
    // With no touch the finger becomes -1, so the next touch counts as a new one.
    strokeFinger_ = touch ? touch->fingerId : -1;
    if (touch) {
        auto ray = StageInput::ShiftedRay(*touch, sprayOffset);
        // Two masks divide the field: a hit on _paintMask sprays, while one on _moveMask, tried
        // further down, only moves the can.
        auto hit = ray ? engine::Physics::Raycast(*ray, 10.0f, _paintMask) : std::nullopt;
        if (hit && f > 0.0f) {
            if (!_isLayerInitialSprayDone) {
                // Raised once per layer; ChangeLayer resets the flag.
                _isLayerInitialSprayDone = true;
                OnLayerInitialSpray.Invoke();
            }
            MoveCanToward(hit->point, dt);
            engine::PaintableTexture* paintable = hit->collider->GetComponent<engine::PaintableTexture>();
            // The collider hit may not carry the paint texture itself, in which case the stencil's
            // own is used.
            if (!paintable && layerRenderer) paintable = layerRenderer->GetComponent<engine::PaintableTexture>();
            // Paint along the way from the last frame's point, so a quick
            // swipe sprays a line, not a row of dots. Dye goes by the time
            // spent spraying, however far the finger moved.
            if (decalPainter && paintable)
                stroke_.To(*decalPainter, *paintable, hit->textureCoord, hit->normal, 1.0f);
            else
                stroke_.Lift();
            PlayParticlesAt(hit->point);
            const BrushData* brush = gameData ? gameData->SelectedBrushData() : nullptr;
            // The brush's amount is drained per second: at 0.2 a full can of 1.0 lasts five
            // seconds of spraying. It stops at 0, and no brush means no drain.
            f = std::max(0.0f, f - (brush ? brush->reduceColorAmount : 0.0f) * dt);
            SetSelectedFullness(f);
            // A little slack for the clock's round-off, so six frames of 1/60 s make 0.1 s.
            const double now = engine::Time::timeAsDouble();
            if (now - _lastHepticTime + 1e-4 >= hepticInterval) {
                AppUtilities::DoHaptic(FirebaseController::PaintStageHepticLevel);
                _lastHepticTime = now;
            }
            OnDyeConsuming.Invoke();
        } else {
            // Off the stencil (or dry) the line ends: spraying again starts a new one.
            stroke_.Lift();
            if (auto glide = ray ? engine::Physics::Raycast(*ray, 10.0f, _moveMask) : std::nullopt) {
                MoveCanToward(glide->point, dt);
                StopParticles();
                // Reported once, while the finger is still down, then the UI report is armed for
                // the moment it lifts.
                if (f <= 0.0f && !check) {
                    OnDyeConsumed.Invoke(_selectedPaletteIndex, _selectedColorIndex);
                    check = true;
                    checkUI = false;
                }
            }
        }
    } else {
        // The finger is up after a dry report, so the UI hears of it now. Resetting both latches
        // lets another press with a dry can report again.
        if (f <= 0.0f && !checkUI) {
            OnDyeConsumedUI.Invoke(_selectedPaletteIndex, _selectedColorIndex);
            check = false;
            checkUI = true;
        }
        StopParticles();
        if (sprayCan) {
            auto& can = sprayCan->transform();
            // Each idle frame closes a tenth of the remaining gap, so a distance of 1 becomes 0.9,
            // then 0.81, slowing as the can arrives.
            can.SetPosition(can.position() + (_sprayCanLocation - can.position()) * 0.1f);
        }
    }

    // Pushed every frame while painting is allowed, so a refill made elsewhere in gameData shows
    // on the can and the button as well.
    if (sprayCan) sprayCan->SetFillAmount(f);
    if (_selectedColorPickButton && SetButtonFullness) SetButtonFullness(_selectedColorPickButton, f);
}

void PaintManager::ChangeColor(ColorPickButton* colorPickButton, int paletteIndex, int colorIndex) {
    // Ends the line in the old color, so the next stroke does not join on to it.
    stroke_.Lift();
    _selectedColorPickButton = colorPickButton;
    // The selection is stored before it is checked: an invalid one still replaces the old, and
    // SelectedFullness then returns 0 for it.
    _selectedPaletteIndex = paletteIndex;
    _selectedColorIndex = colorIndex;
    if (!gameData || paletteIndex < 0 || paletteIndex >= static_cast<int>(gameData->colorPaletteData.size())) return;
    const auto& colors = gameData->colorPaletteData[static_cast<std::size_t>(paletteIndex)].colorData;
    if (colorIndex < 0 || colorIndex >= static_cast<int>(colors.size())) return;
    const ColorData& color = colors[static_cast<std::size_t>(colorIndex)];
    const engine::Color c = color.color;
    if (sprayCan) {
        sprayCan->SetFillAmount(color.fullness);
        sprayCan->SetColor(c.r, c.g, c.b, c.a);
    }
    if (decalPainter) decalPainter->SetColor(c);
    if (sprayParticle) sprayParticle->main().startColor = c;
    if (cloudBurstParticle) cloudBurstParticle->main().startColor = c;
}

void PaintManager::ChangeLayer() {
    if (!CurrentLevelInstance.IsValid()) return;
    // Nothing is on the piece before the first stencil or after the stage has
    // finished, and one peel at a time: a late or doubled confirm must not
    // peel again and finish the stage a second time.
    if (!isGameplayActive_ || CurrentLayerIndex < 0 || peeling_) return;
    _isLayerInitialSprayDone = false;
    StageAnalytics::PaintLayerConfirmed(levelManager, CurrentLevelInstance, CurrentLayerIndex);

    // Burn in: the paint through the holes onto the piece, the rest onto the peeling paper.
    if (layerRenderer)
        if (auto* paintable = layerRenderer->GetComponent<engine::PaintableTexture>()) {
            // Straight from the layer's mask: neither target is the mask itself,
            // so no copy of it is needed.
            BurnIn(*paintable->current(), _canvasRenderTexture.get(), _animatedLayerRenderTexture.get(), *alphaMask_,
                   *alphaMaskInverted_);
        }

    if (CurrentLayerIndex < TotalLayerCount()) {
        Show(layerRenderer, false);
        Show(layerRendererShadow, false);
        if (animatedLayerRenderer) {
            // Peel moved the paper away last time, so it goes back to the position remembered in
            // Awake before it is shown.
            animatedLayerRenderer->transform().SetLocalPosition(animatedLayerLocalPos_);
            animatedLayerRenderer->gameObject()->SetActive(true);
        }
        if (animatedLayerAnimator) animatedLayerAnimator->Play();
        // Set before the routine starts, so a confirm arriving during the peel delay is already
        // refused.
        peeling_ = true;
        engine::StartRoutine(*this, Peel(kPeelDelay));
    }
}

// Either target may be null and is then skipped. The canvas is not cleared between layers, so each
// burn adds to the earlier ones, while the paper holds the current layer alone.
void PaintManager::BurnIn(const engine::RenderTexture& painted, engine::RenderTexture* canvas, engine::RenderTexture* peel,
                          const engine::Material& mask, const engine::Material& inverted) {
    if (canvas) engine::Graphics::Blit(painted, *canvas, &mask);
    if (peel) engine::Graphics::Blit(painted, *peel, &inverted);
}

engine::Routine PaintManager::Peel(float delay) {
    engine::Material* peel = animatedLayerRenderer ? animatedLayerRenderer->material() : nullptr;
    if (peel) peel->SetInt("_ZTest", 6);  // drawn where depth is not equal: over the piece
    co_await engine::WaitForSeconds(delay);
    if (animatedLayerRenderer) {
        auto& t = animatedLayerRenderer->transform();
        engine::MoveTo(t, t.position() + kPeelMove, 0.4f).WithEase(engine::Ease::Linear);
    }
    // Matches the length of the move above; a shorter wait would hide the paper before it has
    // finished sliding.
    co_await engine::WaitForSeconds(0.4);
    if (peel) peel->SetInt("_ZTest", 2);
    Show(animatedLayerRenderer, false);
    if (layerParentTransform) {
        layerParentTransform->SetPosition(layerRendererPos);
        layerParentTransform->SetLocalScale(Vec3(0.33f));
    }
    if (animatedLayerAnimator) animatedLayerAnimator->Stop();
    // Cleared before the next stencil comes in, or ChangeLayer would refuse to confirm it.
    peeling_ = false;
    // With three layers, indices 0 and 1 bring in another stencil and index 2 finishes the stage.
    if (CurrentLayerIndex < TotalLayerCount() - 1)
        BringInLayer();
    else
        Finish();
}

void PaintManager::DeActivateAnimatedLayerRenderer() { Show(animatedLayerRenderer, false); }

// Common ending for the last peel and for FinishGameplayNow.
void PaintManager::Finish() {
    LevelAsset* asset = CurrentLevelInstance.levelAsset.get();
    // Without the signature stage the finished layer is shown here; otherwise the signing shows it.
    if (skipsSignatureStage && skipsSignatureStage() && asset && asset->LastLayer)
        asset->LastLayer->gameObject()->SetActive(true);
    StopParticles();
    Show(sprayCan, false);
    if (layerParentTransform) layerParentTransform->gameObject()->SetActive(false);
    // Both flags fall before OnGameplayFinished, so listeners see an idle stage, and a
    // FinishGameplayNow called from one of them does nothing.
    isGameplayActive_ = false;
    CanPaint = false;
    // Reported before the completion event, so it comes before whatever the next stage sends.
    StageAnalytics::LogLevelEvent("level_finish", levelManager, CurrentLevelInstance, "Painting", {{"result", "win"}});
    StageAnalytics::SdkLevelPainted(levelManager, CurrentLevelInstance);
    OnGameplayFinished.Invoke();
}

void PaintManager::FinishGameplayNow() {
    if (!isGameplayActive_) return;
    // Routines stop first: a Peel still waiting would otherwise resume later and finish the stage
    // again. This also cancels a pending delayed start or layer clearing.
    engine::StopAllRoutines(*this);
    peeling_ = false;
    // The paper's slide is a tween, which stopping the routines does not end, so it is killed by
    // its target.
    if (animatedLayerRenderer) engine::TweenManager::KillTarget(&animatedLayerRenderer->transform());
    if (animatedLayerAnimator) animatedLayerAnimator->Stop();
    Show(layerRenderer, false);
    Show(layerRendererShadow, false);
    Show(animatedLayerRenderer, false);
    Finish();
}
