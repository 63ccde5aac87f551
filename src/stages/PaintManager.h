#pragma once
// The paint stage: the cut-out shape is painted one layer at a time. Each
// layer's paper stencil is laid over the piece, the player sprays the selected
// colour through it (using up that colour's dye), and on confirm the paint is
// burnt into the piece's own texture and the stencil peels away. After the
// last layer the stage reports completion.
#include <functional>
#include <memory>

#include "game/LevelInstance.h"
#include "game/StageController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/paint/BrushStroke.h"
#include "platform/routine/Routine.h"

namespace engine {
class DecalPainter;
class Material;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class Texture2D;
class Transform;
}  // namespace engine

class ColorPickButton;
class GameData;
class LevelManager;
class LayerPeelAnimation;
class SprayCan;

class PaintManager : public engine::Component, public StageController {
public:
    static constexpr float kPeelDelay = 2.0f;  // seconds the peeling copy rests before it is pulled off
    static constexpr int kAnimatedLayerSize = 512;  // pixels of the square peeling copy

    // What a confirmed layer burns in: the paint through the stencil's holes onto
    // the piece (`canvas`, through `mask`) and the rest onto the peeling paper
    // (`peel`, through `inverted`: the paper's colour and grain). Either target may be null.
    static void BurnIn(const engine::RenderTexture& painted, engine::RenderTexture* canvas, engine::RenderTexture* peel,
                       const engine::Material& mask, const engine::Material& inverted);

    // How the selected colour's button shows the dye left. The colour buttons
    // belong to the paint panel; they plug their SetFullness in here.
    static std::function<void(ColorPickButton* button, float fullness)> SetButtonFullness;

    engine::Event<int> OnSendLayerImage;      // a new layer begins (its index)
    engine::Event<> OnLayerInitialSpray;      // the first paint landed on the current layer
    engine::Event<> OnDyeConsuming;           // dye was used this frame
    engine::Event<int, int> OnDyeConsumed;    // (palette, colour): spraying an empty colour, once per touch
    engine::Event<int, int> OnDyeConsumedUI;  // (palette, colour): lifted while empty, once per release

    // Scene references (set by the scene builder before the object wakes; any may be null).
    engine::DecalPainter* decalPainter = nullptr;
    LevelManager* levelManager = nullptr;  // the level number the level events carry
    // Whether the signature stage is skipped: the finished layer then shows when painting ends.
    std::function<bool()> skipsSignatureStage;
    SprayCan* sprayCan = nullptr;                      // the can in use (rebuilt with the selection)
    engine::ParticleSystem* sprayParticle = nullptr;   // jet at the nozzle
    engine::ParticleSystem* cloudBurstParticle = nullptr;  // paint cloud at the hit
    engine::Transform* layerParentTransform = nullptr;
    engine::MeshRenderer* layerRenderer = nullptr;     // the stencil; carries the paintable
    engine::MeshRenderer* layerRendererShadow = nullptr;
    engine::MeshRenderer* animatedLayerRenderer = nullptr;  // the peeling copy
    LayerPeelAnimation* animatedLayerAnimator = nullptr;
    std::shared_ptr<engine::Material> alphaMaskMat;          // Graphics::kAlphaMaskShader
    std::shared_ptr<engine::Material> alphaMaskInvertedMat;  // Graphics::kAlphaMaskInvertedShader
    std::shared_ptr<engine::Texture2D> paperDetailTexture;   // paper grain ("_DetailMap")
    float hepticInterval = 0.1f;
    engine::Vec2 sprayOffset{0.0f, 0.0f};              // touch-to-can offset, in screen heights
    engine::Vec3 sprayCanRotation{0.0f, 0.0f, 0.0f};   // degrees, given to a newly built can
    engine::Vec3 layerRendererPos{0.0f};               // where stencils wait (top-left of the view)
    unsigned _paintMask = 0;                           // what a spray ray may paint (the stencil)
    unsigned _moveMask = 0;                            // what the can glides over
    engine::Color paperColor{1, 1, 1, 1};

