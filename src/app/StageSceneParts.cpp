#include "app/StageSceneParts.h"

#include <cstddef>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <iterator>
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
#include "platform/render/ShadowPlane.h"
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

// How an effect looks when a stage plays it.
struct EffectLook {
    Color color;
    // The looks below are filled in by position, and these are all floats, so reordering them
    // would compile and silently swap values. The chips entry, for example, reads speed 0.6, size
    // 0.012, lifetime 0.6, rate 0, gravity 1.
    float speed, size, lifetime, rate, gravity;
};

// A box-shaped part of a tool: its size and colour.
struct PartLook {
    Vec3 size;
    Color color;
};

// Where the stages' objects sit and how they look (metres, world or local to their parent).
struct StageLayout {
    static constexpr Vec2 unitSquare{1.0f, 1.0f};
    // What the tools glide over off the piece: the table top at the blank's top height.
    static constexpr Vec3 glideSurface{0.0f, 0.1f, 0.0f};
    static constexpr Vec2 glideSize{8.0f, 8.0f};
    // Where shadows fall: the table under the blank (a blank is 0.2 thick, its
    // top at the glide height) and, for the tools, the glide height itself.
    static constexpr Vec3 shadowGround{0.0f, -0.1f, 0.0f};
    static constexpr float groundShadowDarkness = 0.4f, toolShadowDarkness = 0.3f;

    // Scrape stage.
    static constexpr Vec3 scrapeLayer{0.0f, 0.1015f, 0.0f};
    // Local to the scrape layer: 0.1015 - 0.0005 puts the shavings at 0.101, under the bark yet
    // still 0.001 above the glide surface at 0.1.
    static constexpr Vec3 shavings{0.0f, -0.0005f, 0.0f};
    static constexpr Color shavingsColor{0.85f, 0.7f, 0.5f, 1.0f};
    static constexpr float scrapeBrushRadius = 0.06f;
    static constexpr PartLook scraperHead{{0.09f, 0.02f, 0.09f}, {0.7f, 0.72f, 0.75f, 1.0f}};
    static constexpr Vec3 scraperHandleAt{0.0f, 0.08f, 0.0f};
    static constexpr PartLook scraperHandle{{0.025f, 0.14f, 0.025f}, {0.2f, 0.2f, 0.22f, 1.0f}};
    static constexpr EffectLook chips{{0.55f, 0.4f, 0.25f, 1.0f}, 0.6f, 0.012f, 0.6f, 0.0f, 1.0f};
    static constexpr Vec2 scraperOffset{0.0f, 0.04f};

    // Cut stage.
    static constexpr Vec3 laser{0.6f, 0.6f, -0.6f};
    static constexpr PartLook laserHead{{0.05f, 0.12f, 0.05f}, {0.25f, 0.25f, 0.3f, 1.0f}};
    static constexpr float beamWidth = 0.004f;
    static constexpr Color beamColor{1.0f, 0.15f, 0.1f, 1.0f};
    static constexpr Color beamMaterial{1.0f, 0.2f, 0.1f, 1.0f};
    static constexpr PartLook glow{{0.02f, 0.02f, 0.02f}, {1.0f, 0.6f, 0.2f, 1.0f}};
    static constexpr EffectLook cutting{{1.0f, 0.5f, 0.1f, 1.0f}, 0.2f, 0.01f, 0.3f, 40.0f, 0.0f};
    static constexpr EffectLook sparks{{1.0f, 0.9f, 0.4f, 1.0f}, 0.8f, 0.006f, 0.4f, 60.0f, 1.0f};
    static constexpr EffectLook smoke{{0.4f, 0.4f, 0.4f, 0.5f}, 0.15f, 0.04f, 1.2f, 15.0f, -0.05f};
    static constexpr Vec3 cutButton{0.0f, 0.12f, -2.0f};
    static constexpr Vec3 cutButtonCollider{0.26f, 0.1f, 0.26f};
    // The hold-to-cut button: a round red cap in a dark bevelled collar. Held,
    // the cap sinks into the collar and glows, with a halo on the table round it.
    static constexpr int buttonSegments = 48;
    static constexpr Vec2 buttonCollar[] = {{0.13f, -0.045f}, {0.13f, -0.01f}, {0.118f, 0.002f},
                                            {0.104f, 0.002f}, {0.1f, -0.006f}, {0.0f, -0.006f}};
    static constexpr Vec2 buttonCap[] = {{0.094f, -0.01f}, {0.094f, 0.028f}, {0.088f, 0.038f}, {0.076f, 0.043f},
                                         {0.05f, 0.046f},  {0.025f, 0.047f}, {0.0f, 0.047f}};
    static constexpr float buttonSink = 0.026f;  // how far the held cap goes down
    static constexpr Color collarColor{0.2f, 0.2f, 0.23f, 1.0f};
    static constexpr Color collarEdge{0.55f, 0.56f, 0.6f, 1.0f};  // the bevel catches the light
    static constexpr Color capColor{0.92f, 0.18f, 0.15f, 1.0f};
    static constexpr Color capShine{1.0f, 0.62f, 0.55f, 1.0f};
    static constexpr Color heldCapColor{1.0f, 0.3f, 0.16f, 1.0f};
    static constexpr Color heldCapCore{1.0f, 0.86f, 0.55f, 1.0f};
    static constexpr float haloInner = 0.125f, haloOuter = 0.3f, haloY = -0.04f;
    static constexpr Color haloColor{1.0f, 0.45f, 0.15f, 0.75f};
    static constexpr float burntLineWidth = 0.006f;
    static constexpr Color burntLine{0.15f, 0.08f, 0.04f, 1.0f};
    static constexpr Color printedLine{0.1f, 0.1f, 0.1f, 1.0f};

