#include "app/StageSceneParts.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/_AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/math/Camera.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Texture2D.h"
#include "platform/spline/SplineFollower.h"
#include "stages/CutManager.h"
#include "stages/FinishManager.h"
#include "stages/LayerPeelAnimation.h"
#include "stages/PaintManager.h"
#include "stages/PhysicalButton.h"
#include "stages/ScrapeManager.h"
#include "stages/ScrapeMeshHelper.h"
#include "stages/Scraper.h"
#include "stages/SignatureManager.h"

using engine::BoxMesh;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

namespace {

// A flat square in the XZ plane facing up, u along +x and v along +z.
std::shared_ptr<Mesh> FlatQuad(const std::string& name, Vec2 size) {
    auto mesh = ScrapeMeshHelper::CreateScrapeMesh(size, 1, 0.0f);
    mesh->SetName(name);
    return mesh;
}

// A square in the XY plane facing -z (a decal on a shape whose top looks along -z).
std::shared_ptr<Mesh> DecalQuad(const std::string& name, Vec2 size) {
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Material> Solid(const std::string& name, Color c, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(shader, name);
    m->SetColor(c);
    return m;
}

MeshRenderer* AddMesh(GameObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = o->AddComponent<MeshRenderer>(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

// An effect that only plays when a stage asks (nothing on wake).
ParticleSystem* Effect(Scene& scene, const std::string& name, engine::Transform* parent, Color color, float speed,
                       float size, float lifetime, float rate, float gravity = 0.0f) {
    auto* o = scene.CreateObject(name, parent);
    auto* p = o->AddComponent<ParticleSystem>();
    p->main().startColor = color;
    p->main().startSpeed = speed;
    p->main().startSize = size;
    p->main().startLifetime = lifetime;
    p->main().gravityModifier = gravity;
    p->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    p->main().playOnAwake = false;
    p->emission().rateOverTime = rate;
    return p;
}

// Paper grain: faint noise around white, made once per scene from the scene's seed.
std::shared_ptr<engine::Texture2D> PaperGrain() {
    auto grain = std::make_shared<engine::Texture2D>(64, 64, "PaperGrain");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float g = 0.9f + 0.1f * engine::Random::Value();
            grain->SetPixel(x, y, {g, g, g * 0.98f, 1.0f});
        }
    grain->SetWrapMode(engine::TextureWrapMode::Repeat);
    return grain;
}

GameObject* Asleep(Scene& scene, const std::string& name, engine::Transform* parent = nullptr) {
    auto* o = scene.CreateObject(name, parent);
    o->SetActive(false);
    return o;
}

}  // namespace

void StageSceneParts::Build(Scene& scene, const GameServices& services) {
    auto* scrape = scene.FindObjectOfType<ScrapeManager>(true);
    auto* cut = scene.FindObjectOfType<CutManager>(true);
    auto* paint = scene.FindObjectOfType<PaintManager>(true);
    auto* signature = scene.FindObjectOfType<SignatureManager>(true);
    auto* finish = scene.FindObjectOfType<FinishManager>(true);
    std::vector<GameObject*> wake;  // roots woken at the end, once everything is wired
    std::vector<GameObject*> hidden;  // start hidden: woken when a stage shows them

    // The game analytics facade.
    auto* analyticsObject = Asleep(scene, "AnalyticsManager");
    analyticsObject->AddComponent<PellamSDK::Analytics::AnalyticsManager>()->analyticsService = services.analytics;
    analyticsObject->AddComponent<_AnalyticsManager>();  // its operations are for the screens' buttons
    wake.push_back(analyticsObject);

    // What the tools glide over when they are off the piece: the table top at the blank's top height.
    auto* table = Asleep(scene, "GlideSurface");
    table->transform().SetPosition({0.0f, 0.1f, 0.0f});
    table->SetLayer(kGlideLayer);
    table->AddComponent<engine::PlaneCollider>(Vec2(8.0f, 8.0f));
    wake.push_back(table);

    // Scrape stage.
    if (scrape) {
        auto* layer = Asleep(scene, "ScrapeLayer");
        layer->transform().SetPosition({0.0f, 0.1015f, 0.0f});
        auto* bark = scene.CreateObject("Bark", &layer->transform());
        bark->SetLayer(kScrapeLayer);
        auto* barkRenderer = AddMesh(bark, FlatQuad("BarkQuad", {1, 1}), std::make_shared<Material>("Custom/ScrapeBark", "Bark"));
        barkRenderer->SetCastShadows(false);
        bark->AddComponent<engine::PlaneCollider>(Vec2(1.0f, 1.0f));
        bark->AddComponent<engine::PaintableTexture>(kScrapeMaskSize);
        auto* shavings = scene.CreateObject("Shavings", &layer->transform());
        shavings->transform().SetLocalPosition({0.0f, -0.0005f, 0.0f});
        auto* midRenderer = AddMesh(shavings, nullptr, Solid("Shavings", {0.85f, 0.7f, 0.5f, 1.0f}, "Unlit/Transparent"));
        midRenderer->SetCastShadows(false);
        auto* brush = scene.CreateObject("ScrapeBrush", &layer->transform());
        auto* painter = brush->AddComponent<engine::DecalPainter>();
        painter->SetRadius(0.06f);

        auto* tool = Asleep(scene, "Scraper");
        auto* scraper = tool->AddComponent<Scraper>();
        auto* head = scene.CreateObject("Head", &tool->transform());
        AddMesh(head, BoxMesh("ScraperHead", {0.09f, 0.02f, 0.09f}), Solid("ScraperHead", {0.7f, 0.72f, 0.75f, 1.0f}));
        auto* handle = scene.CreateObject("Handle", &tool->transform());
        handle->transform().SetLocalPosition({0.0f, 0.08f, 0.0f});
        AddMesh(handle, BoxMesh("ScraperHandle", {0.025f, 0.14f, 0.025f}), Solid("ScraperHandle", {0.2f, 0.2f, 0.22f, 1.0f}));
        scraper->scraperMesh = &head->transform();
        auto* chips = Effect(scene, "Chips", &tool->transform(), {0.55f, 0.4f, 0.25f, 1.0f}, 0.6f, 0.012f, 0.6f, 0.0f, 1.0f);

        scrape->decalPainter = painter;
        scrape->scrapedWoodParent = layer;
        scrape->scrapePaintRenderer = barkRenderer;
        scrape->scrapePaintMidRenderer = midRenderer;
        scrape->scraper = scraper;
        scrape->scrapeParticle = chips;
        scrape->_scrapeLayerMask = 1u << kScrapeLayer;
        scrape->_moveLayerMask = 1u << kGlideLayer;
        scrape->scraperOffset = {0.0f, 0.04f};
        wake.push_back(layer);
        hidden.push_back(tool);
    }

    // Cut stage.
    if (cut) {
        auto* laser = Asleep(scene, "Laser");
        laser->transform().SetPosition({0.6f, 0.6f, -0.6f});
        AddMesh(laser, BoxMesh("LaserHead", {0.05f, 0.12f, 0.05f}), Solid("LaserHead", {0.25f, 0.25f, 0.3f, 1.0f}));
        auto* beam = laser->AddComponent<engine::LineRenderer>();
        beam->SetWidth(0.004f);
        beam->SetColor({1.0f, 0.15f, 0.1f, 1.0f});
        beam->SetSharedMaterial(Solid("LaserBeam", {1.0f, 0.2f, 0.1f, 1.0f}, "Unlit/Color"));
        beam->SetEnabled(false);

        auto* point = Asleep(scene, "CuttingPoint");
        auto* follower = point->AddComponent<engine::SplineFollower>();
        follower->SetFollowSpeed(0.0f);
        auto* sphere = scene.CreateObject("Glow", &point->transform());
        AddMesh(sphere, BoxMesh("Glow", {0.02f, 0.02f, 0.02f}), Solid("Glow", {1.0f, 0.6f, 0.2f, 1.0f}, "Unlit/Color"));
        sphere->SetActive(false);
        cut->cuttingParticle = Effect(scene, "Cutting", &point->transform(), {1.0f, 0.5f, 0.1f, 1.0f}, 0.2f, 0.01f, 0.3f, 40.0f);
        cut->sparkParticle = Effect(scene, "Sparks", &point->transform(), {1.0f, 0.9f, 0.4f, 1.0f}, 0.8f, 0.006f, 0.4f, 60.0f, 1.0f);
        cut->smokeParticle = Effect(scene, "Smoke", &point->transform(), {0.4f, 0.4f, 0.4f, 0.5f}, 0.15f, 0.04f, 1.2f, 15.0f, -0.05f);

        auto* buttonObject = Asleep(scene, "CutButton");
        buttonObject->transform().SetLocalPosition({0.0f, 0.12f, -2.0f});
        buttonObject->AddComponent<engine::BoxCollider>(Vec3(0.0f), Vec3(0.22f, 0.1f, 0.22f));
        auto* button = buttonObject->AddComponent<PhysicalButton>();
        auto* normal = scene.CreateObject("Normal", &buttonObject->transform());
        AddMesh(normal, BoxMesh("ButtonUp", {0.2f, 0.06f, 0.2f}), Solid("ButtonUp", {0.85f, 0.15f, 0.15f, 1.0f}));
        auto* pressed = scene.CreateObject("Pressed", &buttonObject->transform());
        pressed->transform().SetLocalPosition({0.0f, -0.02f, 0.0f});
        AddMesh(pressed, BoxMesh("ButtonDown", {0.2f, 0.03f, 0.2f}), Solid("ButtonDown", {0.6f, 0.1f, 0.1f, 1.0f}));
        button->normalState = normal;
        button->pressedState = pressed;

        auto lineMaterial = Solid("BurntLine", {0.15f, 0.08f, 0.04f, 1.0f}, "Unlit/Color");
        cut->LineTemplate = [lineMaterial](Scene& s, engine::Transform* parent) -> GameObject* {
            auto* o = s.CreateObject("BurntLine", parent);
            auto* line = o->AddComponent<engine::LineRenderer>();
            line->SetUseWorldSpace(true);
            line->SetWidth(0.006f);
            line->SetColor({0.15f, 0.08f, 0.04f, 1.0f});
            line->SetSharedMaterial(lineMaterial);
            return o;
        };
        cut->printedLineMaterial = Solid("PrintedCuttingLine", {0.1f, 0.1f, 0.1f, 1.0f}, "Unlit/Color");
        cut->laser = laser;
        cut->particleSystems = point;
        cut->sphere = sphere;
        cut->physicalButton = button;
        cut->SPfollower = follower;
        cut->_laserLineRenderer = beam;
        hidden.insert(hidden.end(), {laser, point, buttonObject});
    }

    // Paint stage.
    if (paint) {
        auto* layers = Asleep(scene, "PaintLayers");
        layers->transform().SetLocalScale(Vec3(0.33f));
        auto* stencil = scene.CreateObject("Stencil", &layers->transform());
        stencil->SetLayer(kPaintLayer);
        auto* stencilRenderer = AddMesh(stencil, FlatQuad("StencilQuad", {1, 1}), std::make_shared<Material>("Custom/Stencil", "Stencil"));
        stencilRenderer->SetCastShadows(false);
        stencil->AddComponent<engine::PlaneCollider>(Vec2(1.0f, 1.0f));
        stencil->AddComponent<engine::PaintableTexture>(kStencilMaskSize);
        auto* shadow = scene.CreateObject("StencilShadow", &layers->transform());
        shadow->transform().SetLocalPosition({0.015f, -0.01f, -0.015f});
        auto* shadowRenderer = AddMesh(shadow, FlatQuad("StencilShadowQuad", {1, 1}),
                                       Solid("StencilShadow", {0.0f, 0.0f, 0.0f, 0.25f}, "Unlit/Transparent"));
        shadowRenderer->SetCastShadows(false);
        auto* peel = scene.CreateObject("PeelingStencil", &layers->transform());
        peel->transform().SetLocalPosition({0.0f, 0.001f, 0.0f});
        auto* peelRenderer = AddMesh(peel, FlatQuad("PeelingStencilQuad", {1, 1}), std::make_shared<Material>("Custom/Stencil", "PeelingStencil"));
        peelRenderer->SetCastShadows(false);
        auto* peelAnimation = peel->AddComponent<LayerPeelAnimation>();

        auto* brush = Asleep(scene, "SprayBrush");
        auto* painter = brush->AddComponent<engine::DecalPainter>();
        auto* jet = Asleep(scene, "SprayJet");
        auto* jetEffect = jet->AddComponent<ParticleSystem>();
        jetEffect->main().startSpeed = 1.2f;
        jetEffect->main().startSize = 0.01f;
        jetEffect->main().startLifetime = 0.35f;
        jetEffect->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
        jetEffect->emission().rateOverTime = 120.0f;
        jetEffect->shape().angle = 8.0f;
        auto* cloud = Effect(scene, "PaintCloud", nullptr, Color::White(), 0.05f, 0.05f, 0.5f, 30.0f);

        paint->decalPainter = painter;
        paint->sprayParticle = jetEffect;
        paint->cloudBurstParticle = cloud;
        paint->layerParentTransform = &layers->transform();
        paint->layerRenderer = stencilRenderer;
        paint->layerRendererShadow = shadowRenderer;
        paint->animatedLayerRenderer = peelRenderer;
        paint->animatedLayerAnimator = peelAnimation;
        paint->alphaMaskMat = std::make_shared<Material>(engine::Graphics::kAlphaMaskShader, "AlphaMask");
        paint->alphaMaskInvertedMat = std::make_shared<Material>(engine::Graphics::kAlphaMaskInvertedShader, "AlphaMaskInverted");
        paint->paperDetailTexture = PaperGrain();
        paint->sprayOffset = {0.0f, 0.04f};
        paint->sprayCanRotation = {0.0f, 0.0f, 0.0f};
        paint->_paintMask = 1u << kPaintLayer;
        paint->_moveMask = 1u << kGlideLayer;
        wake.insert(wake.end(), {layers, brush, jet});
        (void)cloud;
    }

    // Signature stage.
    if (signature) {
        // The scene may already hold the arm and its stamp head; they get their looks here.
        GameObject* arm = signature->signatureDrawer;
        if (!arm) {
            arm = Asleep(scene, "SignatureArm");
            arm->transform().SetPosition({1.5f, 0.1f, 0.0f});
        }
        auto* beamObject = scene.CreateObject("Arm", &arm->transform());
        beamObject->transform().SetLocalPosition({0.25f, 0.25f, 0.0f});
        AddMesh(beamObject, BoxMesh("SignatureArm", {0.5f, 0.04f, 0.06f}), Solid("SignatureArm", {0.3f, 0.3f, 0.35f, 1.0f}));
        GameObject* stampHead = signature->stamp;
        if (!stampHead) {
            stampHead = scene.CreateObject("Stamp", &arm->transform());
            stampHead->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
        }
        AddMesh(stampHead, BoxMesh("Stamp", {0.12f, 0.04f, 0.08f}), Solid("Stamp", {0.5f, 0.3f, 0.2f, 1.0f}));
        auto* ink = Effect(scene, "Ink", &stampHead->transform(), {0.1f, 0.1f, 0.1f, 1.0f}, 0.08f, 0.01f, 0.5f, 0.0f);
        arm->SetActive(false);

        auto decal = DecalQuad("SignatureDecal", {0.3f, 0.15f});
        signature->SignatureTemplate = [decal](Scene& s, engine::Transform* parent) -> GameObject* {
            auto* o = s.CreateObject("Signature", parent);
            o->AddComponent<MeshRenderer>(decal)->SetCastShadows(false);
            return o;
        };
        signature->signatureDrawer = arm;
        signature->stamp = stampHead;
        signature->signatureParticleSystem = ink;
        signature->signatureOffsetZ = -0.102f;  // just above the top face (-z is up on the shape)
        signature->signatureScale = 1.0f;
        hidden.push_back(arm);
    }

    // Finish stage: the platform and celebration sit under one root, so the
    // platform's home is a local position.
    if (finish) {
        auto* root = Asleep(scene, "FinishStage");
        root->transform().SetPosition({-0.962f, 1.254f, -0.176f});  // the platform lands at (0, 0.45, -0.4)
        auto* platform = scene.CreateObject("Platform", &root->transform());
        platform->transform().SetLocalPosition({0.962f, -0.804f, -0.224f});
        AddMesh(platform, BoxMesh("Platform", {0.55f, 0.04f, 0.55f}), Solid("Platform", {0.92f, 0.9f, 0.86f, 1.0f}));
        platform->SetActive(false);
        auto effect = [&](const char* name, Vec3 at, Color color, float speed, float gravity) {
            auto* p = Effect(scene, name, &root->transform(), color, speed, 0.02f, 1.5f, 0.0f, gravity);
            p->transform().SetLocalPosition(at);
            p->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // upwards
            p->main().loop = false;
            p->main().duration = 2.0f;
            p->emission().bursts.push_back({0.0f, 80});
            p->gameObject()->SetActive(false);
            return p;
        };
        finish->firework = effect("Firework", {0.6f, -0.5f, 0.6f}, {1.0f, 0.8f, 0.2f, 1.0f}, 1.5f, 0.5f);
        finish->firework2 = effect("Firework2", {1.3f, -0.5f, 0.6f}, {0.3f, 0.8f, 1.0f, 1.0f}, 1.5f, 0.5f);
        finish->firework3 = effect("Firework3", {0.96f, -0.5f, 1.0f}, {1.0f, 0.3f, 0.6f, 1.0f}, 1.5f, 0.5f);
        finish->confetti1 = effect("Confetti1", {0.7f, 0.2f, 0.4f}, {0.9f, 0.2f, 0.3f, 1.0f}, 0.8f, 0.3f);
        finish->confetti2 = effect("Confetti2", {1.2f, 0.2f, 0.4f}, {0.2f, 0.7f, 0.3f, 1.0f}, 0.8f, 0.3f);
        finish->confetti3 = effect("Confetti3", {0.96f, 0.2f, 0.2f}, {0.3f, 0.4f, 0.9f, 1.0f}, 0.8f, 0.3f);
        finish->platform = platform;

        auto backdrop = [&](const char* name, float y, Vec2 size, Color color) {
            auto* o = scene.CreateObject(name, nullptr);
            o->transform().SetPosition({0.0f, y, 0.0f});
            AddMesh(o, FlatQuad(name, size), Solid(name, color, "Unlit/Transparent"))->SetCastShadows(false);
            o->SetActive(false);
            return o;
        };
        finish->FinishBackgroundWhiteSprite = backdrop("FinishBackgroundWhite", -0.3f, {8.0f, 8.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
        // The sunbursts are upright discs laid flat by their rest rotation (90, 0, 0).
        for (auto [field, name, y] : {std::tuple{&finish->FinishBackgroundSunSprite, "FinishBackgroundSun", -0.29f},
                                      std::tuple{&finish->FinishBackgroundSunSprite2, "FinishBackgroundSun2", -0.28f}}) {
            auto* sun = scene.CreateObject(name, nullptr);
            sun->transform().SetPosition({0.0f, y, 0.0f});
            sun->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
            AddMesh(sun, DecalQuad(name, {3.0f, 3.0f}), Solid(name, {1.0f, 0.85f, 0.4f, 0.35f}, "Unlit/Transparent"))
                ->SetCastShadows(false);
            sun->SetActive(false);
            *field = sun;
        }
        wake.push_back(root);
    }

    for (auto* o : wake) o->SetActive(true);
    (void)hidden;  // they wake when a stage shows them
}
