#include "platform/paint/DecalPainter.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "platform/render/Color32.h"

namespace engine {
namespace {

// x / 255 for x < 65536, without a division (checked for every such x).
inline std::uint8_t Div255(std::uint32_t x) { return static_cast<std::uint8_t>((x * 0x8081u) >> 23); }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The first and last index i in [lo, hi] whose texel centre i + 0.5 lies in
// [a, b]; empty (first > last) when none does. Guards against huge or NaN ends
// before anything is cast to int.
inline __attribute__((always_inline)) void TexelSpan(double a, double b, int lo, int hi, int& first, int& last) {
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
inline __attribute__((always_inline)) bool Narrow(double f0, double s, double& lo, double& hi) {
    if (std::fabs(s) < 1e-12) return std::fabs(f0) <= 1.0;
    double a = (-1.0 - f0) / s;
    double b = (1.0 - f0) / s;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
}

// What one row of a stamp needs: the padded brush alpha and the paint.
struct RowBrush {
    const std::uint8_t* alpha;  // brush texel (0, 0) inside the padded copy
    int pw;                     // padded row length
    std::uint64_t strength16;
    std::uint32_t colour[3];
};

// One row's run of texels [x0, x1] and the brush coordinate (16.16) at x0.
struct RowSpan {
    std::uint32_t fx, fy, stepX, stepY;
    int x0, x1;
    bool sampled;  // the row holds coverage samples
};

static_assert((PaintableTexture::kSampleStep & (PaintableTexture::kSampleStep - 1)) == 0,
              "sample columns are picked with a mask");

// Stamps texels x0..x1 of a row (p points at x0), one at a time. Returns the
// change in scraped samples; sets `changed` when any texel got coverage.
//
// A texel already at the paint colour with full alpha blends to itself, for any
// coverage: round((c * (255 - A) + c * A) / 255) = c. Once the stamp is known
// to have changed something, such texels are skipped without sampling the brush.
int StampRowPortable(const RowBrush& b, RowSpan s, std::uint8_t* p, bool& changed) {
    const std::uint32_t cr = b.colour[0], cg = b.colour[1], cb = b.colour[2];
    const std::uint32_t full = cr | (cg << 8) | (cb << 16) | (0xFFu << 24);
    const int pw = b.pw;
    int delta = 0;
    for (int x = s.x0; x <= s.x1; ++x, p += 4, s.fx += s.stepX, s.fy += s.stepY) {
        if (changed && (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24)) == full) continue;
        const int ix = static_cast<std::int32_t>(s.fx) >> 16;  // floor, also below zero
        const int iy = static_cast<std::int32_t>(s.fy) >> 16;
        const std::uint32_t tx = (s.fx >> 8) & 0xFF;
        const std::uint32_t ty = (s.fy >> 8) & 0xFF;
        const std::uint8_t* t = b.alpha + static_cast<std::ptrdiff_t>(iy) * pw + ix;
        const std::uint32_t bottom = t[0] * (256 - tx) + t[1] * tx;
        const std::uint32_t top = t[pw] * (256 - tx) + t[pw + 1] * tx;
        const std::uint64_t a16 = bottom * (256 - ty) + top * ty;  // alpha * 65536
        const std::uint32_t A = static_cast<std::uint32_t>((a16 * b.strength16 + (1ULL << 31)) >> 32);
        if (A == 0) continue;
        const std::uint32_t keep = 255 - A;
        const std::uint32_t oldRed = p[0];
        p[0] = Div255(p[0] * keep + cr * A + 127);
        p[1] = Div255(p[1] * keep + cg * A + 127);
        p[2] = Div255(p[2] * keep + cb * A + 127);
        p[3] = Div255(p[3] * keep + 255 * A + 127);
        changed = true;
        if (s.sampled && (x % PaintableTexture::kSampleStep) == 0)
            delta += static_cast<int>(p[0] > PaintableTexture::kScrapedRedAbove) -
                     static_cast<int>(oldRed > static_cast<std::uint32_t>(PaintableTexture::kScrapedRedAbove));
    }
    return delta;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BURL_STAMP_AVX2 1

// The same rule, eight texels a step. Every lane computes exactly what the
// portable loop does; a lane with no coverage writes its texel back unchanged
// (round(dst * 255 / 255) = dst), so only the lanes past a row's end are masked.
__attribute__((target("avx2"))) int StampRowAvx2(const RowBrush& b, RowSpan s, std::uint8_t* p, bool& changed) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i offX = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(s.stepX)));
    const __m256i offY = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(s.stepY)));
    const __m256i pwv = _mm256_set1_epi32(b.pw);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i k256 = _mm256_set1_epi32(256);
    const __m256i redAbove = _mm256_set1_epi32(PaintableTexture::kScrapedRedAbove);
    const __m256i strength = _mm256_set1_epi64x(static_cast<long long>(b.strength16));
    const __m256i half = _mm256_set1_epi64x(1LL << 31);
    const __m256i full = _mm256_set1_epi32(
        static_cast<int>(b.colour[0] | (b.colour[1] << 8) | (b.colour[2] << 16) | (0xFFu << 24)));
    const __m256i sampleMask = _mm256_set1_epi32(PaintableTexture::kSampleStep - 1);
    // Bytes 0 and 1 of each dword as two 16-bit values; byte 0 of each dword into all four.
    const __m256i pairs = _mm256_setr_epi8(0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1,  //
                                           0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1);
    const __m256i spreadA = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12,  //
                                             0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    const __m256i k255w = _mm256_set1_epi16(255);
    const __m256i k127w = _mm256_set1_epi16(127);
    const __m256i div16 = _mm256_set1_epi16(static_cast<short>(0x8081));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi32(-1);
    // The paint's four channels (alpha 255) for two texels, as 16-bit values.
    const __m256i paint16 = _mm256_unpacklo_epi8(full, zero);
    const int* alpha = reinterpret_cast<const int*>(b.alpha);
    // A brush laid square to the mask (the usual case: a flat piece seen from
    // above) walks one pair of brush rows along the whole mask row, and when it
    // moves less than a brush texel per mask texel, eight texels read at most
    // nine neighbouring brush bytes: two short loads and a lane shuffle stand
    // in for the gathers.
    const bool straight = s.stepY == 0 && s.stepX < 0x10000u;
    const std::uint8_t* rowLo = b.alpha + static_cast<std::ptrdiff_t>(static_cast<std::int32_t>(s.fy) >> 16) * b.pw;
    int delta = 0;
    bool any = changed;
    int x = s.x0;
    for (; x <= s.x1; x += 8, p += 32, s.fx += 8 * s.stepX, s.fy += 8 * s.stepY) {
        // The last step of a row may hold fewer than eight texels: the others
        // are neither read, sampled nor written.
        const int left = s.x1 - x + 1;
        const __m256i valid = left >= 8 ? ones : _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lane);
        const __m256i px = left >= 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
                                     : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), valid);
        if (any && _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi32(px, full), _mm256_xor_si256(valid, ones))) == -1)
            continue;
        const __m256i fx = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(s.fx)), offX);
        const __m256i fy = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(s.fy)), offY);
        const __m256i ix = _mm256_srai_epi32(fx, 16);
        const __m256i tx = _mm256_and_si256(_mm256_srli_epi32(fx, 8), byte);
        const __m256i ty = _mm256_and_si256(_mm256_srli_epi32(fy, 8), byte);
        // Each row's two taps as 16-bit pairs (tap, next tap).
        __m256i pairLo, pairHi;
        if (straight) {
            const int ix0 = static_cast<std::int32_t>(s.fx) >> 16;
            const __m256i rel = _mm256_sub_epi32(ix, _mm256_set1_epi32(ix0));
            const std::uint8_t* t = rowLo + ix0;
            const __m256i lo = _mm256_or_si256(
                _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t))),
                _mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + 1))), 16));
            const __m256i hi = _mm256_or_si256(
                _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + b.pw))),
                _mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + b.pw + 1))),
                                  16));
            pairLo = _mm256_permutevar8x32_epi32(lo, rel);
            pairHi = _mm256_permutevar8x32_epi32(hi, rel);
        } else {
            const __m256i iy = _mm256_srai_epi32(fy, 16);
            const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(iy, pwv), ix);
            // Four brush bytes from each of the two rows; the padded copy has slack past its end.
            const __m256i lo = _mm256_mask_i32gather_epi32(zero, alpha, at, valid, 1);
            const __m256i hi = _mm256_mask_i32gather_epi32(zero, alpha, _mm256_add_epi32(at, pwv), valid, 1);
            pairLo = _mm256_shuffle_epi8(lo, pairs);
            pairHi = _mm256_shuffle_epi8(hi, pairs);
        }
        // Against (256 - tx, tx): one multiply-add per row.
        const __m256i wx = _mm256_or_si256(_mm256_sub_epi32(k256, tx), _mm256_slli_epi32(tx, 16));
        const __m256i bottom = _mm256_madd_epi16(pairLo, wx);
        const __m256i top = _mm256_madd_epi16(pairHi, wx);
        const __m256i a16 = _mm256_add_epi32(_mm256_mullo_epi32(bottom, _mm256_sub_epi32(k256, ty)),
                                             _mm256_mullo_epi32(top, ty));
        // A = (a16 * strength + 2^31) >> 32, in 64 bits: even lanes, then odd lanes.
        const __m256i even = _mm256_add_epi64(_mm256_mul_epu32(a16, strength), half);
        const __m256i odd = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a16, 32), strength), half);
        const __m256i A = _mm256_and_si256(valid, _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA));
        const __m256i none = _mm256_cmpeq_epi32(A, zero);
        if (_mm256_movemask_epi8(none) == -1) continue;
        any = true;
        // The blend in 16-bit lanes, four channels of a texel side by side:
        // dst * (255 - A) + colour * A + 127 stays below 65536, and
        // (x * 0x8081) >> 23 is the high half of the product shifted by 7.
        const __m256i aBytes = _mm256_shuffle_epi8(A, spreadA);
        const __m256i aLo = _mm256_unpacklo_epi8(aBytes, zero);
        const __m256i aHi = _mm256_unpackhi_epi8(aBytes, zero);
        const __m256i sumLo = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(px, zero), _mm256_sub_epi16(k255w, aLo)),
                             _mm256_mullo_epi16(paint16, aLo)),
            k127w);
        const __m256i sumHi = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(px, zero), _mm256_sub_epi16(k255w, aHi)),
                             _mm256_mullo_epi16(paint16, aHi)),
            k127w);
        const __m256i out = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(sumLo, div16), 7),
                                                _mm256_srli_epi16(_mm256_mulhi_epu16(sumHi, div16), 7));
        const __m256i r = _mm256_and_si256(px, byte);
        const __m256i nr = _mm256_and_si256(out, byte);
        if (left >= 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(p), valid, out);
        if (s.sampled) {
            // Sample columns that got coverage: x % step == 0 and A != 0.
            const __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x), lane);
            const __m256i column =
                _mm256_andnot_si256(none, _mm256_cmpeq_epi32(_mm256_and_si256(xs, sampleMask), zero));
            const __m256i nowAbove = _mm256_and_si256(column, _mm256_cmpgt_epi32(nr, redAbove));
            const __m256i wasAbove = _mm256_and_si256(column, _mm256_cmpgt_epi32(r, redAbove));
            delta += __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(nowAbove)))) -
                     __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(wasAbove))));
        }
    }
    changed = any;
    return delta;
}
#endif

