#pragma once
// The scrape tool: its head spins up while it works and winds down at rest.
#include "platform/core/Component.h"

namespace engine {
class Transform;
}

class Scraper : public engine::Component {
public:
    engine::Transform* scraperMesh = nullptr;  // the part that spins; may be null
    float maxTurnSpeed = 720.0f;               // degrees per second at full spin
    bool IsTurning = false;                    // set by the scrape stage while the tool works
    float currentTurnSpeed = 0.0f;             // degrees per second now

    void Update() override;

    // The spinning part's local y angle, 0..360.
    float TurnAngle() const { return angle_; }

private:
    float angle_ = 0.0f;
};
