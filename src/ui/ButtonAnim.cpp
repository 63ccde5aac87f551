/*
 * Moves the x scale up and down between two limits taken in Awake, restarting from the lower one
 * whenever the button is enabled.
 */
#include "ui/ButtonAnim.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ButtonAnim::Awake() {
    initialScale = transform().localScale();
    endScale = initialScale * scaleFactor;
}

void ButtonAnim::OnEnable() {
    isActive = true;
    isRising = true;
    currentScale = initialScale;
    transform().SetLocalScale(currentScale);
}

void ButtonAnim::OnDisable() {
    isActive = false;
    isRising = true;
}

void ButtonAnim::Update() {
    if (!isActive) return;
    const float step = engine::Time::deltaTime() * speed;
    if (isRising) {
        // The limit is checked before the step, so the scale may pass it by up to one step, and
        // the frame that turns round does not move. From 1.0 to 1.1 at speed 0.2 takes about half
        // a second.
        if (currentScale.x < endScale.x)
            currentScale.x += step;
        else
            isRising = false;
    } else {
        if (currentScale.x > initialScale.x)
            currentScale.x -= step;
        else
            isRising = true;
    }
    currentScale.y = currentScale.x;
    currentScale.z = initialScale.z;
    transform().SetLocalScale(currentScale);
}
