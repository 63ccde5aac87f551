#include "platform/render/Graphics.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define BURL_BLEND_AVX2 1
#endif
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

enum class BlitRule { Copy, AlphaMask, AlphaMaskInverted };

BlitRule RuleFor(const Material* material) {
    if (!material) return BlitRule::Copy;
    const std::string& s = material->shaderName();
    if (s == Graphics::kAlphaMaskShader) return BlitRule::AlphaMask;
    if (s == Graphics::kAlphaMaskInvertedShader) return BlitRule::AlphaMaskInverted;
    if (!s.empty() && s != Graphics::kCopyShader)
        Log::Warning("Blit: no pixel rule for shader \"" + s + "\", copying instead");
    return BlitRule::Copy;
}

// Byte to 0..1, exactly as b / 255.0f, without a division per channel.
struct UnitTable {
    float v[256];
    UnitTable() {
        for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
    }
};
const UnitTable kUnit;

int WrapIndex(int i, int n, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Repeat) {
        i %= n;
        return i < 0 ? i + n : i;
    }
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// Taps and weights along one axis: for each destination index, the two source
// indices and the weight of the second, as Texture::Sample would pick them at
// the destination texel centre. Point filtering uses one tap.
void AxisTaps(int dstSize, int srcSize, FilterMode filter, TextureWrapMode wrap, std::vector<int>& i0,
              std::vector<int>& i1, std::vector<float>& t) {
    i0.resize(static_cast<std::size_t>(dstSize));
    i1.resize(static_cast<std::size_t>(dstSize));
    t.resize(static_cast<std::size_t>(dstSize));
    for (int d = 0; d < dstSize; ++d) {
        const float f = (static_cast<float>(d) + 0.5f) / static_cast<float>(dstSize) * static_cast<float>(srcSize);
        const auto k = static_cast<std::size_t>(d);
        if (filter == FilterMode::Point) {
            i0[k] = i1[k] = WrapIndex(static_cast<int>(std::floor(f)), srcSize, wrap);
            t[k] = 0.0f;
        } else {
            const float s = f - 0.5f;
            const float fl = std::floor(s);
            i0[k] = WrapIndex(static_cast<int>(fl), srcSize, wrap);
            i1[k] = WrapIndex(static_cast<int>(fl) + 1, srcSize, wrap);
            t[k] = s - fl;
        }
    }
}

// Reads one input at destination texel (x, y): straight from the texel when the
// sizes match, else filtered at the texel centre through per-axis tap tables
// (built once per blit, so the per-pixel cost is four fetches).
class Input {
public:
    Input(const Texture* t, int dw, int dh) : t_(t) {
        if (!t_) return;
        same_ = t->width() == dw && t->height() == dh;
        if (!same_) {
            AxisTaps(dw, t->width(), t->filterMode(), t->wrapMode(), x0_, x1_, tx_);
            AxisTaps(dh, t->height(), t->filterMode(), t->wrapMode(), y0_, y1_, ty_);
        }
    }
    bool present() const { return t_ != nullptr; }
    void BeginRow(int y) {
        if (!t_) return;
        const std::size_t stride = static_cast<std::size_t>(t_->width()) * 4;
        if (same_) {
            r0_ = t_->data() + static_cast<std::size_t>(y) * stride;
            return;
        }
        r0_ = t_->data() + static_cast<std::size_t>(y0_[static_cast<std::size_t>(y)]) * stride;
        r1_ = t_->data() + static_cast<std::size_t>(y1_[static_cast<std::size_t>(y)]) * stride;
        wy_ = ty_[static_cast<std::size_t>(y)];
    }
    [[gnu::always_inline]] Vec4 At(int x) const {
        if (same_) {
            const std::uint8_t* p = r0_ + static_cast<std::size_t>(x) * 4;
            return Vec4(kUnit.v[p[0]], kUnit.v[p[1]], kUnit.v[p[2]], kUnit.v[p[3]]);
        }
        const auto k = static_cast<std::size_t>(x);
        const std::size_t a = static_cast<std::size_t>(x0_[k]) * 4;
        const std::size_t b = static_cast<std::size_t>(x1_[k]) * 4;
        const float wx = tx_[k];
        const Vec4 bottom = Texel(r0_ + a) * (1.0f - wx) + Texel(r0_ + b) * wx;
        const Vec4 top = Texel(r1_ + a) * (1.0f - wx) + Texel(r1_ + b) * wx;
        return (bottom * (1.0f - wy_) + top * wy_) * (1.0f / 255.0f);
    }

private:
    static Vec4 Texel(const std::uint8_t* p) { return Vec4(p[0], p[1], p[2], p[3]); }

