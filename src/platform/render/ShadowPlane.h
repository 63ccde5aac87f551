#pragma once
// A level surface that takes shadows: the renderer lays the shadow of every
// mesh that casts one (Renderer::castShadows) on the highest such plane at or
// below the mesh's lowest point, along the light, while the engine's shadows
// are on (Engine::ShadowsEnabled). The plane is at its object's world height,
// and is seen only where it meets something drawn or open background.
#include "platform/core/Component.h"

namespace engine {

class ShadowPlane : public Component {
public:
    // How dark the shadow lies on the plane: the share of light it takes away.
    float darkness() const { return darkness_; }
    void SetDarkness(float d) { darkness_ = d < 0.0f ? 0.0f : (d > 1.0f ? 1.0f : d); }

private:
    float darkness_ = 0.35f;
};

}  // namespace engine
