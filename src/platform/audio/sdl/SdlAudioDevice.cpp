#include "platform/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

namespace engine {

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(int sampleRate, std::string& error) {
    if (device_) return true;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        // The subsystem stays up until Close: shutting it down waits for SDL's
        // device-watch thread (about 0.1 s), which a machine without a sound card
        // would otherwise pay in the middle of its first frame.
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

int SdlAudioDevice::QueuedFrames() const {
    return device_ ? static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float)) : 0;
}

void SdlAudioDevice::Queue(const float* samples, int frames) {
    if (device_ && frames > 0) SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * sizeof(float)));
}

void SdlAudioDevice::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

}  // namespace engine
