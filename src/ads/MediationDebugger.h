#pragma once
// A hidden hot-spot for testers: hold it for more than `holdCooldown` seconds
// and the ad-mediation SDK's debugger screen opens. It shows only when the SDK
// settings turn "MediationDebugger" on. While pressed its image takes
// `pressedColor`; released, the image is fully transparent again.
#include "platform/math/MathTypes.h"
#include "platform/ui/Selectable.h"

namespace engine {
class Image;
}

namespace Kelm::Components {

class MediationDebugger : public engine::Selectable {
public:
    float holdCooldown = 2.0f;  // seconds
    engine::Color pressedColor{1.0f, 1.0f, 1.0f, 0.35f};
    engine::Image* image = nullptr;  // the hot-spot's picture; the one on our object when null

    bool IsHeld() const { return pressed_; }
    float HeldSeconds() const { return timer_; }

    void Awake() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData&) override {}

private:
    bool pressed_ = false;
    float timer_ = 0.0f;
};

}  // namespace Kelm::Components