    const Texture* t_;
    bool same_ = false;
    std::vector<int> x0_, x1_, y0_, y1_;
    std::vector<float> tx_, ty_;
    const std::uint8_t* r0_ = nullptr;
    const std::uint8_t* r1_ = nullptr;
    float wy_ = 0.0f;
};

// Two filtered source rows mixed down to a destination row: out[i] =
// (r0[i] * wy0 + r1[i] * wy) * (1 / 255), as Input::At mixes its rows.
void MixRows(float* out, const float* r0, const float* r1, std::size_t n, float wy0, float wy);

// One input read at the destination's size a row at a time, for the masked
// blends of pictures of other sizes: each source row it reads is filtered
// across once (kept while the next destination rows read it too), then the
// two rows are mixed down. The same single-precision operations in the same
// order as Input::At, so the bytes come out the same; with `alphaOnly` only the
// fourth channel is kept (a mask is read for its alpha alone).
class SampledRows {
public:
    SampledRows(const Texture* t, int dw, int dh, bool alphaOnly)
        : t_(t), dw_(dw), channels_(alphaOnly ? 1 : 4), first_(alphaOnly ? 3 : 0) {
        if (!t_) return;
        AxisTaps(dw, t->width(), t->filterMode(), t->wrapMode(), x0_, x1_, tx_);
        AxisTaps(dh, t->height(), t->filterMode(), t->wrapMode(), y0_, y1_, ty_);
        const std::size_t n = static_cast<std::size_t>(dw) * static_cast<std::size_t>(channels_);
        for (Slot& s : slots_) s.values.resize(n);
        row_.resize(n);
    }
    // The row's values, channels() floats a texel, 0..1; null without a picture.
    const float* Row(int y) {
        if (!t_) return nullptr;
        const auto k = static_cast<std::size_t>(y);
        const int bottomSlot = Across(y0_[k], -1);
        const int topSlot = Across(y1_[k], bottomSlot);
        const float* r0 = slots_[bottomSlot].values.data();
        const float* r1 = slots_[topSlot].values.data();
        const float wy = ty_[k], wy0 = 1.0f - wy;
        MixRows(row_.data(), r0, r1, row_.size(), wy0, wy);
        return row_.data();
    }

private:
    struct Slot {
        int source = -1;
        std::vector<float> values;
    };
    // The slot holding source row `y` filtered across; never the slot `keep`.
    int Across(int y, int keep) {
        for (int i = 0; i < 2; ++i)
            if (slots_[i].source == y) return i;
        const int i = keep == 0 ? 1 : (keep == 1 ? 0 : next_);
        next_ = 1 - i;
        Slot& slot = slots_[i];
        slot.source = y;
        const std::uint8_t* row = t_->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(t_->width()) * 4;
        float* out = slot.values.data();
        for (int x = 0; x < dw_; ++x) {
            const auto k = static_cast<std::size_t>(x);
            const std::uint8_t* a = row + static_cast<std::size_t>(x0_[k]) * 4 + first_;
            const std::uint8_t* b = row + static_cast<std::size_t>(x1_[k]) * 4 + first_;
            const float wx = tx_[k], wx0 = 1.0f - wx;
            float* o = out + k * static_cast<std::size_t>(channels_);
#if defined(__SSE2__)
            if (channels_ == 4) {
                auto texel = [](const std::uint8_t* p) {  // four bytes to four floats
                    std::int32_t word;
                    std::memcpy(&word, p, 4);
                    const __m128i z = _mm_setzero_si128();
                    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), z), z));
                };
                _mm_storeu_ps(o, _mm_add_ps(_mm_mul_ps(texel(a), _mm_set1_ps(wx0)), _mm_mul_ps(texel(b), _mm_set1_ps(wx))));
                continue;
            }
