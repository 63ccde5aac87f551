#include "stages/SprayCan.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "stages/Wobble.h"

namespace {
// A box of the given size centred on the origin (the fluid column).
std::shared_ptr<engine::Mesh> FluidMesh() {
    // Built on the first call and shared by every can fitted here; the material, in contrast, is
    // made anew for each can.
    static std::shared_ptr<engine::Mesh> mesh = [] {
        // Half sizes, so the box measures 0.052 by 0.14 by 0.052.
        const engine::Vec3 h{0.026f, 0.07f, 0.026f};
        std::vector<engine::Vec3> v;
        std::vector<std::uint32_t> tris;
        const engine::Vec3 corners[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                                         {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
        v.assign(std::begin(corners), std::end(corners));
        const std::uint32_t faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
        // Splits a four-cornered face along its first diagonal: {0, 3, 2, 1} gives triangles 0, 3,
        // 2 and 0, 2, 1. The corner order makes the faces point outwards, so keep it when editing
        // the table.
        for (const auto& f : faces) tris.insert(tris.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
        auto m = std::make_shared<engine::Mesh>("SprayCanFluid");
        m->SetVertices(std::move(v));
        m->SetTriangles(std::move(tris));
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}
}  // namespace

void SprayCan::Awake() {
    FluidMaterial();
    gameObject()->SetActive(false);
}

engine::Material* SprayCan::FluidMaterial() {
    if (!fluidMaterial && fluidRenderer) fluidMaterial = fluidRenderer->material();
    return fluidMaterial;
}

void SprayCan::SetColor(float r, float g, float b, float a) {
    // The colour is remembered even when there is no material to write it to.
    color = {r, g, b, a};
    if (auto* m = FluidMaterial()) {
        m->SetColor("_Tint", color);
        m->SetColor("_TopColor", color);
        m->SetColor("_RimColor", color);
    }
}

void SprayCan::SetFillAmount(float f) {
    if (wobble) wobble->FillAmount = f;
}

SprayCan* SprayCan::Equip(engine::GameObject& model) {
    if (auto* existing = model.GetComponent<SprayCan>()) return existing;
    engine::Scene& scene = *model.scene();

    auto* fluid = scene.CreateObject("Fluid", &model.transform());
    auto* fluidRenderer = fluid->AddComponent<engine::MeshRenderer>(FluidMesh());
    fluidRenderer->SetSharedMaterial(std::make_shared<engine::Material>("Custom/SprayCanFluid", "SprayCanFluid"));
    fluidRenderer->SetCastShadows(false);
    auto* wobble = fluid->AddComponent<Wobble>();
    wobble->fluidRenderer = fluidRenderer;

    // The nozzle at the cap, looking down along the jet.
    auto* nozzle = scene.CreateObject("Nozzle", &model.transform());
    nozzle->transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    nozzle->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});

    // The peeling stencil is drawn over the piece whatever the depth (it curls down into
    // it), so the can that hovers above it comes after it, still depth-tested and
    // writing depth: drawn earlier, the paper would cover it. Private copies of the
    // materials, so the model's shared ones (the store's 3D can) are left alone.
    for (auto* part : model.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (engine::Material* m = part->material()) {
            m->SetRenderQueue(kDrawnAfterStencils);
            m->SetInt("_ZWrite", 1);
        }

    // Added last: on an active model it wakes at once and hides the can.
    auto* can = model.AddComponent<SprayCan>();
    can->wobble = wobble;
    can->sprayParticleReference = &nozzle->transform();
    can->fluidRenderer = fluidRenderer;
    return can;
}
