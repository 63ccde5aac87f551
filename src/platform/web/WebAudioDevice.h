#pragma once
// The browser's sound card: the page's Web Audio context, fed with short
// buffers scheduled one after another on its clock. Browsers start sound only
// after the player touches the page, so the context is made on the first
// touch, click or key; until then what is handed over is dropped (the game's
// sounds are short cues, nothing is owed later).
#include "platform/audio/AudioDevice.h"

namespace engine {

class WebAudioDevice : public AudioDevice {
public:
    ~WebAudioDevice() override;
    bool Open(int sampleRate, std::string& error) override;
    int QueuedFrames() const override;
    void Queue(const float* samples, int frames) override;
    void Close() override;

private:
    int sampleRate_ = 0;
    bool open_ = false;
};

}  // namespace engine