    // Paint stage.
    static constexpr float paintLayersScale = 0.33f;
    // This offset and the peeling copy's are local to the paint layers, which are built at scale
    // 0.33, so 0.015 comes to about 0.005 in the world.
    static constexpr Vec3 stencilShadow{0.015f, -0.01f, -0.015f};
    static constexpr Color stencilShadowColor{0.0f, 0.0f, 0.0f, 0.25f};
    static constexpr Vec3 peelingStencil{0.0f, 0.001f, 0.0f};
    static constexpr float jetSpeed = 1.2f, jetSize = 0.01f, jetLifetime = 0.35f, jetRate = 120.0f, jetAngle = 8.0f;
    static constexpr EffectLook paintCloud{{1.0f, 1.0f, 1.0f, 1.0f}, 0.05f, 0.05f, 0.5f, 30.0f, 0.0f};
    static constexpr Vec2 sprayOffset{0.0f, 0.04f};
    static constexpr Vec3 sprayCanRotation{0.0f, 0.0f, 0.0f};
    static constexpr int paperGrainSize = 64;
    static constexpr float paperGrainBase = 0.9f, paperGrainNoise = 0.1f, paperGrainBlue = 0.98f;

    // Signature stage: a bench stamping machine. An orange beam reaches in from a motor
    // housing; a steel rod slides through a sleeve at its tip and carries the stamp: a
    // wooden block with a brass trim on an inked rubber pad the size of the signature.
    // The head's origin is the pad's face, so at the press (local height 0.005) the pad
    // sits on the piece. Arm-local unless said.
    static constexpr Vec3 signatureArm{1.5f, 0.1f, 0.0f};
    static constexpr Vec3 stampAt{0.0f, 0.2f, 0.0f};  // raised, as the stage leaves it
    struct MachinePart {
        const char* name;
        Vec3 at;
        PartLook look;
        bool lit;  // false: glows (the lamp)
    };
    static constexpr Color machineOrange{0.9f, 0.45f, 0.15f, 1.0f};
    static constexpr Color machineDark{0.62f, 0.28f, 0.1f, 1.0f};
    static constexpr MachinePart machine[] = {
        {"Beam", {0.22f, 0.46f, 0.0f}, {{0.36f, 0.05f, 0.07f}, machineOrange}, true},
        {"BeamRib", {0.22f, 0.43f, 0.0f}, {{0.32f, 0.012f, 0.04f}, machineDark}, true},
        {"Housing", {0.46f, 0.43f, 0.0f}, {{0.15f, 0.22f, 0.15f}, machineOrange}, true},
        {"HousingBand", {0.46f, 0.34f, 0.0f}, {{0.156f, 0.03f, 0.156f}, machineDark}, true},
        {"Lamp", {0.46f, 0.48f, -0.077f}, {{0.04f, 0.04f, 0.006f}, {0.35f, 1.0f, 0.45f, 1.0f}}, false},
    };
    static constexpr MachinePart stampHead[] = {
        {"Pad", {0.0f, 0.007f, 0.0f}, {{0.32f, 0.014f, 0.17f}, {0.14f, 0.13f, 0.3f, 1.0f}}, true},  // inked rubber
        {"Block", {0.0f, 0.039f, 0.0f}, {{0.3f, 0.05f, 0.15f}, {0.62f, 0.42f, 0.25f, 1.0f}}, true},
        {"Trim", {0.0f, 0.068f, 0.0f}, {{0.31f, 0.008f, 0.16f}, {0.82f, 0.66f, 0.3f, 1.0f}}, true},
    };
    // Lathe profiles, (radius, height): the sleeve on the beam's tip, the rod with its knob.
    static constexpr Vec2 sleeve[] = {{0.036f, 0.41f}, {0.036f, 0.5f}, {0.03f, 0.51f}, {0.0f, 0.51f}};
    // The knob comes to rest on the sleeve at the press.
    static constexpr Vec2 rod[] = {{0.014f, 0.072f}, {0.014f, 0.505f}, {0.03f, 0.505f}, {0.034f, 0.52f},
                                   {0.028f, 0.535f}, {0.0f, 0.539f}};
    static constexpr int machineSegments = 20;
    static constexpr Color sleeveColor{0.3f, 0.3f, 0.34f, 1.0f};
    static constexpr Color rodColor{0.78f, 0.8f, 0.84f, 1.0f};
    static constexpr Color knobColor{0.85f, 0.2f, 0.15f, 1.0f};
    static constexpr EffectLook ink{{0.1f, 0.1f, 0.1f, 1.0f}, 0.08f, 0.01f, 0.5f, 0.0f, 0.0f};
    static constexpr Vec2 signatureDecal{0.3f, 0.15f};
    static constexpr float signatureOffsetZ = -0.102f;  // just above the top face (-z is up on the shape)
    static constexpr float signatureScale = 1.0f;
    static constexpr float inkSizeUnit = 0.004f;  // ink drops of 1.2 and 2.4 cm

