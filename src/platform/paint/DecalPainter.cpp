#include "platform/paint/DecalPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Color32.h"

namespace engine {
namespace {

// x / 255 for x < 65536, without a division (checked for every such x).
inline std::uint8_t Div255(std::uint32_t x) { return static_cast<std::uint8_t>((x * 0x8081u) >> 23); }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The first and last index i in [lo, hi] whose texel centre i + 0.5 lies in
// [a, b]; empty (first > last) when none does. Guards against huge or NaN ends
// before anything is cast to int.
void TexelSpan(double a, double b, int lo, int hi, int& first, int& last) {
    double f = std::ceil(a - 0.5);
    double l = std::floor(b - 0.5);
    if (!(f <= l)) {
        first = 1;
        last = 0;
        return;
    }
    f = std::max(f, static_cast<double>(lo));
    l = std::min(l, static_cast<double>(hi));
    first = static_cast<int>(f);
    last = static_cast<int>(l);
}

// Narrows [lo, hi] to the x' where -1 <= f0 + s * x' <= 1.
bool Narrow(double f0, double s, double& lo, double& hi) {
    if (std::fabs(s) < 1e-12) return std::fabs(f0) <= 1.0;
    double a = (-1.0 - f0) / s;
    double b = (1.0 - f0) / s;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
}

}  // namespace

Texture2D* DecalPainter::texture() const {
    if (Texture2D* t = brush_.get()) return t;
    return &DefaultBrush();
}

Texture2D& DecalPainter::DefaultBrush() {
    static Texture2D* brush = [] {
        constexpr int kSize = 64;
        auto* t = new Texture2D(kSize, kSize, "DefaultSoftBrush");
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / (kSize * 0.5f) - 1.0f;
                const float dy = (y + 0.5f) / (kSize * 0.5f) - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                float a = 1.0f;
                if (d >= 1.0f) {
                    a = 0.0f;
                } else if (d > 0.5f) {
                    const float s = (d - 0.5f) / 0.5f;
                    a = 1.0f - s * s * (3.0f - 2.0f * s);
                }
                t->SetPixel32(x, y, {255, 255, 255, UnitToByte(a)});
            }
        }
        return t;
    }();
    return *brush;
}

Quat DecalPainter::OrientationFromNormal(const Vec3& normal, const Vec3& up) {
    const float len = glm::length(normal);
    if (!(len > 1e-6f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 forward = -normal / len;
    Vec3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-5f) right = glm::cross(Vec3(0.0f, 0.0f, 1.0f), forward);
    if (glm::length(right) < 1e-5f) right = glm::cross(Vec3(1.0f, 0.0f, 0.0f), forward);
    right = glm::normalize(right);
    const Vec3 newUp = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, newUp, forward));
}

void DecalPainter::RefreshBrush(const Texture2D& brush) {
    if (alphaOf_ == &brush && alphaVersion_ == brush.version() && !alphaLife_.expired()) return;
    // Alpha only, with a border of kPad texels repeating the edge, so the
    // bilinear tap never needs a bounds check.
    alphaW_ = brush.width();
    alphaH_ = brush.height();
    const int pw = alphaW_ + 2 * kPad;
    const int ph = alphaH_ + 2 * kPad;
    alpha_.assign(static_cast<std::size_t>(pw) * ph, 0);
    const std::uint8_t* p = brush.data();
    if (alphaW_ > 0 && alphaH_ > 0) {
        for (int y = 0; y < ph; ++y) {
            const int sy = std::clamp(y - kPad, 0, alphaH_ - 1);
            for (int x = 0; x < pw; ++x) {
                const int sx = std::clamp(x - kPad, 0, alphaW_ - 1);
                alpha_[static_cast<std::size_t>(y) * pw + x] = p[(static_cast<std::size_t>(sy) * alphaW_ + sx) * 4 + 3];
            }
        }
    }
    alphaOf_ = &brush;
    alphaLife_ = brush.LifeToken();
    alphaVersion_ = brush.version();
}

