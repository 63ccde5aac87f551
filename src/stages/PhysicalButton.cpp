#include "stages/PhysicalButton.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void PhysicalButton::Awake() { ShowState(false); }

void PhysicalButton::ShowState(bool pressed) {
    if (normalState) normalState->SetActive(!pressed);
    if (pressedState) pressedState->SetActive(pressed);
}

void PhysicalButton::SetEnabled(bool enabled) {
    isEnabled_ = enabled;
    if (enabled) return;
    ShowState(false);
    isPressed_ = false;
    OnRelease.Invoke();
}

void PhysicalButton::OnTouchDown() {
    if (!isEnabled_) return;
    ShowState(true);
    isPressed_ = true;
    OnPress.Invoke();
}

void PhysicalButton::OnTouchUp() {
    if (!isEnabled_) return;
    ShowState(false);
    isPressed_ = false;
    OnRelease.Invoke();
}

// A button put away while held never sees that finger lift: it forgets it, so
// the next touch on it counts.
void PhysicalButton::OnDisable() {
    if (finger_ < 0) return;
    finger_ = -1;
    OnTouchUp();
}

void PhysicalButton::Update() {
    if (finger_ >= 0 && !engine::Input::FindTouch(finger_)) {
        finger_ = -1;  // the finger was lifted in a frame the button did not run
        OnTouchUp();
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.fingerId == finger_ && !touch.IsDown()) {
            finger_ = -1;
            OnTouchUp();
            continue;
        }
        if (touch.phase != engine::TouchPhase::Began || finger_ >= 0) continue;
        engine::Camera* camera = engine::Camera::main();
        if (!camera) continue;
        auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(touch.position));
        if (!hit || !hit->collider->gameObject()->transform().IsChildOf(&transform())) continue;
        // The lift of this finger belongs to the button even when it is disabled now.
        finger_ = touch.fingerId;
        OnTouchDown();
    }
}