#endif
            for (int c = 0; c < channels_; ++c) o[c] = static_cast<float>(a[c]) * wx0 + static_cast<float>(b[c]) * wx;
        }
        return i;
    }

    const Texture* t_;
    int dw_;
    int channels_;
    int first_;
    std::vector<int> x0_, x1_, y0_, y1_;
    std::vector<float> tx_, ty_;
    Slot slots_[2];
    int next_ = 0;
    std::vector<float> row_;
};

// Whether a byte read in as b / 255 comes back out as b, for every byte (so a
// same-size copy is a plain copy of the bytes).
bool BytesRoundTrip() {
    static const bool same = [] {
        for (int i = 0; i < 256; ++i)
            if (UnitToByte(kUnit.v[i]) != i) return false;
        return true;
    }();
    return same;
}


#ifdef BURL_BLEND_AVX2
bool CpuHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

__attribute__((target("avx2"))) std::size_t MixRowsAvx2(float* out, const float* r0, const float* r1, std::size_t n,
                                                        float wy0, float wy) {
    const __m256 a = _mm256_set1_ps(wy0), b = _mm256_set1_ps(wy), unit = _mm256_set1_ps(1.0f / 255.0f);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(out + i, _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(r0 + i), a),
                                                              _mm256_mul_ps(_mm256_loadu_ps(r1 + i), b)),
                                                unit));
    return i;
}

// One destination row of the masked blend, two texels a step with their eight
// channels side by side: the paint from
// its bytes (`pb`, when of the destination's size) or its sampled row (`pr`),
// the mask's alpha from its sampled row (`mr`) or bytes (`mb`) or none, the
// grain likewise (`gr`, `gb`). The same operations, in the same order, as the
// one-texel loop in Graphics::Blit; a byte becomes b / 255.0f by a correctly
// rounded division, which is how the table of those values is made. Returns
// how many texels it did (an even count); the caller does the rest. Pictures
// all of one size pass their whole area as one row of bytes.
__attribute__((target("avx2"))) std::size_t BlendRowAvx2(std::uint8_t* d, std::size_t texels, const std::uint8_t* pb,
                                                         const float* pr, const float* mr, const std::uint8_t* mb,
                                                         const float* gr, const std::uint8_t* gb, bool inverted,
                                                         Vec3 tint) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 k255 = _mm256_set1_ps(255.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 rgbMask = _mm256_castsi256_ps(_mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0));
    const __m256 alphaOne = _mm256_setr_ps(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    const __m256 tintv = _mm256_setr_ps(tint.x, tint.y, tint.z, 1.0f, tint.x, tint.y, tint.z, 1.0f);
    const __m256i gather = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);  // each texel's mask over its channels
    // b[c] / 255 per channel of two texels, by the correctly rounded division the table is made with.
#define BURL_UNIT2(b) \
    _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)))), k255)
    const std::size_t pairs = texels / 2 * 2;
    for (std::size_t i = 0; i < pairs; i += 2) {
        std::uint8_t* o = d + i * 4;
        __m256 pv = pb ? BURL_UNIT2(pb + i * 4) : _mm256_loadu_ps(pr + i * 4);
        __m256 m;
        if (mr)
            m = _mm256_permutevar8x32_ps(
                _mm256_castps128_ps256(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(mr + i)))), spread);
        else if (mb)
            m = _mm256_permute_ps(BURL_UNIT2(mb + i * 4), _MM_SHUFFLE(3, 3, 3, 3));
        else
            m = one;
        if (inverted) {
            m = _mm256_sub_ps(one, m);
            __m256 t = tintv;
            if (gr)
                t = _mm256_mul_ps(t, _mm256_or_ps(_mm256_and_ps(_mm256_loadu_ps(gr + i * 4), rgbMask), alphaOne));
            else if (gb)
                t = _mm256_mul_ps(t, _mm256_or_ps(_mm256_and_ps(BURL_UNIT2(gb + i * 4), rgbMask), alphaOne));
            pv = _mm256_mul_ps(pv, t);
        }
        const __m256 q = _mm256_mul_ps(pv, m);
        const __m256 keep = _mm256_sub_ps(one, _mm256_permute_ps(q, _MM_SHUFFLE(3, 3, 3, 3)));
        __m256 r = _mm256_add_ps(q, _mm256_mul_ps(BURL_UNIT2(o), keep));
        r = _mm256_min_ps(_mm256_max_ps(r, zero), one);
        const __m256i words = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(r, k255), half));
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(words, words), _mm256_setzero_si256());
        const __m128i two = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, gather));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), two);
    }
