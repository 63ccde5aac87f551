/*
 * Plays haptic presets as rumble on a game controller or, failing that, on a plain haptic device.
 * Attach starts the SDL subsystems and Detach closes the device and stops them. Each pulse goes
 * through FindDevice, which keeps the open device or looks for a new one, and falls back to the
 * log when nothing can play it.
 */
#include "platform/haptics/sdl/SdlHapticsService.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/haptics/HapticPatterns.h"

namespace engine {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;

// Scales 0..1 to the full 16-bit range, rounded: 0.5 gives 32768, and 1.0 gives 65535.5, cut to
// 65535. The clamp keeps the cast in range.
Uint16 Motor(float strength) { return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f + 0.5f); }

}  // namespace

SdlHapticsService::~SdlHapticsService() { Detach(); }

bool SdlHapticsService::Attach() {
    if (attached_) return true;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Warning(std::string("Haptics: no controller support (") + SDL_GetError() + "); pulses go to the debug log");
        return false;
    }
    attached_ = true;
    // Finding no device is no failure: the subsystems stay up and later pulses look again.
    if (FindDevice())
        Log::Info("Haptics: rumble on " + deviceName_);
    else
        Log::Info("Haptics: no device that rumbles; pulses go to the debug log");
    return true;
}

void SdlHapticsService::Detach() {
    if (!attached_) return;
    // The handles belong to the subsystems, so they are closed first.
    CloseDevice();
    SDL_QuitSubSystem(kSubsystems);
    attached_ = false;
    // No device count equals -1, so the next Attach is sure to search.
    devicesSeen_ = -1;
}

void SdlHapticsService::CloseDevice() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (haptic_) SDL_HapticClose(haptic_);
    controller_ = nullptr;
    haptic_ = nullptr;
    deviceName_.clear();
}

bool SdlHapticsService::FindDevice() {
    if (!attached_) return false;
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) CloseDevice();
    if (controller_ || haptic_) return true;
    // Only look again when something was plugged in or out since the last look.
    const int devices = SDL_NumJoysticks() + SDL_NumHaptics();
    if (devices == devicesSeen_) return false;
    devicesSeen_ = devices;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // A pad has to be open before it can be asked about rumble; one without it is closed
        // again.
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        if (SDL_GameControllerHasRumble(pad)) {
            controller_ = pad;
            const char* name = SDL_GameControllerName(pad);
            deviceName_ = name && *name ? name : "a game controller";
            return true;
        }
        SDL_GameControllerClose(pad);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        // Simple rumble must be initialised once per opened device before SDL_HapticRumblePlay
        // works.
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            haptic_ = device;
            const char* name = SDL_HapticName(i);
            deviceName_ = name && *name ? name : "a haptic device";
            return true;
        }
        SDL_HapticClose(device);
    }
    return false;
}

bool SdlHapticsService::Rumble(float low, float high, int ms) {
    if (controller_) return SDL_GameControllerRumble(controller_, Motor(low), Motor(high), static_cast<Uint32>(ms)) == 0;
    // A plain haptic device has one strength: the stronger motor's.
    if (haptic_) return SDL_HapticRumblePlay(haptic_, std::max(low, high), static_cast<Uint32>(ms)) == 0;
    return false;
}

void SdlHapticsService::Play(const haptics::Preset& preset) {
    if (FindDevice()) {
        // The pattern becomes one unbroken rumble over its whole length, pauses included: 106 ms
        // for "success".
        if (Rumble(preset.lowMotor, preset.highMotor, haptics::DurationMs(preset))) {
            haptics::LogPulse(preset, "on " + deviceName_);
            return;
        }
        Log::Info("Haptics: " + deviceName_ + " stopped answering; pulses go to the debug log");
        // devicesSeen_ stays as it was, so the device isn't tried again until the device count
        // differs from the last look.
        CloseDevice();
    }
    LogHapticsService::Play(preset);
}

}  // namespace engine