bool DecalPainter::Stamp(PaintableTexture& target, Vec2 uv, const Quat& orientation, float pressure) {
    if (!target.activated()) return false;
    const float strength = opacity_ * Clamp01(pressure) * Clamp01(color_.a);
    if (!(strength > 0.0f) || !(radius_ > 0.0f) || !std::isfinite(uv.x) || !std::isfinite(uv.y)) return false;
    const int w = target.width();
    const int h = target.height();
    if (w <= 0 || h <= 0) return false;
    RefreshBrush(*texture());
    if (alphaW_ <= 0 || alphaH_ <= 0) return false;
    // The 16.16 fixed-point brush coordinates below hold brushes up to 16384 texels a side.
    if (alphaW_ > 16384 || alphaH_ > 16384) return false;

    // Brush axes on the surface, in the surface's (u, v) world directions.
    const Vec3 su = target.surfaceU();
    const Vec3 sv = target.surfaceV();
    const Vec3 R = orientation * Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 U = orientation * Vec3(0.0f, 1.0f, 0.0f);
    glm::dvec2 r2(glm::dot(R, su), glm::dot(R, sv));
    glm::dvec2 u2(glm::dot(U, su), glm::dot(U, sv));
    const double lr = glm::length(r2);
    const double lu = glm::length(u2);
    double det = 0.0;
    if (lr > 1e-6 && lu > 1e-6) {
        r2 /= lr;
        u2 /= lu;
        det = r2.x * u2.y - u2.x * r2.y;
    }
    if (std::fabs(det) < 1e-3) {  // brush seen edge-on: lay it flat and upright
        r2 = {1.0, 0.0};
        u2 = {0.0, 1.0};
        det = 1.0;
    }

    // A surface offset d (world units) maps to brush coordinates b in [-1, 1]^2 by
    // b = inverse([r2 u2]) * d / radius. Fold the texel-to-world scale in, so b
    // follows directly from texel offsets: b = A * (tx - cx, ty - cy).
    const Vec2 surf = target.surfaceSize();
    const double texelU = static_cast<double>(surf.x) / w;  // world units per texel
    const double texelV = static_cast<double>(surf.y) / h;
    const double k = 1.0 / (det * radius_);
    const double A00 = u2.y * k * texelU, A01 = -u2.x * k * texelV;
    const double A10 = -r2.y * k * texelU, A11 = r2.x * k * texelV;
    const double cx = static_cast<double>(uv.x) * w;
    const double cy = static_cast<double>(uv.y) * h;
    const double extX = radius_ * (std::fabs(r2.x) + std::fabs(u2.x)) / texelU;
    const double extY = radius_ * (std::fabs(r2.y) + std::fabs(u2.y)) / texelV;

    int y0, y1, bx0, bx1;
    TexelSpan(cy - extY, cy + extY, 0, h - 1, y0, y1);
    TexelSpan(cx - extX, cx + extX, 0, w - 1, bx0, bx1);
    if (y0 > y1 || bx0 > bx1) return false;

    const std::uint32_t cr = UnitToByte(color_.r);
    const std::uint32_t cg = UnitToByte(color_.g);
    const std::uint32_t cb = UnitToByte(color_.b);
    // Coverage byte A = round(alpha * strength), in fixed point: the brush tap
    // carries 16 fractional bits and strength 16 more.
    const std::uint64_t strength16 = static_cast<std::uint64_t>(std::lround(static_cast<double>(strength) * 65536.0));
    const int pw = alphaW_ + 2 * kPad;
    const std::uint8_t* alpha = alpha_.data() + static_cast<std::size_t>(kPad) * pw + kPad;
    // Brush texel coordinate = (b + 1) / 2 * size - 0.5, affine in the mask texel.
    const double halfW = 0.5 * alphaW_;
    const double halfH = 0.5 * alphaH_;

    std::uint8_t* pixels = target.BeginPaint();
    int delta = 0;
    bool changed = false;
    for (int y = y0; y <= y1; ++y) {
        const double dy = y + 0.5 - cy;
        const double rowBx = A01 * dy;
        const double rowBy = A11 * dy;
        // Only the x' = x + 0.5 - cx where both brush coordinates stay in [-1, 1].
        double lo = -1e300, hi = 1e300;
        if (!Narrow(rowBx, A00, lo, hi) || !Narrow(rowBy, A10, lo, hi)) continue;
        int x0, x1;
        TexelSpan(lo + cx, hi + cx, bx0, bx1, x0, x1);
        if (x0 > x1) continue;
        const double dx0 = x0 + 0.5 - cx;
        const double fx0 = (rowBx + A00 * dx0 + 1.0) * halfW - 0.5;
        const double fy0 = (rowBy + A10 * dx0 + 1.0) * halfH - 0.5;
        // 16.16 fixed point; the drift over a row stays far below the border.
        // Stepping is done unsigned so the step past the last texel of a row
        // (which is never read) cannot overflow.
        std::uint32_t fx = static_cast<std::uint32_t>(std::llround(fx0 * 65536.0));
        std::uint32_t fy = static_cast<std::uint32_t>(std::llround(fy0 * 65536.0));
        const std::uint32_t stepX = static_cast<std::uint32_t>(std::llround(A00 * halfW * 65536.0));
        const std::uint32_t stepY = static_cast<std::uint32_t>(std::llround(A10 * halfH * 65536.0));
        std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * w + x0) * 4;
        const bool sampledRow = (y % PaintableTexture::kSampleStep) == 0;
        for (int x = x0; x <= x1; ++x, p += 4, fx += stepX, fy += stepY) {
            const int ix = static_cast<std::int32_t>(fx) >> 16;  // floor, also below zero
            const int iy = static_cast<std::int32_t>(fy) >> 16;
            const std::uint32_t tx = (fx >> 8) & 0xFF;
            const std::uint32_t ty = (fy >> 8) & 0xFF;
            const std::uint8_t* t = alpha + static_cast<std::ptrdiff_t>(iy) * pw + ix;
            const std::uint32_t bottom = t[0] * (256 - tx) + t[1] * tx;
            const std::uint32_t top = t[pw] * (256 - tx) + t[pw + 1] * tx;
            const std::uint64_t a16 = bottom * (256 - ty) + top * ty;  // alpha * 65536
            const std::uint32_t A = static_cast<std::uint32_t>((a16 * strength16 + (1ULL << 31)) >> 32);
            if (A == 0) continue;
            const std::uint32_t keep = 255 - A;
            const std::uint32_t oldRed = p[0];
            p[0] = Div255(p[0] * keep + cr * A + 127);
            p[1] = Div255(p[1] * keep + cg * A + 127);
            p[2] = Div255(p[2] * keep + cb * A + 127);
            p[3] = Div255(p[3] * keep + 255 * A + 127);
            changed = true;
            if (sampledRow && (x % PaintableTexture::kSampleStep) == 0)
                delta += static_cast<int>(p[0] > PaintableTexture::kScrapedRedAbove) -
                         static_cast<int>(oldRed > static_cast<std::uint32_t>(PaintableTexture::kScrapedRedAbove));
        }
    }
    target.EndPaint(delta, changed);
    return changed;
}

}  // namespace engine
