/*
 * Turns the first finger and viewport points into world-space input through the main camera, with
 * no state kept between calls.
 */
#include "stages/StageInput.h"

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/ui/EventSystem.h"

std::optional<engine::Touch> StageInput::TouchOnPlayField() {
    if (engine::Input::touchCount() < 1) return std::nullopt;
    // Further fingers are ignored, even when the first one is rejected below.
    engine::Touch touch = engine::Input::GetTouch(0);
    // A finger taken away by the system counts as lifted.
    if (touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Ended ||
        touch.phase == engine::TouchPhase::Canceled)
        return std::nullopt;
    if (engine::EventSystem::IsPointerOverUIElement(touch.position)) return std::nullopt;
    return touch;
}

std::optional<engine::Ray> StageInput::ShiftedRay(const engine::Touch& touch, engine::Vec2 offset) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const float h = static_cast<float>(engine::Screen::height());
    // Both parts of the offset are scaled by the height, so the shift keeps its direction on any
    // aspect ratio: {0, 0.1} on a screen 1920 pixels high moves the point by 192 pixels.
    return camera->ScreenPointToRay(touch.position + offset * h);
}

engine::Vec3 StageInput::ViewportPoint(engine::Vec2 viewport, float distance) {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the caller gets the world origin, not an empty result.
    if (!camera) return engine::Vec3(0.0f);
    return camera->ViewportToWorldPoint(engine::Vec3(viewport, distance));
}