#undef BURL_UNIT2
    return pairs;
}
#endif

void MixRows(float* out, const float* r0, const float* r1, std::size_t n, float wy0, float wy) {
    std::size_t i = 0;
#ifdef BURL_BLEND_AVX2
    if (CpuHasAvx2()) i = MixRowsAvx2(out, r0, r1, n, wy0, wy);
#endif
#if defined(__SSE2__)
    const __m128 a = _mm_set1_ps(wy0), b = _mm_set1_ps(wy), unit = _mm_set1_ps(1.0f / 255.0f);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i,
                      _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(r0 + i), a), _mm_mul_ps(_mm_loadu_ps(r1 + i), b)), unit));
#endif
    for (; i < n; ++i) out[i] = (r0[i] * wy0 + r1[i] * wy) * (1.0f / 255.0f);
}
}  // namespace

void Graphics::Blit(const Texture& srcIn, RenderTexture& dst, const Material* material) {
    const int dw = dst.width();
    const int dh = dst.height();
    if (dw == 0 || dh == 0) return;
    const BlitRule rule = RuleFor(material);

    // Drawing a picture onto itself reads from a snapshot, as a GPU would need a copy too.
    std::unique_ptr<RenderTexture> snapshot;
    const Texture* src = &srcIn;
    if (src == &dst) {
        snapshot = std::make_unique<RenderTexture>(dw, dh);
        std::memcpy(snapshot->MutableData(), dst.data(), dst.byteSize());
        snapshot->SetFilterMode(dst.filterMode());
        snapshot->SetWrapMode(dst.wrapMode());
        src = snapshot.get();
    }
    if (src->width() == 0 || src->height() == 0) return;

    if (rule == BlitRule::Copy) {
        std::uint8_t* out = dst.MutableData();
        const std::size_t texels = static_cast<std::size_t>(dw) * dh;
        if (src->width() == dw && src->height() == dh && BytesRoundTrip()) {
            std::memcpy(out, src->data(), texels * 4);
            dst.MarkModified();
            return;
        }
        if (src->width() == 1 && src->height() == 1) {
            // Every tap of a one-texel picture reads that texel, so every
            // texel of the copy is the same: work out the first, fill with it.
            Input one(src, dw, dh);
            one.BeginRow(0);
            const Vec4 p = one.At(0);
            const std::uint8_t texel[4] = {UnitToByte(p.x), UnitToByte(p.y), UnitToByte(p.z), UnitToByte(p.w)};
            std::uint32_t word;
            std::memcpy(&word, texel, 4);
            for (std::size_t i = 0; i < texels; ++i) std::memcpy(out + i * 4, &word, 4);
            dst.MarkModified();
            return;
        }
    }

    const Texture* maskTex = material && rule != BlitRule::Copy ? material->GetTexture("_Alpha") : nullptr;
    const Texture* detailTex =
        material && rule == BlitRule::AlphaMaskInverted ? material->GetTexture("_DetailMap") : nullptr;
    auto sameSize = [dw, dh](const Texture* t) { return !t || (t->width() == dw && t->height() == dh); };
    if (rule != BlitRule::Copy) {
        // Each input is read a row at a time at the destination's size: those
        // of its size straight from their bytes, the others sampled.
        Vec3 tint(1.0f);
        if (rule == BlitRule::AlphaMaskInverted) {
            const Color c = material->GetColor("_Color", Color::White());
            tint = Vec3(c.r, c.g, c.b);
        }
        const bool inverted = rule == BlitRule::AlphaMaskInverted;
        const bool paintSame = sameSize(src), maskSame = sameSize(maskTex), detailSame = sameSize(detailTex);
        SampledRows paintRows(paintSame ? nullptr : src, dw, dh, false);
        SampledRows maskRows(maskSame ? nullptr : maskTex, dw, dh, true);
        SampledRows detailRows(detailSame ? nullptr : detailTex, dw, dh, false);
        std::uint8_t* out = dst.MutableData();
        const std::size_t rowTexels = static_cast<std::size_t>(dw);
        for (int y = 0; y < dh; ++y) {
            const std::size_t rowStart = static_cast<std::size_t>(y) * rowTexels;
            const float* pr = paintRows.Row(y);
            const float* mr = maskRows.Row(y);
            const float* gr = inverted && detailTex ? detailRows.Row(y) : nullptr;
            const std::uint8_t* pb = paintSame ? src->data() + rowStart * 4 : nullptr;
            const std::uint8_t* mb = maskSame && maskTex ? maskTex->data() + rowStart * 4 : nullptr;
            const std::uint8_t* gb = inverted && detailSame && detailTex ? detailTex->data() + rowStart * 4 : nullptr;
            std::uint8_t* d = out + rowStart * 4;
            std::size_t x = 0;
#ifdef BURL_BLEND_AVX2
            if (CpuHasAvx2()) {
                x = BlendRowAvx2(d, rowTexels, pb, pr, mr, mb, gr, gb, inverted, tint);
                d += x * 4;
            }
#endif
#if defined(__SSE2__)
            // One texel a step, its four channels side by side: the same single-
            // precision operations on each channel as the loop below.
            const __m128 one = _mm_set1_ps(1.0f);
            const __m128 zero = _mm_setzero_ps();
            const __m128 k255 = _mm_set1_ps(255.0f);
            const __m128 half = _mm_set1_ps(0.5f);
            const __m128 rgbMask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
            const __m128 alphaOne = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
            const __m128 tintv = _mm_setr_ps(tint.x, tint.y, tint.z, 1.0f);
            auto unit = [](const std::uint8_t* b) {  // b[c] / 255 per channel, from kUnit
                return _mm_setr_ps(kUnit.v[b[0]], kUnit.v[b[1]], kUnit.v[b[2]], kUnit.v[b[3]]);
            };
            for (; x < rowTexels; ++x, d += 4) {
                __m128 pv = pb ? unit(pb + x * 4) : _mm_loadu_ps(pr + x * 4);
                float m = mr ? mr[x] : (mb ? kUnit.v[mb[x * 4 + 3]] : 1.0f);
                if (inverted) {
                    m = 1.0f - m;
                    __m128 t = tintv;
                    if (gr)
                        t = _mm_mul_ps(t, _mm_or_ps(_mm_and_ps(_mm_loadu_ps(gr + x * 4), rgbMask), alphaOne));
                    else if (gb)
                        t = _mm_mul_ps(t, _mm_or_ps(_mm_and_ps(unit(gb + x * 4), rgbMask), alphaOne));
                    pv = _mm_mul_ps(pv, t);  // alpha times 1: unchanged
                }
                const __m128 q = _mm_mul_ps(pv, _mm_set1_ps(m));  // colour * m, and k = alpha * m
                const __m128 keep = _mm_sub_ps(one, _mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 3, 3)));
                __m128 r = _mm_add_ps(q, _mm_mul_ps(unit(d), keep));
                r = _mm_min_ps(_mm_max_ps(r, zero), one);  // UnitToByte's clamp (max picks 0 over NaN)
                const __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(r, k255), half));
                const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128());
                const std::int32_t word = _mm_cvtsi128_si32(packed);
                std::memcpy(d, &word, 4);
            }
