#pragma once
// A finger's line of stamps. Input arrives once a frame, and a quick swipe
// moves the finger far between two frames; stamping only where the finger is
// each frame would leave a row of dots. A stroke remembers where its last
// stamp landed and lays stamps along the straight line from there to the new
// point, a quarter of the stamp's diameter apart, so the line comes out
// unbroken at any speed. A finger held still stamps once a frame, as before.
//
// A stroke never joins two targets, and Lift() ends it: the next point starts
// a new line with a single stamp. The stages lift a stroke when the finger
// lands or leaves, when its ray misses the surface, and when the surface is
// reset or swapped for the next one.
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

namespace engine {

class DecalPainter;
class PaintableTexture;

class BrushStroke {
public:
    // Stamps lie this share of the stamp's diameter apart along a segment.
    static constexpr float kSpacing = 0.25f;
    // At most this many stamps for one segment (one frame): the spacing then
    // widens. The game's brushes never get there: a segment along the whole
    // diagonal of the mask takes 47 bark stamps (a stamp is 0.12 of the mask
    // wide) and 16 spray stamps (0.36).
    static constexpr int kMaxStampsPerSegment = 256;

    // Continues the stroke to texture coordinate uv (a new stroke starts with
    // one stamp there). Returns whether any texel changed coverage.
    bool To(DecalPainter& painter, PaintableTexture& target, Vec2 uv, const Quat& orientation, float pressure = 1.0f);
    // Oriented to look along the reversed surface normal with world up as up.
    bool To(DecalPainter& painter, PaintableTexture& target, Vec2 uv, const Vec3& hitNormal, float pressure = 1.0f);

    // Ends the stroke: the next point does not join this one.
    void Lift() {
        target_.Reset();
        drawing_ = false;
    }
    bool drawing() const { return drawing_ && target_.get() != nullptr; }
    // Where the last stamp landed (meaningful while drawing()).
    Vec2 last() const { return last_; }
    // Stamps the last call of To laid.
    int lastStampCount() const { return lastStamps_; }

    // How many stamps a segment of `texels` mask texels takes with a stamp of
    // `diameterTexels` (0 for a segment too short to need one past its start).
    static int StampsFor(float texels, float diameterTexels);

private:
    WeakRef<PaintableTexture> target_;
    Vec2 last_{0.0f, 0.0f};
    bool drawing_ = false;
    int lastStamps_ = 0;
};

}  // namespace engine
