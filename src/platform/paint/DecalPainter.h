#pragma once
// Stamps a brush into a PaintableTexture: the scraper's marks and the spray
// can's paint. The brush is a picture whose alpha is the stamp's shape (a soft
// round one unless a brush texture is set), laid on the surface as a square of
// half-side radius() world units, centred on the hit's texture coordinate and
// turned by the stamp's orientation.
//
// Pixel rule, per mask texel the square covers: coverage
//   k = brush alpha (bilinear, 8-bit weights) * opacity * pressure * colour
//   alpha, rounded to a byte A;
// then each colour byte becomes round((dst * (255 - A) + colour * A) / 255)
// and alpha becomes round((dst * (255 - A) + 255 * A) / 255). On a mask that
// starts transparent this leaves premultiplied paint (colour * coverage,
// alpha = coverage), which is what the mask blits expect. Texels outside the
// texture are clipped, never wrapped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/Texture2D.h"

namespace engine {

class DecalPainter : public Component {
public:
    DecalPainter() = default;

    // The brush in use: the one set, or the default soft round brush.
    Texture2D* texture() const;
    // Null (or a brush that is later destroyed) falls back to the default.
    void SetTexture(Texture2D* brush) { brush_ = brush; }

    // Half the side of the stamp's square, in world units on the surface.
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r > 0.0f ? r : 0.0f; }
    // 0..1.
    float opacity() const { return opacity_; }
    void SetOpacity(float o) { opacity_ = o < 0.0f ? 0.0f : (o > 1.0f ? 1.0f : o); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    // Stamps at texture coordinate uv. The orientation's x axis is the brush's
    // right and its y axis the brush's up, both projected onto the surface.
    // Returns whether any texel changed coverage. Inactive targets are left alone.
    bool Stamp(PaintableTexture& target, Vec2 uv, const Quat& orientation, float pressure = 1.0f);
    // Oriented to look along the reversed surface normal with world up as up.
    bool Stamp(PaintableTexture& target, Vec2 uv, const Vec3& hitNormal, float pressure = 1.0f) {
        return Stamp(target, uv, OrientationFromNormal(hitNormal), pressure);
    }

    // Looks along -normal with `up` as up; when the normal is parallel to up,
    // world forward (+z) stands in for up so a flat piece gets the upright brush.
    static Quat OrientationFromNormal(const Vec3& normal, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));
    // 64 by 64 white, alpha 1 inside half the radius, easing to 0 at the rim.
    static Texture2D& DefaultBrush();

    // Stamps run eight texels a step where the processor can (AVX2 on x86-64)
    // and one at a time elsewhere; both give the same bytes. Tests and
    // benchmarks can hold every stamp to the one-at-a-time path.
    static bool HasWidePath();
    static void SetPortablePathOnly(bool on);

private:
    void RefreshBrush(const Texture2D& brush);
    static constexpr int kPad = 2;  // border texels around the cached brush alpha

    WeakRef<Texture2D> brush_;
    float radius_ = 0.1f;
    float opacity_ = 1.0f;
    Color color_ = Color::White();
    // Alpha of the brush with a repeated border, cached so a stamp reads one
    // byte per tap; rebuilt only when the brush or its version changes.
    std::vector<std::uint8_t> alpha_;
    int alphaW_ = 0;
    int alphaH_ = 0;
    const Texture2D* alphaOf_ = nullptr;
    std::weak_ptr<const int> alphaLife_;  // tells a new brush at a dead one's address apart
    std::uint64_t alphaVersion_ = 0;
};

}  // namespace engine
