#pragma once
// Haptics on the desktop: a game controller or other SDL haptic device that
// can rumble plays each preset as one rumble of the preset's length, with its
// two motors at the preset's strengths. Without such a device (and until
// Attach, which must wait until SDL's video is up) each pulse is a debug line
// of the log instead, as LogHapticsService writes it. A controller plugged in
// later is found at the next pulse; one pulled out falls back to the log.
// Main thread only.
#include <string>

#include "platform/haptics/LogHapticsService.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace engine {

class SdlHapticsService : public LogHapticsService {
public:
    SdlHapticsService() = default;
    SdlHapticsService(const SdlHapticsService&) = delete;
    SdlHapticsService& operator=(const SdlHapticsService&) = delete;
    ~SdlHapticsService() override;

    // Starts SDL's controller and haptic support and looks for a device. False
    // (with the reason logged) when SDL cannot: pulses then stay log lines.
    bool Attach();
    void Detach();

    // The device pulses rumble on; empty while they go to the log.
    const std::string& DeviceName() const { return deviceName_; }

protected:
    void Play(const haptics::Preset& preset) override;

private:
    bool FindDevice();  // true when a device that rumbles is open
    void CloseDevice();
    bool Rumble(float low, float high, int ms);

    bool attached_ = false;
    int devicesSeen_ = -1;  // joysticks + haptic devices at the last look
    _SDL_GameController* controller_ = nullptr;
    _SDL_Haptic* haptic_ = nullptr;
    std::string deviceName_;
};

}  // namespace engine
