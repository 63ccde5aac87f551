/*
 * Times a press on the hot-spot: OnPointerDown starts the timer, Update adds frame time while
 * pressed_ holds, and passing holdCooldown opens the debugger through KelmAds. Releasing early
 * resets the timer, so short taps do not add up.
 */
#include "ads/MediationDebugger.h"

#include "ads/KelmAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "sdk/Settings.h"

namespace Kelm::Components {

void MediationDebugger::Awake() {
    if (!image) image = gameObject()->GetComponent<engine::Image>();
    auto* settings = Data::Settings::Instance();
    // Missing settings count as off, so the object hides itself then too.
    gameObject()->SetActive(settings && settings->MediationDebugger);
}

void MediationDebugger::OnPointerDown(const engine::PointerEventData& e) {
    engine::Selectable::OnPointerDown(e);
    if (image) image->SetColor(pressedColor);
    pressed_ = true;
    timer_ = 0.0f;
}

void MediationDebugger::OnPointerUp(const engine::PointerEventData& e) {
    engine::Selectable::OnPointerUp(e);
    if (image) image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    pressed_ = false;
    timer_ = 0.0f;
}

void MediationDebugger::Update() {
    if (!pressed_) return;
    timer_ += engine::Time::deltaTime();
    if (timer_ > holdCooldown) {
        pressed_ = false;  // one screen per hold
        timer_ = 0.0f;
        Core::KelmAds::Instance().ShowMediationDebugger();
    }
}

}  // namespace Kelm::Components
