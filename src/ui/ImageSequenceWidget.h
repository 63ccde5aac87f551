#pragma once
// Plays a list of pictures on its image at a fixed rate, looping, after every frame.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Image;
}

class ImageSequenceWidget : public engine::Component {
public:
    std::vector<std::string> spriteSet;  // sprite names
    bool playOnAwake = true;
    float framesPerSecond = 10.0f;
    float sequenceTimeScale = 1.0f;

    engine::Image* image = nullptr;  // taken from the same object
    float totalPlayedTime = 0.0f;
    int currentSpriteIndex = -1;

    bool IsPlaying() const { return isPlaying_; }
    void Play();
    void Stop();

    void Awake() override;
    void LateUpdate() override;

private:
    bool isPlaying_ = false;
};
