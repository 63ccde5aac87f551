#pragma once
// Where mixed sound goes: a sound card fed from the main thread. Samples are
// mono floats in -1..1 at the rate the device was opened with.
#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False (with the reason in `error`) when there is no device to play on.
    virtual bool Open(int sampleRate, std::string& error) = 0;
    // Frames handed over and not played yet.
    virtual int QueuedFrames() const = 0;
    virtual void Queue(const float* samples, int frames) = 0;
    virtual void Close() = 0;
};

}  // namespace engine