    // State.
    bool CanPaint = false;  // set by the paint panel when the stencil has arrived
    LevelInstance CurrentLevelInstance;
    int CurrentLayerIndex = -1;
    bool check = false, checkUI = true;  // one-shot flags of the two dye-consumed events

    bool IsGameplayActive() const override { return isGameplayActive_; }
    int TotalLayerCount() const;
    int SelectedPaletteIndex() const { return _selectedPaletteIndex; }
    int SelectedColorIndex() const { return _selectedColorIndex; }
    bool IsLayerInitialSprayDone() const { return _isLayerInitialSprayDone; }
    bool IsPeeling() const { return peeling_; }
    engine::RenderTexture* CanvasTexture() const { return _canvasRenderTexture.get(); }
    engine::RenderTexture* AnimatedLayerTexture() const { return _animatedLayerRenderTexture.get(); }
    engine::Vec3 SprayCanLocation() const { return _sprayCanLocation; }
    // The finger's line of paint; it ends whenever the finger lands, lifts,
    // leaves the stencil, runs dry, or the layer or colour changes.
    const engine::BrushStroke& Stroke() const { return stroke_; }

    // Start-up: builds the selected can, sets the stamp from the tuning values
    // and follows the can and brush selections.
    void Initialize(GameData* gameData) override;
    void StartGameplay(const LevelInstance& levelInstance);
    void StartStage(const StageStart& start) override { StartGameplay(start.level); }
    // Painting may begin; only the first call after a start counts.
    void ExecuteDelayedGameplayStart();
    void ChangeColor(ColorPickButton* colorPickButton, int paletteIndex, int colorIndex);
    // The player confirmed the current layer.
    void ChangeLayer();
    void StopParticles();
    void DeActivateAnimatedLayerRenderer();
    void AllowPaintingAndChanginglayer() {}
    void ChangeSprayCan();
    // Ends the running stage at once, the way its last step does (debug skip
    // and tests). Does nothing when idle.
    void FinishGameplayNow();

    GameData* gameData = nullptr;
    LevelInstance& currentLevelInstance = CurrentLevelInstance;  // the level of the last start
    int startCount = 0;                                          // how many times the stage was started

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine DelayedStart();
    engine::Routine ClearLayerAtEndOfFrame(engine::Texture2D* picture);
    engine::Routine Peel(float delay);
    void BringInLayer();
    void SetLayer(int index);
    void Finish();
    float SelectedFullness() const;
    void SetSelectedFullness(float f);
    void MoveCanToward(const engine::Vec3& point, float dt);
    void PlayParticlesAt(const engine::Vec3& point);
    void ApplyBrush();
    void Unsubscribe();

    bool isGameplayActive_ = false;
    bool delayedStarted_ = false;
    bool peeling_ = false;
    bool _isLayerInitialSprayDone = false;
    int _selectedPaletteIndex = 0;
    int _selectedColorIndex = 0;
    ColorPickButton* _selectedColorPickButton = nullptr;
    engine::Vec3 _sprayCanLocation{0.0f};
    engine::Vec3 offScreenLocation_{0.0f};
    engine::Vec3 animatedLayerLocalPos_{0.0f};
    std::shared_ptr<engine::RenderTexture> _canvasRenderTexture;
    std::shared_ptr<engine::RenderTexture> _animatedLayerRenderTexture;
    std::unique_ptr<engine::Texture2D> _clearTexture;
    std::unique_ptr<engine::Material> alphaMask_;          // private copies
    std::unique_ptr<engine::Material> alphaMaskInverted_;
    double _lastHepticTime = -1000.0;
    engine::EventHandle sprayCanHandle_, brushHandle_;
    engine::BrushStroke stroke_;
    int strokeFinger_ = -1;
};