    // Finish stage: the platform lands at (0, 0.45, -0.4).
    static constexpr Vec3 finishRoot{-0.962f, 1.254f, -0.176f};
    static constexpr Vec3 platformAt{0.962f, -0.804f, -0.224f};
    // The platform: a round cream pedestal with a rounded lip and a gold band round it,
    // turned on a lathe as (radius, height) from the outer bottom edge up to the middle.
    static constexpr Vec2 platformProfile[] = {{0.3f, -0.06f}, {0.3f, -0.035f}, {0.29f, -0.03f}, {0.29f, 0.0f},
                                               {0.3f, 0.008f}, {0.3f, 0.014f},  {0.292f, 0.02f}, {0.0f, 0.02f}};
    static constexpr int platformSegments = 48;
    static constexpr Color platformTop{0.97f, 0.94f, 0.88f, 1.0f};
    static constexpr Color platformSide{0.9f, 0.85f, 0.77f, 1.0f};
    static constexpr Color platformBand{0.86f, 0.68f, 0.3f, 1.0f};
    // The celebration round the piece (which stands at (0, 0.8, -0.4)): fireworks burst into
    // shells beside and above it, confetti shoots up from its sides. Local to the finish root.
    static constexpr float celebrationSize = 0.018f, celebrationLifetime = 1.4f, celebrationDuration = 2.0f;
    static constexpr int celebrationBurst = 80;
    static constexpr Vec3 upwards{-90.0f, 0.0f, 0.0f};
    static constexpr float fireworkSpeed = 0.45f, fireworkGravity = 0.12f, fireworkSpread = 180.0f;
    static constexpr float confettiSpeed = 0.9f, confettiGravity = 0.35f, confettiSpread = 35.0f;
    struct Celebration {
        const char* name;
        Vec3 at;
        Color color;
        bool firework;  // else confetti
    };
    static constexpr Celebration celebrations[] = {
        {"Firework", {0.512f, -0.254f, -0.124f}, {1.0f, 0.8f, 0.2f, 1.0f}, true},    // left of the piece
        {"Firework2", {1.462f, -0.054f, 0.176f}, {0.3f, 0.8f, 1.0f, 1.0f}, true},    // above right
        {"Firework3", {0.462f, -0.054f, 0.176f}, {1.0f, 0.3f, 0.6f, 1.0f}, true},    // above left
        {"Confetti1", {1.412f, -0.454f, -0.124f}, {0.9f, 0.2f, 0.3f, 1.0f}, false},  // right of the piece
        {"Confetti2", {0.612f, -0.454f, -0.124f}, {0.2f, 0.7f, 0.3f, 1.0f}, false},
        {"Confetti3", {0.962f, -0.354f, 0.076f}, {0.3f, 0.4f, 0.9f, 1.0f}, false},
    };
    static constexpr float whiteBackdropY = -0.3f;
    // Past the view's edges on every screen shape (a slim phone sees further up the table).
    static constexpr Vec2 whiteBackdropSize{20.0f, 20.0f};
    // The backdrops are stacked 0.01 apart, white at -0.3, then the first sun, then the second, so
    // that these flat transparent layers never share a plane.
    static constexpr float sunY = -0.29f, sun2Y = -0.28f;
    static constexpr Vec2 sunSize{3.0f, 3.0f};
    static constexpr Color sunColor{1.0f, 0.85f, 0.4f, 0.35f};
    static constexpr Vec3 sunRest{90.0f, 0.0f, 0.0f};
};
using L = StageLayout;

// A flat square in the XZ plane facing up, u along +x and v along +z.
std::shared_ptr<Mesh> FlatQuad(const std::string& name, Vec2 size) {
    auto mesh = ScrapeMeshHelper::CreateScrapeMesh(size, 1, 0.0f);
    mesh->SetName(name);
    return mesh;
}

