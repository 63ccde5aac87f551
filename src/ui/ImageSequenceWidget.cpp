/*
 * Turns played time into a sprite index in LateUpdate and hands the image a new sprite when that
 * index changes. Play rewinds the clock; Stop leaves the current sprite standing.
 */
#include "ui/ImageSequenceWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

void ImageSequenceWidget::Awake() {
    image = GetComponent<engine::Image>();
    if (playOnAwake) Play();
}

void ImageSequenceWidget::Play() {
    totalPlayedTime = 0.0f;
    // -1 matches no sprite, so the next update sets the picture even if it is index 0 again.
    currentSpriteIndex = -1;
    isPlaying_ = true;
}

void ImageSequenceWidget::Stop() { isPlaying_ = false; }

void ImageSequenceWidget::LateUpdate() {
    if (!isPlaying_ || spriteSet.empty() || framesPerSecond <= 0.0f) return;
    const int last = static_cast<int>(spriteSet.size()) - 1;
    int index = static_cast<int>(std::floor(totalPlayedTime / (1.0f / framesPerSecond)));
    index = std::clamp(index, 0, last);
    if (index != currentSpriteIndex) {
        currentSpriteIndex = index;
        if (image) image->SetSprite(spriteSet[static_cast<std::size_t>(index)]);
    }
    const float loop = static_cast<float>(spriteSet.size()) / framesPerSecond;
    // Eight sprites at 10 per second loop in 0.8 s: 0.79 + 0.02 wraps to 0.01.
    totalPlayedTime = std::fmod(totalPlayedTime + engine::Time::deltaTime() * sequenceTimeScale, loop);
    if (totalPlayedTime < 0.0f) totalPlayedTime += loop;
}
