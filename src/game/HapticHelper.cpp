/*
 * Passes preset numbers to one shared service pointer that is not owned here; it starts null, and
 * playing does nothing until SetService is called.
 */
#include "game/HapticHelper.h"

#include "game/Values.h"
#include "platform/services/HapticsService.h"

namespace {
engine::HapticsService*& ServiceRef() {
    static engine::HapticsService* service = nullptr;
    return service;
}
}  // namespace

bool HapticHelper::IsEnabled() { return Values::VibrationOn(); }

void HapticHelper::Play(HapticType type) {
    if (!IsEnabled() || type == HapticType::None) return;
    if (auto* service = ServiceRef()) service->PlayPreset(static_cast<int>(type));
}

void HapticHelper::SwitchTurned(bool on) {
    engine::HapticsService* service = ServiceRef();
    if (!service) return;
    // The library's flag is raised before the pulse, and IsEnabled is not asked, since the stored
    // switch may still be off.
    service->SetHapticsEnabled(on);
    if (on) service->PlayPreset(static_cast<int>(HapticType::Selection));
}

void HapticHelper::SetService(engine::HapticsService* service) { ServiceRef() = service; }
engine::HapticsService* HapticHelper::Service() { return ServiceRef(); }