// Everything a stamp's rows need, worked out once per stamp.
struct StampPlan {
    double cx, cy, A00, A01, A10, A11, halfW, halfH;
    int y0, y1, bx0, bx1, w;
    std::uint32_t stepX, stepY;
};

// llround for the finite, modest values below: v - trunc(v) is exact, so the
// half-way test is too.
inline long long RoundHalfAway(double v) {
    double t = std::trunc(v);
    if (std::fabs(v - t) >= 0.5) t += v > 0.0 ? 1.0 : -1.0;
    return static_cast<long long>(t);
}

// Walks the stamp's rows, narrowing each to the texels the brush square
// covers. Built twice: once plainly and once for processors with AVX2, where
// the rounding steps are single instructions; both do the same arithmetic.
template <int (*StampRow)(const RowBrush&, RowSpan, std::uint8_t*, bool&)>
inline __attribute__((always_inline)) int StampRows(const StampPlan& k, const RowBrush& rb, std::uint8_t* pixels,
                                                    bool& changed) {
    int delta = 0;
    for (int y = k.y0; y <= k.y1; ++y) {
        const double dy = y + 0.5 - k.cy;
        const double rowBx = k.A01 * dy;
        const double rowBy = k.A11 * dy;
        // Only the x' = x + 0.5 - cx where both brush coordinates stay in [-1, 1].
        double lo = -1e300, hi = 1e300;
        if (!Narrow(rowBx, k.A00, lo, hi) || !Narrow(rowBy, k.A10, lo, hi)) continue;
        int x0, x1;
        TexelSpan(lo + k.cx, hi + k.cx, k.bx0, k.bx1, x0, x1);
        if (x0 > x1) continue;
        const double dx0 = x0 + 0.5 - k.cx;
        const double fx0 = (rowBx + k.A00 * dx0 + 1.0) * k.halfW - 0.5;
        const double fy0 = (rowBy + k.A10 * dx0 + 1.0) * k.halfH - 0.5;
        // 16.16 fixed point; the drift over a row stays far below the border.
        // Stepping is done unsigned so the step past the last texel of a row
        // (which is never read) cannot overflow.
        RowSpan span;
        span.fx = static_cast<std::uint32_t>(RoundHalfAway(fx0 * 65536.0));
        span.fy = static_cast<std::uint32_t>(RoundHalfAway(fy0 * 65536.0));
        span.stepX = k.stepX;
        span.stepY = k.stepY;
        span.x0 = x0;
        span.x1 = x1;
        span.sampled = (y % PaintableTexture::kSampleStep) == 0;
        delta += StampRow(rb, span, pixels + (static_cast<std::size_t>(y) * k.w + x0) * 4, changed);
    }
    return delta;
}