// A square in the XY plane facing -z (a decal on a shape whose top looks along -z).
std::shared_ptr<Mesh> DecalQuad(const std::string& name, Vec2 size) {
    // The quad is centred on its origin: a size of 0.3 by 0.15 gives corners at x = ±0.15 and y =
    // ±0.075.
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Both triangles are wound so that their face normal points along -z, like the normals set
    // above; a change to the corner order has to keep the two in agreement.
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
    // The mesh may be null, as it is for the shavings, which get only a renderer and a material
    // here.
    auto* r = o->AddComponent<MeshRenderer>(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

// A box part named `name` (mesh and material too), in the standard shader unless told.
MeshRenderer* AddPart(GameObject* o, const std::string& name, const PartLook& look, const char* shader = "Standard") {
    return AddMesh(o, BoxMesh(name, look.size), Solid(name, look.color, shader));
}

// A flat square that takes no shadow.
MeshRenderer* AddFlat(GameObject* o, const std::string& name, std::shared_ptr<Material> material) {
    auto* r = AddMesh(o, FlatQuad(name, L::unitSquare), std::move(material));
    r->SetCastShadows(false);
    return r;
}

// An effect that only plays when a stage asks (nothing on wake).
ParticleSystem* Effect(Scene& scene, const std::string& name, engine::Transform* parent, const EffectLook& look) {
    auto* o = scene.CreateObject(name, parent);
    auto* p = o->AddComponent<ParticleSystem>();
    p->main().startColor = look.color;
    p->main().startSpeed = look.speed;
    p->main().startSize = look.size;
    p->main().startLifetime = look.lifetime;
    p->main().gravityModifier = look.gravity;
    // Particles already released stay where they are in the world instead of being dragged along
    // when the tool carrying the effect moves.
    p->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    p->main().playOnAwake = false;
    // A rate of 0 gives no steady stream, so chips, ink and the celebrations emit only through
    // bursts or explicit requests.
    p->emission().rateOverTime = look.rate;
    return p;
}

}  // namespace

std::shared_ptr<engine::Texture2D> StageSceneParts::PaperGrain() {
    constexpr int n = L::paperGrainSize;
    auto grain = std::make_shared<engine::Texture2D>(n, n, "PaperGrain");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float g = L::paperGrainBase + L::paperGrainNoise * engine::Random::Value();
            grain->SetPixel(x, y, {g, g, g * L::paperGrainBlue, 1.0f});
        }
    grain->SetWrapMode(engine::TextureWrapMode::Repeat);
    return grain;
}

namespace {

GameObject* Asleep(Scene& scene, const std::string& name, engine::Transform* parent = nullptr) {
    auto* o = scene.CreateObject(name, parent);
    // Switched off before the caller adds components, so their fields can be filled in before
    // anything on the object wakes.
    o->SetActive(false);
    return o;
}

// The roots woken at the end, once everything is wired. Parts that start
// hidden are not in it: they wake when a stage shows them.
using WakeList = std::vector<GameObject*>;

// The game analytics facade.
void BuildAnalytics(Scene& scene, const GameServices& services, WakeList& wake) {
    auto* analyticsObject = Asleep(scene, "AnalyticsManager");
    // The service is assigned while the object is still asleep, so it is in place when the
    // component wakes.
    analyticsObject->AddComponent<PellamSDK::Analytics::AnalyticsManager>()->analyticsService = services.analytics;
    analyticsObject->AddComponent<_AnalyticsManager>();  // its operations are for the screens' buttons
    wake.push_back(analyticsObject);
}

// What the tools glide over when they are off the piece: the table top at the blank's top height.
void BuildGlideSurface(Scene& scene, WakeList& wake) {
    auto* table = Asleep(scene, "GlideSurface");
    table->transform().SetPosition(L::glideSurface);
    table->SetLayer(StageSceneParts::kGlideLayer);
    table->AddComponent<engine::PlaneCollider>(L::glideSize);
    wake.push_back(table);
    // The shadows: the blank's on the table round it, a tool's on the piece (or the table) under it.
    auto* ground = Asleep(scene, "ShadowGround");
    ground->transform().SetPosition(L::shadowGround);
    ground->AddComponent<engine::ShadowPlane>()->SetDarkness(L::groundShadowDarkness);
    wake.push_back(ground);
    auto* top = Asleep(scene, "ShadowTop");
    top->transform().SetPosition(L::glideSurface);
    top->AddComponent<engine::ShadowPlane>()->SetDarkness(L::toolShadowDarkness);
    wake.push_back(top);
}

// The bark layer with its mask and brush, and the scraper (hidden until the stage).
void BuildScrapeStage(Scene& scene, ScrapeManager* scrape, WakeList& wake) {
    auto* layer = Asleep(scene, "ScrapeLayer");
    layer->transform().SetPosition(L::scrapeLayer);
    auto* bark = scene.CreateObject("Bark", &layer->transform());
    // Only the bark gets the scrape layer, and the scrape mask below selects that layer alone, so
    // shavings and tool cannot be taken for the surface being scraped.
    bark->SetLayer(StageSceneParts::kScrapeLayer);
    auto* barkRenderer = AddMesh(bark, FlatQuad("BarkQuad", L::unitSquare),
                                 std::make_shared<Material>("Custom/ScrapeBark", "Bark"));
    barkRenderer->SetCastShadows(false);
    bark->AddComponent<engine::PlaneCollider>(L::unitSquare);
    bark->AddComponent<engine::PaintableTexture>(StageSceneParts::kScrapeMaskSize);
    auto* shavings = scene.CreateObject("Shavings", &layer->transform());
    shavings->transform().SetLocalPosition(L::shavings);
    auto* midRenderer = AddMesh(shavings, nullptr, Solid("Shavings", L::shavingsColor, "Unlit/Transparent"));
    midRenderer->SetCastShadows(false);
    auto* brush = scene.CreateObject("ScrapeBrush", &layer->transform());
    auto* painter = brush->AddComponent<engine::DecalPainter>();
    painter->SetRadius(L::scrapeBrushRadius);

    auto* tool = Asleep(scene, "Scraper");
    auto* scraper = tool->AddComponent<Scraper>();
    auto* head = scene.CreateObject("Head", &tool->transform());
    AddPart(head, "ScraperHead", L::scraperHead);
    auto* handle = scene.CreateObject("Handle", &tool->transform());
    handle->transform().SetLocalPosition(L::scraperHandleAt);
    AddPart(handle, "ScraperHandle", L::scraperHandle);
    scraper->scraperMesh = &head->transform();
    // Parented to the tool, so chips start at the scraper wherever it is, then fly free in world
    // space.
    auto* chips = Effect(scene, "Chips", &tool->transform(), L::chips);

    scrape->decalPainter = painter;
    scrape->scrapedWoodParent = layer;
    scrape->scrapePaintRenderer = barkRenderer;
    scrape->scrapePaintMidRenderer = midRenderer;
    scrape->scraper = scraper;
    scrape->scrapeParticle = chips;
    // A mask has one bit per layer: layer 3, say, would give 8. The layer number has to stay below
    // 32 for the shift to be valid.
    scrape->_scrapeLayerMask = 1u << StageSceneParts::kScrapeLayer;
    scrape->_moveLayerMask = 1u << StageSceneParts::kGlideLayer;
    scrape->scraperOffset = L::scraperOffset;
    // Only the bark layer is woken. The scraper stays asleep although the manager already holds
    // it.
    wake.push_back(layer);
}

// Adds a triangle wound so that its front faces `outward`.
void AddFacing(std::vector<std::uint32_t>& tris, const std::vector<Vec3>& v, std::uint32_t a, std::uint32_t b,
               std::uint32_t c, Vec3 outward) {
    if (glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), outward) < 0.0f) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
}

