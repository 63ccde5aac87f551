#include "app/GameScene.h"
#include "app/AdsSceneParts.h"
#include "app/GameWiring.h"
#include "app/OfferSceneParts.h"
#include "app/SoundDirector.h"
#include "app/StageSceneParts.h"
#include "app/UiSceneParts.h"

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
// Objects are made asleep, wired, then woken in a fixed order, as a loaded
// scene would be: every reference is in place before anything wakes.
engine::GameObject* Asleep(engine::Scene& scene, const char* name) {
    auto* o = scene.CreateObject(name);
    o->SetActive(false);
    return o;
}
}  // namespace

void BuildGameScene(engine::Scene& scene, const GameServices& services) {
    // The SDK object exists before the scene (it survives reloads).
    Kelm::Core::AutoInitialize::OnLoadBeforeScene();
    HapticHelper::SetService(services.haptics);
    const GameContent& content = services.content ? *services.content : GameContent::Shared();

    auto* cameraObject = Asleep(scene, "Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition({0.0f, 2.5f, -1.6f});
    cameraObject->transform().SetEulerAngles({57.4f, 0.0f, 0.0f});  // looking down at the board

    // The board lies flat: a blank's top face looks up, its picture's up runs away from the camera.
    auto* board = Asleep(scene, "BoardPoint");
    board->transform().SetPosition({0.0f, 0.0f, 0.0f});
    board->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});

    auto* previewObject = Asleep(scene, "PreviewCamera");
    auto* previewCamera = previewObject->AddComponent<engine::Camera>();
    previewCamera->SetDepth(-1.0f);
    // Clear around the piece, so the card it is shown on shows through.
    previewCamera->SetBackgroundColor(engine::Color(0.96f, 0.92f, 0.85f, 0.0f));

    auto* meterObject = services.withFpsCalculator ? Asleep(scene, "FpsCalculator") : nullptr;
    if (meterObject) meterObject->AddComponent<FpsCalculator>();

    auto* levelObject = Asleep(scene, "LevelManager");
    auto* levelManager = levelObject->AddComponent<LevelManager>();
    levelManager->boardPoint = &board->transform();
    levelManager->previewCamera = previewCamera;
    content.FillLevels(*levelManager);

    auto* scrape = Asleep(scene, "ScrapeManager")->AddComponent<ScrapeManager>();
    auto* cut = Asleep(scene, "CutManager")->AddComponent<CutManager>();
    auto* paint = Asleep(scene, "PaintManager")->AddComponent<PaintManager>();
    auto* signature = Asleep(scene, "SignatureManager")->AddComponent<SignatureManager>();
    // The stamping arm waits off the board; the stage slides it in over the signature point.
    auto* arm = scene.CreateObject("SignatureDrawer", &signature->transform());
    arm->transform().SetLocalPosition({0.6f, 0.3f, 0.0f});
    auto* stamp = scene.CreateObject("Stamp", &arm->transform());
    stamp->transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    arm->SetActive(false);
    signature->signatureDrawer = arm;
    signature->stamp = stamp;
    auto* finish = Asleep(scene, "FinishManager")->AddComponent<FinishManager>();
    auto* offers = Asleep(scene, "OfferManager")->AddComponent<OfferManager>();
    BuildStageSceneParts(scene, services);

    auto* gameObject = Asleep(scene, "GameManager");
    auto* game = gameObject->AddComponent<GameManager>();
    game->gameDataAsset = std::make_shared<GameData>();
    content.FillGameData(*game->gameDataAsset);
    game->gameData = game->gameDataAsset.get();
    game->levelManager = levelManager;
    game->scrapeManager = scrape;
    game->cutManager = cut;
    game->paintManager = paint;
    game->signatureManager = signature;
    game->finishManager = finish;
    game->offerManager = offers;

    auto* fetcherObject = Asleep(scene, "FirebaseController");
    auto* fetcher = fetcherObject->AddComponent<FirebaseController>();
    fetcher->remoteConfig = services.remoteConfig;
    fetcher->analytics = services.analytics;
    fetcher->currentConsent = services.currentConsent;
    WireGame(*game, *fetcher);

    for (auto* o : {cameraObject, board, previewObject, meterObject, levelObject, scrape->gameObject(),
                    cut->gameObject(), paint->gameObject(), signature->gameObject(), finish->gameObject(),
                    offers->gameObject(), gameObject, fetcherObject})
        if (o) o->SetActive(true);

    // The screens find the game's objects awake; the offer screen fills its panel in the canvas.
    BuildUiSceneParts(scene, services);
    BuildOfferSceneParts(scene, services);
    AddSoundDirector(scene, services.sound);
    BuildAdsSceneParts(scene);
}
