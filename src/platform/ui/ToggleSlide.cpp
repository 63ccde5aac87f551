/*
 * Follows the knob's box and the track's colour once a frame and, when either changes, eases the
 * two pictures from where they are now to the new end.
 */
#include "platform/ui/ToggleSlide.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void ToggleSlide::LateUpdate() {
    if (!knob || !knobFace) return;
    const Vec2 at = knob->anchoredPosition();
    const Color colour = track ? track->color() : Color::White();
    if (!started_) {
        started_ = true;
        knobAt_ = at;
        colourFrom_ = colourTo_ = shown_ = colour;
        if (trackFace) trackFace->SetColor(colour);
        return;
    }
    // Re-expressing the offset against the moved box keeps the picture still on screen: a box
    // going from x -20 to 20 with its picture centred gives -40, which then shrinks to 0. A flip
    // halfway through a slide works the same way.
    if (at != knobAt_ || !(colour == colourTo_)) {
        // A new end: start from wherever the pictures are now.
        slideFrom_ = knobFace->anchoredPosition() + (knobAt_ - at);
        knobAt_ = at;
        colourFrom_ = shown_;
        colourTo_ = colour;
        progress_ = 0.0f;
    }
    if (progress_ >= 1.0f) return;
    progress_ = std::min(1.0f, progress_ + Time::unscaledDeltaTime() / kSeconds);
    const float eased = progress_ * progress_ * (3.0f - 2.0f * progress_);
    knobFace->SetAnchoredPosition(slideFrom_ * (1.0f - eased));
    shown_ = Color::Lerp(colourFrom_, colourTo_, eased);
    if (trackFace) trackFace->SetColor(shown_);
}

}  // namespace engine
