/*
 * Eases the head's speed towards full spin or rest and adds it up into an angle written to the
 * spinning part.
 */
#include "stages/Scraper.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

void Scraper::Update() {
    const float dt = engine::Time::deltaTime();
    const float target = IsTurning ? maxTurnSpeed : 0.0f;
    // The clamp stops an overshoot: a frame of 0.2 seconds or longer lands exactly on the target
    // speed.
    currentTurnSpeed += (target - currentTurnSpeed) * engine::Mathf::Clamp(dt * 5.0f, 0.0f, 1.0f);
    angle_ = std::fmod(angle_ + currentTurnSpeed * dt, 360.0f);
    // fmod keeps the sign of its input, so a negative speed needs this step back into range.
    if (angle_ < 0.0f) angle_ += 360.0f;
    if (scraperMesh) {
        // Only the y angle turns; the other two stay as authored.
        engine::Vec3 euler = scraperMesh->localEulerAngles();
        euler.y = angle_;
        scraperMesh->SetLocalEulerAngles(euler);
    }
}