int StampRowsPortable(const StampPlan& k, const RowBrush& rb, std::uint8_t* pixels, bool& changed) {
    return StampRows<&StampRowPortable>(k, rb, pixels, changed);
}

#ifdef BURL_STAMP_AVX2
__attribute__((target("avx2"))) int StampRowsAvx2(const StampPlan& k, const RowBrush& rb, std::uint8_t* pixels,
                                                  bool& changed) {
    return StampRows<&StampRowAvx2>(k, rb, pixels, changed);
}
#endif

using RowsFn = int (*)(const StampPlan&, const RowBrush&, std::uint8_t*, bool&);

bool g_portableOnly = false;

bool CpuHasAvx2() {
#ifdef BURL_STAMP_AVX2
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

RowsFn ChosenRowsFn() {
#ifdef BURL_STAMP_AVX2
    if (!g_portableOnly && CpuHasAvx2()) return &StampRowsAvx2;
#endif
    return &StampRowsPortable;
}

}  // namespace

bool DecalPainter::HasWidePath() { return CpuHasAvx2(); }
void DecalPainter::SetPortablePathOnly(bool on) { g_portableOnly = on; }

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
    // Slack past the end: the wide path reads up to nine bytes where it needs two.
    alpha_.assign(static_cast<std::size_t>(pw) * ph + 16, 0);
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
    const RowBrush rb{alpha, pw, strength16, {cr, cg, cb}};
    StampPlan plan;
    plan.cx = cx;
    plan.cy = cy;
    plan.A00 = A00;
    plan.A01 = A01;
    plan.A10 = A10;
    plan.A11 = A11;
    plan.halfW = halfW;
    plan.halfH = halfH;
    plan.y0 = y0;
    plan.y1 = y1;
    plan.bx0 = bx0;
    plan.bx1 = bx1;
    plan.w = w;
    // The per-texel steps are the same on every row.
    plan.stepX = static_cast<std::uint32_t>(std::llround(A00 * halfW * 65536.0));
    plan.stepY = static_cast<std::uint32_t>(std::llround(A10 * halfH * 65536.0));
    bool changed = false;
    const int delta = ChosenRowsFn()(plan, rb, pixels, changed);
    target.EndPaint(delta, changed);
    return changed;
}

}  // namespace engine
