#pragma once
// The sound card through SDL2's audio queue: mono floats, fed from the main thread.
#include <cstdint>

#include "platform/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    ~SdlAudioDevice() override;
    bool Open(int sampleRate, std::string& error) override;
    int QueuedFrames() const override;
    void Queue(const float* samples, int frames) override;
    void Close() override;

private:
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace engine
