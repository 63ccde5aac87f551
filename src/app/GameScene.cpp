#include "app/GameScene.h"
#include "app/AdsSceneParts.h"
#include "app/GameWiring.h"
#include "app/OfferSceneParts.h"
#include "app/SoundDirector.h"
#include "app/StageSceneParts.h"
#include "app/UiSceneParts.h"
#include "app/UiWidgets.h"

#include <memory>

#include "economy/OfferManager.h"
#include "game/FirebaseController.h"
#include "game/FpsCalculator.h"
#include "game/GameContent.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/HapticHelper.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "sdk/startup/AutoInitialize.h"
#include "sdk/startup/Kelm.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/PaintManager.h"
#include "stages/ScrapeManager.h"
#include "stages/SignatureManager.h"

namespace {

// Where the scene's cameras, board and signature arm sit (metres, degrees).
struct SceneLayout {
    static constexpr engine::Vec3 camera{0.0f, 2.5f, -1.6f};
    static constexpr engine::Vec3 cameraAngles{57.4f, 0.0f, 0.0f};  // looking down at the board
    static constexpr float cameraFitAspect = 9.0f / 16.0f;  // the shape the board is framed for
    static constexpr engine::Vec3 board{0.0f, 0.0f, 0.0f};
    static constexpr engine::Vec3 boardAngles{90.0f, 0.0f, 0.0f};
    static constexpr float previewDepth = -1.0f;
    // Clear around the piece, so the card it is shown on shows through.
    static constexpr engine::Color previewBackground{0.96f, 0.92f, 0.85f, 0.0f};
    static constexpr engine::Vec3 signatureArm{0.6f, 0.3f, 0.0f};  // off the board, local to the signature point
    static constexpr engine::Vec3 stamp{0.0f, 0.05f, 0.0f};
};
using L = SceneLayout;

// Objects are made asleep, wired, then woken in a fixed order, as a loaded
// scene would be: every reference is in place before anything wakes.
engine::GameObject* Asleep(engine::Scene& scene, const char* name) {
    auto* o = scene.CreateObject(name);
    o->SetActive(false);
    return o;
}

// What the game scene's objects are, in the order they wake.
struct SceneRoots {
    engine::GameObject* camera = nullptr;
    engine::GameObject* board = nullptr;
    engine::GameObject* preview = nullptr;
    engine::GameObject* meter = nullptr;  // null without the frame-rate meter
    LevelManager* levels = nullptr;
    ScrapeManager* scrape = nullptr;
    CutManager* cut = nullptr;
    PaintManager* paint = nullptr;
    SignatureManager* signature = nullptr;
    FinishManager* finish = nullptr;
    OfferManager* offers = nullptr;
    GameManager* game = nullptr;
    FirebaseController* fetcher = nullptr;
};

// The main camera over the board, the board the blanks lie on and the camera of the piece's pictures.
void BuildCameras(engine::Scene& scene, SceneRoots& roots) {
    roots.camera = Asleep(scene, "Main Camera");
    roots.camera->SetTag("MainCamera");
    // Framed for a 9:16 phone; a slimmer one sees the same width (the piece is never cropped at
    // the sides) and more above and below, a wider tablet the same height and more at the sides.
    auto* mainCamera = roots.camera->AddComponent<engine::Camera>();
    mainCamera->SetFitWidthBelowAspect(L::cameraFitAspect);
    uiwidgets::PutWallBehind(mainCamera);
    roots.camera->transform().SetPosition(L::camera);
    roots.camera->transform().SetEulerAngles(L::cameraAngles);

    // The board lies flat: a blank's top face looks up, its picture's up runs away from the camera.
    roots.board = Asleep(scene, "BoardPoint");
    roots.board->transform().SetPosition(L::board);
    roots.board->transform().SetEulerAngles(L::boardAngles);

    roots.preview = Asleep(scene, "PreviewCamera");
    auto* previewCamera = roots.preview->AddComponent<engine::Camera>();
    previewCamera->SetDepth(L::previewDepth);
    previewCamera->SetBackgroundColor(L::previewBackground);
}

// The level manager with the authored levels, and the five stage controllers and the offer generator.
void BuildControllers(engine::Scene& scene, const GameContent& content, SceneRoots& roots) {
    auto* levelObject = Asleep(scene, "LevelManager");
    roots.levels = levelObject->AddComponent<LevelManager>();
    roots.levels->boardPoint = &roots.board->transform();
    roots.levels->previewCamera = roots.preview->GetComponent<engine::Camera>();
    content.FillLevels(*roots.levels);

    roots.scrape = Asleep(scene, "ScrapeManager")->AddComponent<ScrapeManager>();
    roots.cut = Asleep(scene, "CutManager")->AddComponent<CutManager>();
    roots.paint = Asleep(scene, "PaintManager")->AddComponent<PaintManager>();
    roots.signature = Asleep(scene, "SignatureManager")->AddComponent<SignatureManager>();
    // The stamping arm waits off the board; the stage slides it in over the signature point.
    auto* arm = scene.CreateObject("SignatureDrawer", &roots.signature->transform());
    arm->transform().SetLocalPosition(L::signatureArm);
    auto* stamp = scene.CreateObject("Stamp", &arm->transform());
    stamp->transform().SetLocalPosition(L::stamp);
    arm->SetActive(false);
    roots.signature->signatureDrawer = arm;
    roots.signature->stamp = stamp;
    roots.finish = Asleep(scene, "FinishManager")->AddComponent<FinishManager>();
    roots.offers = Asleep(scene, "OfferManager")->AddComponent<OfferManager>();
}

// The game manager with its player data and the controllers it drives.
void BuildGameManager(engine::Scene& scene, const GameContent& content, SceneRoots& roots) {
    auto* game = Asleep(scene, "GameManager")->AddComponent<GameManager>();
    game->gameDataAsset = std::make_shared<GameData>();
    content.FillGameData(*game->gameDataAsset);
    game->gameData = game->gameDataAsset.get();
    game->levelManager = roots.levels;
    game->scrapeManager = roots.scrape;
    game->cutManager = roots.cut;
    game->paintManager = roots.paint;
    game->signatureManager = roots.signature;
    game->finishManager = roots.finish;
    game->offerManager = roots.offers;
    roots.offers->finishManager = roots.finish;
    // The stages' level events carry the level number; painting shows the finished layer itself
    // when the signature stage is skipped.
    roots.scrape->levelManager = roots.levels;
    roots.cut->levelManager = roots.levels;
    roots.paint->levelManager = roots.levels;
    roots.paint->skipsSignatureStage = [game] { return game->skipSignatureStage; };
    roots.game = game;
}

// The tuning-key fetcher.
void BuildFetcher(engine::Scene& scene, const GameServices& services, SceneRoots& roots) {
    roots.fetcher = Asleep(scene, "FirebaseController")->AddComponent<FirebaseController>();
    roots.fetcher->remoteConfig = services.remoteConfig;
    roots.fetcher->waitClock = services.remoteWaitClock;
    roots.fetcher->analytics = services.analytics;
    roots.fetcher->currentConsent = services.currentConsent;
}

void Wake(const SceneRoots& r) {
    for (auto* o : {r.camera, r.board, r.preview, r.meter, r.levels->gameObject(), r.scrape->gameObject(),
                    r.cut->gameObject(), r.paint->gameObject(), r.signature->gameObject(), r.finish->gameObject(),
                    r.offers->gameObject(), r.game->gameObject(), r.fetcher->gameObject()})
        if (o) o->SetActive(true);
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameServices& services) {
    // The SDK object exists before the scene (it survives reloads).
    Kelm::Core::AutoInitialize::OnLoadBeforeScene();
    HapticHelper::SetService(services.haptics);
    const GameContent& content = services.content ? *services.content : GameContent::Shared();

    SceneRoots roots;
    BuildCameras(scene, roots);
    roots.meter = services.withFpsCalculator ? Asleep(scene, "FpsCalculator") : nullptr;
    if (roots.meter) roots.meter->AddComponent<FpsCalculator>();
    BuildControllers(scene, content, roots);
    BuildStageSceneParts(scene, services);
    BuildGameManager(scene, content, roots);
    BuildFetcher(scene, services, roots);
    WireGame(*roots.game, *roots.fetcher);
    Wake(roots);

    // The screens find the game's objects awake; the offer screen fills its panel in the canvas.
    BuildUiSceneParts(scene);
    BuildOfferSceneParts(scene);
    AddSoundDirector(scene, services.sound);
    BuildAdsSceneParts(scene);
}