// A round part turned on a lathe. The profile runs from the outer bottom edge
// up and in to the middle of the top, as (radius, height) pairs; each band
// between two profile points is one slope, smooth round the axis. `shade`
// colours every vertex from its position and its outward normal.
std::shared_ptr<Mesh> LatheMesh(const std::string& name, const Vec2* profile, std::size_t count, int segments,
                                const std::function<Color(Vec3, Vec3)>& shade) {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> tris;
    constexpr float kTurn = 6.28318531f;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Vec2 p0 = profile[i], p1 = profile[i + 1];
        const Vec2 d = glm::normalize(p1 - p0);
        const Vec2 out{d.y, -d.x};  // up the side faces outward, inward along the top faces up
        const auto base = static_cast<std::uint32_t>(v.size());
        for (int j = 0; j <= segments; ++j) {
            const float a = kTurn * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const Vec3 normal{out.x * c, out.y, out.x * sn};
            for (Vec2 p : {p0, p1}) {
                const Vec3 at{p.x * c, p.y, p.x * sn};
                v.push_back(at);
                n.push_back(normal);
                uv.push_back({static_cast<float>(j) / static_cast<float>(segments), p == p0 ? 0.0f : 1.0f});
                colors.push_back(shade(at, normal));
            }
        }
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a0 = base + 2 * j, a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
            const Vec3 facing = n[a0] + n[b0];
            AddFacing(tris, v, a0, b0, a1, facing);
            AddFacing(tris, v, a1, b0, b1, facing);
        }
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

// A flat ring facing up whose colour fades out toward its outer edge.
std::shared_ptr<Mesh> HaloMesh(const std::string& name, float inner, float outer, float y, Color c, int segments) {
    const Vec2 ring[] = {{outer, y}, {inner, y}};
    return LatheMesh(name, ring, 2, segments, [inner, outer, c](Vec3 p, Vec3) {
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        const float k = 1.0f - std::clamp((r - inner) / (outer - inner), 0.0f, 1.0f);
        return c.WithAlpha(c.a * k * k);
    });
}

