#pragma once
// A finger swiping over a square mask at a steady speed, in mask coordinates:
// across, a row down, back across; past the last row it starts again at the
// top. With a speed of 0 it instead flings from corner to corner every frame
// (the longest segment there is).
#include <algorithm>

#include "platform/math/MathTypes.h"

class ZigzagFinger {
public:
    struct Move {
        engine::Vec2 at;
        bool backToTop = false;  // the finger left the last row for the first again
    };

    // texelsPerFrame on a mask maskSize texels wide; rowStep is the drop
    // between rows, in mask units.
    ZigzagFinger(int maskSize, float texelsPerFrame, float rowStep)
        : step_(texelsPerFrame / static_cast<float>(maskSize)), rowStep_(rowStep), fling_(texelsPerFrame <= 0.0f) {}

    // Where the finger is on the next frame.
    Move Next() {
        Move move;
        if (fling_) {
            at_ = (frame_ % 2) ? engine::Vec2(0.02f, 0.02f) : engine::Vec2(0.98f, 0.98f);
        } else {
            at_.x += dir_ * step_;
            if (at_.x > 0.95f || at_.x < 0.05f) {
                dir_ = -dir_;
                at_.x = std::clamp(at_.x, 0.05f, 0.95f);
                at_.y += rowStep_;
                if (at_.y > 0.9f) {
                    at_.y = 0.1f;
                    move.backToTop = true;
                }
            }
        }
        ++frame_;
        move.at = at_;
        return move;
    }

private:
    float step_;
    float rowStep_;
    bool fling_;
    engine::Vec2 at_{0.1f, 0.1f};
    float dir_ = 1.0f;
    long frame_ = 0;
};
