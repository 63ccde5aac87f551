#pragma once
// A 3D push button pressed by touching its collider: the hold-to-cut button.
// Exactly one of its two state objects is shown. A finger that went down on
// the button releases it when it lifts, wherever it is then.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class GameObject;
}

class PhysicalButton : public engine::Component {
public:
    engine::GameObject* normalState = nullptr;   // shown while not pressed; may be null
    engine::GameObject* pressedState = nullptr;  // shown while pressed; may be null

    engine::Event<> OnPress;
    engine::Event<> OnRelease;

    bool IsEnabled() const { return isEnabled_; }
    bool IsPressed() const { return isPressed_; }
    // Disabling shows the normal state, lets go and raises OnRelease.
    void SetEnabled(bool enabled);

    // What a touch on the collider does (also callable directly).
    void OnTouchDown();
    void OnTouchUp();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowState(bool pressed);

    bool isEnabled_ = true;
    bool isPressed_ = false;
    int finger_ = -1;  // the finger that went down on the button, -1 none
};