Color Mix(Color a, Color b, float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

// The table's hold-to-cut button: the collar, and the cap up (normal) or sunk and glowing (pressed).
PhysicalButton* BuildCutButton(Scene& scene, GameObject* buttonObject) {
    buttonObject->transform().SetLocalPosition(L::cutButton);
    buttonObject->AddComponent<engine::BoxCollider>(Vec3(0.0f), L::cutButtonCollider);
    auto* button = buttonObject->AddComponent<PhysicalButton>();
    const auto white = Solid("CutButton", Color::White());
    // The collar: dark, its bevelled lip lighter where it faces up.
    auto* collar = scene.CreateObject("Collar", &buttonObject->transform());
    AddMesh(collar,
            LatheMesh("CutButtonCollar", L::buttonCollar, std::size(L::buttonCollar), L::buttonSegments,
                      [](Vec3 p, Vec3 n) {
                          const bool lip = n.y > 0.2f && n.y < 0.95f && p.y > -0.005f;
                          return lip ? L::collarEdge : L::collarColor;
                      }),
            white);
    // Up: a glossy cap, a highlight toward the light on its crown.
    auto* normal = scene.CreateObject("Normal", &buttonObject->transform());
    AddMesh(normal,
            LatheMesh("CutButtonCap", L::buttonCap, std::size(L::buttonCap), L::buttonSegments,
                      [](Vec3 p, Vec3 n) {
                          if (n.y < 0.5f) return L::capColor;
                          const float d = glm::length(Vec2(p.x + 0.03f, p.z - 0.03f));
                          return Mix(L::capShine, L::capColor, d / 0.06f);
                      }),
            white);
    // Held: the same cap sunk into the collar, lit from inside, and a glow on the table.
    auto* pressed = scene.CreateObject("Pressed", &buttonObject->transform());
    std::vector<Vec2> sunk(std::begin(L::buttonCap), std::end(L::buttonCap));
    for (auto& p : sunk) p.y -= L::buttonSink;
    AddMesh(pressed,
            LatheMesh("CutButtonCapHeld", sunk.data(), sunk.size(), L::buttonSegments,
                      [](Vec3 p, Vec3) {
                          const float r = std::sqrt(p.x * p.x + p.z * p.z);
                          return Mix(L::heldCapCore, L::heldCapColor, r / 0.09f);
                      }),
            Solid("CutButtonHeld", Color::White(), "Unlit/Color"));
    auto* halo = scene.CreateObject("Glow", &pressed->transform());
    AddMesh(halo, HaloMesh("CutButtonGlow", L::haloInner, L::haloOuter, L::haloY, L::haloColor, L::buttonSegments),
            Solid("CutButtonGlow", Color::White(), "Unlit/Transparent"))
        ->SetCastShadows(false);
    button->normalState = normal;
    button->pressedState = pressed;
    return button;
}

// The laser head and its beam, the cutting point with its glow and effects, the
// button and the burnt-line template; all hidden until the stage.
void BuildCutStage(Scene& scene, CutManager* cut) {
    auto* laser = Asleep(scene, "Laser");
    laser->transform().SetPosition(L::laser);
    AddPart(laser, "LaserHead", L::laserHead);
    auto* beam = laser->AddComponent<engine::LineRenderer>();
    beam->SetWidth(L::beamWidth);
    beam->SetColor(L::beamColor);
    beam->SetSharedMaterial(Solid("LaserBeam", L::beamMaterial, "Unlit/Color"));
    // The beam has its own switch besides the laser object's, so showing the laser head does not
    // by itself show the beam.
    beam->SetEnabled(false);

    auto* point = Asleep(scene, "CuttingPoint");
    auto* follower = point->AddComponent<engine::SplineFollower>();
    // With speed 0 the cutting point stays put on its path until something gives it a speed.
    follower->SetFollowSpeed(0.0f);
    auto* sphere = scene.CreateObject("Glow", &point->transform());
    AddPart(sphere, "Glow", L::glow, "Unlit/Color");
    // The glow is off separately from its parent, so waking the cutting point does not light it.
    // The three effects are its siblings, not its children, and do not depend on it.
    sphere->SetActive(false);
    cut->cuttingParticle = Effect(scene, "Cutting", &point->transform(), L::cutting);
    cut->sparkParticle = Effect(scene, "Sparks", &point->transform(), L::sparks);
    cut->smokeParticle = Effect(scene, "Smoke", &point->transform(), L::smoke);

    auto* buttonObject = Asleep(scene, "CutButton");
    auto* button = BuildCutButton(scene, buttonObject);

    auto lineMaterial = Solid("BurntLine", L::burntLine, "Unlit/Color");
    // The manager calls this for new burnt lines. The lambda keeps its own shared pointer, so the
    // material lives as long as the template does, and all lines made from it share that one
    // material: recolouring it recolours them all.
    cut->LineTemplate = [lineMaterial](Scene& s, engine::Transform* parent) -> GameObject* {
        auto* o = s.CreateObject("BurntLine", parent);
        auto* line = o->AddComponent<engine::LineRenderer>();
        // Points given to the line are world positions, so the parent's own position and scale do
        // not shift them.
        line->SetUseWorldSpace(true);
        line->SetWidth(L::burntLineWidth);
        line->SetColor(L::burntLine);
        line->SetSharedMaterial(lineMaterial);
        return o;
    };
    cut->printedLineMaterial = Solid("PrintedCuttingLine", L::printedLine, "Unlit/Color");
    cut->laser = laser;
    cut->particleSystems = point;
    cut->sphere = sphere;
    cut->physicalButton = button;
    cut->SPfollower = follower;
    cut->_laserLineRenderer = beam;
}

// The spray jet at the nozzle.
ParticleSystem* SprayJet(GameObject* jet) {
    // Set up by hand because the jet has a cone angle and takes neither colour nor gravity from a
    // look. At 120 particles a second living 0.35 s each, about 42 are in the air at once.
    auto* jetEffect = jet->AddComponent<ParticleSystem>();
    jetEffect->main().startSpeed = L::jetSpeed;
    jetEffect->main().startSize = L::jetSize;
    jetEffect->main().startLifetime = L::jetLifetime;
    jetEffect->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    jetEffect->emission().rateOverTime = L::jetRate;
    jetEffect->shape().angle = L::jetAngle;
    return jetEffect;
}

// The paint stencil with its shadow and peeling copy, the spray brush, jet and cloud.
void BuildPaintStage(Scene& scene, PaintManager* paint, WakeList& wake) {
    auto* layers = Asleep(scene, "PaintLayers");
    layers->transform().SetLocalScale(Vec3(L::paintLayersScale));
    auto* stencil = scene.CreateObject("Stencil", &layers->transform());
    stencil->SetLayer(StageSceneParts::kPaintLayer);
    auto* stencilRenderer = AddFlat(stencil, "StencilQuad", std::make_shared<Material>("Custom/Stencil", "Stencil"));
    stencil->AddComponent<engine::PlaneCollider>(L::unitSquare);
    stencil->AddComponent<engine::PaintableTexture>(StageSceneParts::kStencilMaskSize);
    auto* shadow = scene.CreateObject("StencilShadow", &layers->transform());
    shadow->transform().SetLocalPosition(L::stencilShadow);
    auto* shadowRenderer =
        AddFlat(shadow, "StencilShadowQuad", Solid("StencilShadow", L::stencilShadowColor, "Unlit/Transparent"));
    auto* peel = scene.CreateObject("PeelingStencil", &layers->transform());
    peel->transform().SetLocalPosition(L::peelingStencil);
    auto* peelRenderer =
        AddFlat(peel, "PeelingStencilQuad", std::make_shared<Material>("Custom/Stencil", "PeelingStencil"));
    auto* peelAnimation = peel->AddComponent<LayerPeelAnimation>();

    auto* brush = Asleep(scene, "SprayBrush");
    auto* painter = brush->AddComponent<engine::DecalPainter>();
    auto* jet = Asleep(scene, "SprayJet");
    auto* jetEffect = SprayJet(jet);
    auto* cloud = Effect(scene, "PaintCloud", nullptr, L::paintCloud);

    paint->decalPainter = painter;
    paint->sprayParticle = jetEffect;
    paint->cloudBurstParticle = cloud;
    paint->layerParentTransform = &layers->transform();
    paint->layerRenderer = stencilRenderer;
    paint->layerRendererShadow = shadowRenderer;
    paint->animatedLayerRenderer = peelRenderer;
    paint->animatedLayerAnimator = peelAnimation;
    paint->alphaMaskMat = std::make_shared<Material>(engine::Graphics::kAlphaMaskShader, "AlphaMask");
    paint->alphaMaskInvertedMat =
        std::make_shared<Material>(engine::Graphics::kAlphaMaskInvertedShader, "AlphaMaskInverted");
    paint->paperDetailTexture = StageSceneParts::PaperGrain();
    paint->sprayOffset = L::sprayOffset;
    paint->sprayCanRotation = L::sprayCanRotation;
    paint->_paintMask = 1u << StageSceneParts::kPaintLayer;
    paint->_moveMask = 1u << StageSceneParts::kGlideLayer;
    wake.insert(wake.end(), {layers, brush, jet});
}

// The signature arm and its stamp head (the scene may already hold them; they get
// their looks here), the ink and the signature decal; hidden until the stage.
void BuildSignatureStage(Scene& scene, SignatureManager* signature) {
    GameObject* arm = signature->signatureDrawer;
    if (!arm) {
        arm = Asleep(scene, "SignatureArm");
        arm->transform().SetPosition(L::signatureArm);
    }
    auto addParts = [&scene](GameObject* owner, const auto& parts) {
        for (const L::MachinePart& part : parts) {
            auto* o = scene.CreateObject(part.name, &owner->transform());
            o->transform().SetLocalPosition(part.at);
            AddPart(o, std::string("Signature") + part.name, part.look, part.lit ? "Standard" : "Unlit/Color");
        }
    };
    addParts(arm, L::machine);
    auto* sleeve = scene.CreateObject("Sleeve", &arm->transform());
    AddMesh(sleeve,
            LatheMesh("SignatureSleeve", L::sleeve, std::size(L::sleeve), L::machineSegments,
                      [](Vec3, Vec3) { return L::sleeveColor; }),
            Solid("SignatureSleeve", Color::White()));
    GameObject* stampHead = signature->stamp;
    if (!stampHead) stampHead = scene.CreateObject("Stamp", &arm->transform());
    stampHead->transform().SetLocalPosition(L::stampAt);
    addParts(stampHead, L::stampHead);
    auto* rod = scene.CreateObject("Rod", &stampHead->transform());
    AddMesh(rod,
            LatheMesh("SignatureRod", L::rod, std::size(L::rod), L::machineSegments,
                      [](Vec3 p, Vec3) {
                          const bool knob = p.y > 0.506f || (p.y > 0.504f && std::sqrt(p.x * p.x + p.z * p.z) > 0.02f);
                          return knob ? L::knobColor : L::rodColor;
                      }),
            Solid("SignatureRod", Color::White()));
    auto* ink = Effect(scene, "Ink", &stampHead->transform(), L::ink);
    arm->SetActive(false);

    auto decal = DecalQuad("SignatureDecal", L::signatureDecal);
    signature->SignatureTemplate = [decal](Scene& s, engine::Transform* parent) -> GameObject* {
        auto* o = s.CreateObject("Signature", parent);
        o->AddComponent<MeshRenderer>(decal)->SetCastShadows(false);
        return o;
    };
    signature->signatureDrawer = arm;
    signature->stamp = stampHead;
    signature->signatureParticleSystem = ink;
    signature->signatureOffsetZ = L::signatureOffsetZ;
    signature->signatureScale = L::signatureScale;
    signature->inkSizeUnit = L::inkSizeUnit;
}

// A celebration effect under the finish root: one upward burst.
ParticleSystem* Celebration(Scene& scene, GameObject* root, const L::Celebration& c) {
    const float speed = c.firework ? L::fireworkSpeed : L::confettiSpeed;
    const float gravity = c.firework ? L::fireworkGravity : L::confettiGravity;
    auto* p = Effect(scene, c.name, &root->transform(),
                     {c.color, speed, L::celebrationSize, L::celebrationLifetime, 0.0f, gravity});
    p->transform().SetLocalPosition(c.at);
    p->transform().SetLocalEulerAngles(L::upwards);
    p->shape().angle = c.firework ? L::fireworkSpread : L::confettiSpread;
    p->main().loop = false;
    p->main().duration = L::celebrationDuration;
    p->emission().bursts.push_back({0.0f, L::celebrationBurst});
    p->gameObject()->SetActive(false);
    return p;
}

// The white backdrop and the two sunbursts behind the finished piece.
void BuildFinishBackdrops(Scene& scene, FinishManager* finish) {
    auto* white = scene.CreateObject("FinishBackgroundWhite", nullptr);
    white->transform().SetPosition({0.0f, L::whiteBackdropY, 0.0f});
    AddMesh(white, FlatQuad("FinishBackgroundWhite", L::whiteBackdropSize),
            Solid("FinishBackgroundWhite", Color::White(), "Unlit/Transparent"))
        ->SetCastShadows(false);
    // The backdrops have no parent and are not in the wake list. They are created active and
    // switched off once dressed, so they appear only when the finish manager's pointer to them is
    // used.
    white->SetActive(false);
    finish->FinishBackgroundWhiteSprite = white;
    // The sunbursts are upright discs laid flat by their rest rotation (90, 0, 0).
    for (auto [field, name, y] : {std::tuple{&finish->FinishBackgroundSunSprite, "FinishBackgroundSun", L::sunY},
                                  std::tuple{&finish->FinishBackgroundSunSprite2, "FinishBackgroundSun2", L::sun2Y}}) {
        auto* sun = scene.CreateObject(name, nullptr);
        sun->transform().SetPosition({0.0f, y, 0.0f});
        // Turning 90 degrees about x brings the quad's -z face to look up, where a camera above
        // can see it.
        sun->transform().SetEulerAngles(L::sunRest);
        AddMesh(sun, DecalQuad(name, L::sunSize), Solid(name, L::sunColor, "Unlit/Transparent"))->SetCastShadows(false);
        sun->SetActive(false);
        *field = sun;
    }
}

// The platform and celebration sit under one root, so the platform's home is a local position.
void BuildFinishStage(Scene& scene, FinishManager* finish, WakeList& wake) {
    auto* root = Asleep(scene, "FinishStage");
    root->transform().SetPosition(L::finishRoot);
    auto* platform = scene.CreateObject("Platform", &root->transform());
    platform->transform().SetLocalPosition(L::platformAt);
    AddMesh(platform,
            LatheMesh("Platform", L::platformProfile, std::size(L::platformProfile), L::platformSegments,
                      [](Vec3 p, Vec3 n) {
                          if (n.y > 0.9f) return L::platformTop;
                          return p.y < -0.029f ? L::platformBand : L::platformSide;
                      }),
            Solid("Platform", Color::White()));
    platform->SetActive(false);
    ParticleSystem** fields[] = {&finish->firework,  &finish->firework2, &finish->firework3,
                                 &finish->confetti1, &finish->confetti2, &finish->confetti3};
    static_assert(std::size(L::celebrations) == std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = Celebration(scene, root, L::celebrations[i]);
    finish->platform = platform;
    BuildFinishBackdrops(scene, finish);
    wake.push_back(root);
}

}  // namespace

// The stage managers must be in the scene before this runs, because a stage whose manager is not
// found is skipped without notice. Analytics and the glide surface are built in any case. Calling
// it twice would build a second set of objects.
void StageSceneParts::Build(Scene& scene, const GameServices& services) {
    auto* scrape = scene.FindObjectOfType<ScrapeManager>(true);
    auto* cut = scene.FindObjectOfType<CutManager>(true);
    auto* paint = scene.FindObjectOfType<PaintManager>(true);
    auto* signature = scene.FindObjectOfType<SignatureManager>(true);
    auto* finish = scene.FindObjectOfType<FinishManager>(true);
    WakeList wake;

    BuildAnalytics(scene, services, wake);
    BuildGlideSurface(scene, wake);
    if (scrape) BuildScrapeStage(scene, scrape, wake);
    if (cut) BuildCutStage(scene, cut);
    if (paint) BuildPaintStage(scene, paint, wake);
    if (signature) BuildSignatureStage(scene, signature);
    if (finish) BuildFinishStage(scene, finish, wake);

    // Runs last so that nothing wakes with half its references missing, including those set by a
    // later builder. Roots wake in the order they were added, analytics first.
    for (auto* o : wake) o->SetActive(true);
}
