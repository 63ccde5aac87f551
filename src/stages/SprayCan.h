#pragma once
// The spray can in the player's hand: its fluid (colour and fill) and the
// nozzle the spray jet comes out of. A can model without these parts is
// fitted with them by Equip.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
class Transform;
}  // namespace engine

class Wobble;

class SprayCan : public engine::Component {
public:
    Wobble* wobble = nullptr;                          // the fluid
    engine::Transform* sprayParticleReference = nullptr;  // the nozzle; looks along the jet
    engine::Renderer* fluidRenderer = nullptr;
    engine::Material* fluidMaterial = nullptr;         // private copy of the fluid's material
    engine::Color color = engine::Color::White();

    // Render queue of the can's parts: after the see-through queue the stencils are in.
    static constexpr int kDrawnAfterStencils = 3100;

    // Takes the private fluid material and hides the can.
    void Awake() override;

    // "_Tint", "_TopColor" and "_RimColor" of the fluid.
    void SetColor(float r, float g, float b, float a);
    void SetFillAmount(float f);

    // Gives a bare can model (no SprayCan yet) a fluid, a nozzle and the
    // SprayCan itself; returns the can. A model that has one keeps it.
    static SprayCan* Equip(engine::GameObject& model);

private:
    engine::Material* FluidMaterial();
};