#endif
            for (; x < rowTexels; ++x, d += 4) {
                float cx, cy, cz, cw;
                if (pb) {
                    cx = kUnit.v[pb[x * 4]], cy = kUnit.v[pb[x * 4 + 1]], cz = kUnit.v[pb[x * 4 + 2]], cw = kUnit.v[pb[x * 4 + 3]];
                } else {
                    cx = pr[x * 4], cy = pr[x * 4 + 1], cz = pr[x * 4 + 2], cw = pr[x * 4 + 3];
                }
                float m = mr ? mr[x] : (mb ? kUnit.v[mb[x * 4 + 3]] : 1.0f);
                if (inverted) {
                    m = 1.0f - m;
                    float tx = tint.x, ty = tint.y, tz = tint.z;
                    if (gr) {
                        tx *= gr[x * 4];
                        ty *= gr[x * 4 + 1];
                        tz *= gr[x * 4 + 2];
                    } else if (gb) {
                        tx *= kUnit.v[gb[x * 4]];
                        ty *= kUnit.v[gb[x * 4 + 1]];
                        tz *= kUnit.v[gb[x * 4 + 2]];
                    }
                    cx *= tx;
                    cy *= ty;
                    cz *= tz;
                }
                const float k = cw * m;
                const float keep = 1.0f - k;
                d[0] = UnitToByte(cx * m + kUnit.v[d[0]] * keep);
                d[1] = UnitToByte(cy * m + kUnit.v[d[1]] * keep);
                d[2] = UnitToByte(cz * m + kUnit.v[d[2]] * keep);
                d[3] = UnitToByte(k + kUnit.v[d[3]] * keep);
            }
        }
        dst.MarkModified();
        return;
    }

    Input paint(src, dw, dh);
    Input mask(material && rule != BlitRule::Copy ? material->GetTexture("_Alpha") : nullptr, dw, dh);
    Input detail(material && rule == BlitRule::AlphaMaskInverted ? material->GetTexture("_DetailMap") : nullptr, dw, dh);
    Vec3 tint(1.0f);
    if (material && rule == BlitRule::AlphaMaskInverted) {
        const Color c = material->GetColor("_Color", Color::White());
        tint = Vec3(c.r, c.g, c.b);
    }

    std::uint8_t* out = dst.MutableData();
    for (int y = 0; y < dh; ++y) {
        paint.BeginRow(y);
        mask.BeginRow(y);
        detail.BeginRow(y);
        for (int x = 0; x < dw; ++x) {
            std::uint8_t* d = out + (static_cast<std::size_t>(y) * dw + x) * 4;
            const Vec4 p = paint.At(x);
            if (rule == BlitRule::Copy) {
                d[0] = UnitToByte(p.x);
                d[1] = UnitToByte(p.y);
                d[2] = UnitToByte(p.z);
                d[3] = UnitToByte(p.w);
                continue;
            }
            float m = mask.present() ? mask.At(x).w : 1.0f;
            Vec3 colour(p.x, p.y, p.z);
            if (rule == BlitRule::AlphaMaskInverted) {
                m = 1.0f - m;
                Vec3 t = tint;
                if (detail.present()) {
                    const Vec4 g = detail.At(x);
                    t *= Vec3(g.x, g.y, g.z);
                }
                colour *= t;
            }
            const float k = p.w * m;
            const float keep = 1.0f - k;
            d[0] = UnitToByte(colour.x * m + kUnit.v[d[0]] * keep);
            d[1] = UnitToByte(colour.y * m + kUnit.v[d[1]] * keep);
            d[2] = UnitToByte(colour.z * m + kUnit.v[d[2]] * keep);
            d[3] = UnitToByte(k + kUnit.v[d[3]] * keep);
        }
    }
    dst.MarkModified();
}

bool Graphics::CopyTexture(const Texture& src, Texture& dst) {
    if (src.width() != dst.width() || src.height() != dst.height()) return false;
    if (&src != &dst && src.byteSize() > 0) std::memcpy(dst.MutableData(), src.data(), src.byteSize());
    dst.MarkModified();
    return true;
}

}  // namespace engine
