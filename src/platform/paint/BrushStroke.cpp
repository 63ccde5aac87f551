#include "platform/paint/BrushStroke.h"

#include <algorithm>
#include <cmath>

#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"

namespace engine {

int BrushStroke::StampsFor(float texels, float diameterTexels) {
    if (!(texels > 0.0f) || !std::isfinite(texels)) return 0;
    // Never closer than a texel: a finer step adds no coverage.
    const float spacing = std::max(1.0f, kSpacing * diameterTexels);
    const float n = std::ceil(texels / spacing);
    return static_cast<int>(std::min(n, static_cast<float>(kMaxStampsPerSegment)));
}

bool BrushStroke::To(DecalPainter& painter, PaintableTexture& target, Vec2 uv, const Vec3& hitNormal,
                     float pressure) {
    return To(painter, target, uv, DecalPainter::OrientationFromNormal(hitNormal), pressure);
}

bool BrushStroke::To(DecalPainter& painter, PaintableTexture& target, Vec2 uv, const Quat& orientation,
                     float pressure) {
    lastStamps_ = 0;
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) {
        Lift();
        return false;
    }
    const bool joins = drawing() && target_.get() == &target;
    bool changed = false;
    if (!joins) {
        changed = painter.Stamp(target, uv, orientation, pressure);
        lastStamps_ = 1;
    } else {
        // The segment and the stamp measured in mask texels; the stamp's square
        // has half-side radius() world units on a surface surfaceSize() wide.
        const float w = static_cast<float>(target.width());
        const float h = static_cast<float>(target.height());
        const Vec2 surface = target.surfaceSize();
        const Vec2 d = (uv - last_) * Vec2(w, h);
        const float diameter = 2.0f * painter.radius() * std::min(w / surface.x, h / surface.y);
        const int n = std::max(1, StampsFor(glm::length(d), diameter));
        // The segment's start was stamped last frame; a still finger stamps once.
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            changed |= painter.Stamp(target, last_ + (uv - last_) * t, orientation, pressure);
        }
        lastStamps_ = n;
    }
    target_ = WeakRef<PaintableTexture>(&target);
    last_ = uv;
    drawing_ = true;
    return changed;
}

}  // namespace engine
