/*
 * Checks Graphics::Blit: plain copies, the two mask shaders, and the fallback for a shader it has
 * no rule for. The small tests compare with bytes worked out by hand from the premultiplied blend
 * paint * hole + old * (1 - paintAlpha * hole); the inverted shader puts 1 - hole in place of hole
 * and tints the paint. The two randomised tests compare one path through Blit with another, and
 * Blit with a reference built from Sample. Masked blits mix in what the destination already holds,
 * so its starting contents are part of the expected values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

using engine::Color32;
using engine::FilterMode;
using engine::Graphics;
using engine::Material;
using engine::RenderTexture;
using engine::Texture2D;

namespace {

// Paint fixture shared by both mask rules: full red in three texels, 40 % green
// (premultiplied: 102 of 255) in the fourth.
void FillPaint(RenderTexture& paint) {
    paint.SetPixel32(0, 0, {255, 0, 0, 255});
    paint.SetPixel32(1, 0, {255, 0, 0, 255});
    paint.SetPixel32(0, 1, {255, 0, 0, 255});
    // In premultiplied form 102 of 102 is pure green at 40 % coverage. A green of 255 here would
    // add full green while hiding only 40 % of what lies below.
    paint.SetPixel32(1, 1, {0, 102, 0, 102});
}

// Layer picture: hole alpha 0, 255, 128, 255.
void FillPicture(Texture2D& picture) {
    // The mask rules take only alpha from this picture; its grey 9 appears in none of the expected
    // results.
    picture.SetPixel32(0, 0, {9, 9, 9, 0});
    picture.SetPixel32(1, 0, {9, 9, 9, 255});
    picture.SetPixel32(0, 1, {9, 9, 9, 128});
    picture.SetPixel32(1, 1, {9, 9, 9, 255});
}

}  // namespace

TEST(BlitTest, CopyResamplesByTheSourceFilter) {
    Texture2D src(2, 1);
    src.SetPixel32(0, 0, {0, 0, 0, 0});
    src.SetPixel32(1, 0, {200, 100, 40, 255});
    RenderTexture dst(4, 1);

    src.SetFilterMode(FilterMode::Point);
    // Column x reads source texel floor((x + 0.5) * 2 / 4): 0.25 and 0.75 give texel 0, 1.25 and
    // 1.75 give texel 1.
    Graphics::Blit(src, dst);
    EXPECT_EQ(dst.GetPixel32(0, 0), Color32(0, 0, 0, 0));
    EXPECT_EQ(dst.GetPixel32(1, 0), Color32(0, 0, 0, 0));
    EXPECT_EQ(dst.GetPixel32(2, 0), Color32(200, 100, 40, 255));
    EXPECT_EQ(dst.GetPixel32(3, 0), Color32(200, 100, 40, 255));

    // Destination centres fall at source positions -0.25, 0.25, 0.75, 1.25 (clamped at the ends).
    src.SetFilterMode(FilterMode::Bilinear);
    Graphics::Blit(src, dst);
    EXPECT_EQ(dst.GetPixel32(0, 0), Color32(0, 0, 0, 0));
    // One quarter of texel 1: 200 * 0.25 = 50, and alpha 63.75 rounds up to 64. The next column
    // takes three quarters, where alpha 191.25 rounds down to 191.
    EXPECT_EQ(dst.GetPixel32(1, 0), Color32(50, 25, 10, 64));
    EXPECT_EQ(dst.GetPixel32(2, 0), Color32(150, 75, 30, 191));
    EXPECT_EQ(dst.GetPixel32(3, 0), Color32(200, 100, 40, 255));
}

TEST(BlitTest, OnePixelClearTextureWipesAWholeMaskAndBumpsItsVersion) {
    // Nothing is written to this texture, so it keeps its initial transparent black. The copy has
    // to replace texels, not blend, or a clear source would leave the mask white.
    Texture2D clear(1, 1);
    RenderTexture mask(5, 3);
    mask.Fill(Color32{255, 255, 255, 255});
    const auto before = mask.version();
    Graphics::Blit(clear, mask);
    EXPECT_GT(mask.version(), before);
    for (const Color32& c : mask.GetPixels32()) EXPECT_EQ(c, Color32(0, 0, 0, 0));
}

TEST(BlitTest, UnknownShaderCopiesAndWarns) {
    auto capture = std::make_shared<engine::CaptureLogSink>();
    // The sink stays registered with Log until RemoveSink, so it is taken out right after the
    // Blit. The shared_ptr held here keeps the captured lines readable for the check at the end.
    engine::Log::AddSink(capture);
    Texture2D src(1, 1);
    src.SetPixel32(0, 0, {1, 2, 3, 4});
    RenderTexture dst(2, 2);
    Material m("Standard");
    Graphics::Blit(src, dst, &m);
    engine::Log::RemoveSink(capture);
    EXPECT_EQ(dst.GetPixel32(1, 1), Color32(1, 2, 3, 4));
    EXPECT_TRUE(capture->Contains("Blit: no pixel rule for shader \"Standard\", copying instead"));
}

TEST(BlitTest, AlphaMaskPutsPaintOnThePieceOnlyThroughTheHoles) {
    RenderTexture paint(2, 2);
    FillPaint(paint);
    Texture2D picture(2, 2);
    FillPicture(picture);
    RenderTexture canvas(2, 2);
    // An opaque target stays opaque under the blend, since coverage k plus 1 * (1 - k) is 1; hence
    // alpha 255 in the four results.
    canvas.Fill(Color32{100, 150, 200, 255});
    Material mask(Graphics::kAlphaMaskShader);
    mask.SetTexture("_Alpha", &picture);

    Graphics::Blit(paint, canvas, &mask);

    EXPECT_EQ(canvas.GetPixel32(0, 0), Color32(100, 150, 200, 255)) << "paper: the piece keeps its colour";
    EXPECT_EQ(canvas.GetPixel32(1, 0), Color32(255, 0, 0, 255)) << "hole: full paint";
    // Half hole: 255 * 128/255 + 100 * 127/255 = 177.8; 150 * 127/255 = 74.7; 200 * 127/255 = 99.6.
    EXPECT_EQ(canvas.GetPixel32(0, 1), Color32(178, 75, 100, 255));
    // 40 % green over the piece: 100 * 0.6, 102 + 150 * 0.6, 200 * 0.6.
    EXPECT_EQ(canvas.GetPixel32(1, 1), Color32(60, 192, 120, 255));
}

TEST(BlitTest, AlphaMaskInvertedKeepsThePaperPaintTintedByColourAndGrain) {
    RenderTexture paint(2, 2);
    FillPaint(paint);
    Texture2D picture(2, 2);
    FillPicture(picture);
    Texture2D grain(2, 2);
    grain.Fill(Color32{255, 255, 255, 255});
    grain.SetPixel32(0, 0, {64, 255, 255, 255});
    RenderTexture peel(2, 2);
    peel.Fill(Color32{10, 20, 30, 40});
    Material inverted(Graphics::kAlphaMaskInvertedShader);
    inverted.SetTexture("_Alpha", &picture);
    inverted.SetTexture("_DetailMap", &grain);
    // The tint scales colour but not coverage: red falls to 0.4 while alpha at (0, 0) still ends
    // at 255.
    inverted.SetColor("_Color", engine::Color(0.4f, 1.0f, 1.0f, 1.0f));

    Graphics::Blit(paint, peel, &inverted);

    // Paper texel: red * 0.4 tint * 64/255 grain = 25.6.
    EXPECT_EQ(peel.GetPixel32(0, 0), Color32(26, 0, 0, 255));
    EXPECT_EQ(peel.GetPixel32(1, 0), Color32(10, 20, 30, 40)) << "hole: the paint went to the piece";
    // Half paper (127/255): red 0.4 * 0.498 + 10/255 * 0.502 -> 55.8; alpha 127 + 40 * 0.502 -> 147.1.
    EXPECT_EQ(peel.GetPixel32(0, 1), Color32(56, 10, 15, 147));
    // The 40 % green leaves no trace: hole alpha 255 inverts to 0, so coverage is 0 and the old
    // texel stays whole.
    EXPECT_EQ(peel.GetPixel32(1, 1), Color32(10, 20, 30, 40));
}

TEST(BlitTest, MaskPicturesOfAnotherSizeAreSampled) {
    // A 2x1 point-filtered picture over a 4x4 target: left half paper, right half hole.
    Texture2D picture(2, 1);
    picture.SetFilterMode(FilterMode::Point);
    picture.SetPixel32(0, 0, {0, 0, 0, 0});
    picture.SetPixel32(1, 0, {0, 0, 0, 255});
    Texture2D paint(1, 1);
    paint.SetPixel32(0, 0, {0, 0, 255, 255});
    RenderTexture canvas(4, 4);
    canvas.Fill(Color32{0, 0, 0, 255});
    // Not filled on purpose of the check below: a new RenderTexture holds zeros, and the hole half
    // must keep them.
    RenderTexture peel(4, 4);
    Material mask(Graphics::kAlphaMaskShader);
    mask.SetTexture("_Alpha", &picture);
    Material inverted(Graphics::kAlphaMaskInvertedShader);
    inverted.SetTexture("_Alpha", &picture);

    // The two blits share out the same paint: paper sends it to peel, holes send it to canvas.
    // Columns 0 and 1 read picture texel 0, columns 2 and 3 read texel 1.
    Graphics::Blit(paint, canvas, &mask);
    Graphics::Blit(paint, peel, &inverted);

    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool hole = x >= 2;
            EXPECT_EQ(canvas.GetPixel32(x, y), hole ? Color32(0, 0, 255, 255) : Color32(0, 0, 0, 255)) << x << "," << y;
            EXPECT_EQ(peel.GetPixel32(x, y), hole ? Color32(0, 0, 0, 0) : Color32(0, 0, 255, 255)) << x << "," << y;
        }
    }
}

TEST(BlitTest, MaskWithoutPictureTreatsEverythingAsHole) {
    RenderTexture paint(1, 1);
    paint.SetPixel32(0, 0, {0, 102, 0, 102});
    RenderTexture target(1, 1);
    target.Fill(Color32{100, 150, 200, 255});
    // With no _Alpha set, hole counts as 1 and the paint's own alpha of 0.4 decides: 100 * 0.6 =
    // 60, 102 + 150 * 0.6 = 192, 200 * 0.6 = 120.
    Material mask(Graphics::kAlphaMaskShader);
    Graphics::Blit(paint, target, &mask);
    EXPECT_EQ(target.GetPixel32(0, 0), Color32(60, 192, 120, 255));
}

// Blits whose inputs all match the destination's size take a direct path; it
// must give the bytes the general, sampling path gives. A mask twice the size
// made of 2 x 2 blocks and read with point filtering gives destination texel
// (x, y) the value of its block, so it forces the general path with the same
// mask values.
TEST(BlitTest, SameSizeBlitsGiveTheBytesOfTheSamplingPath) {
    constexpr int kW = 37, kH = 23;
    // The fixed seed makes a failure repeat with the same bytes. The unsigned arithmetic wraps
    // modulo 2^32, and the top byte is used because the low bits of such a generator repeat in
    // short cycles.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    auto randomTexture = [&](Texture2D& t) {
        // A braced list is evaluated from left to right, so the byte order does not depend on the
        // compiler. Colour may exceed alpha here, so blended sums can pass 255 and both paths must
        // treat that alike.
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) t.SetPixel32(x, y, {next(), next(), next(), next()});
    };
    Texture2D paint(kW, kH), mask(kW, kH), detail(kW, kH), bigMask(2 * kW, 2 * kH);
    randomTexture(paint);
    randomTexture(mask);
    randomTexture(detail);
    randomTexture(bigMask);
    // k visits the block as (0,0), (1,0), (0,1), (1,1). A destination centre x + 0.5 lands at 2x +
    // 1 in the big mask, on the border between the block's two columns, so rounding to either side
    // reads the same value. For x = 3 that is position 7, between columns 6 and 7.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int k = 0; k < 4; ++k) bigMask.SetPixel32(2 * x + k % 2, 2 * y + k / 2, mask.GetPixel32(x, y));
    bigMask.SetFilterMode(FilterMode::Point);
    Texture2D start(kW, kH);
    randomTexture(start);

    for (const char* shader : {Graphics::kAlphaMaskShader, Graphics::kAlphaMaskInvertedShader}) {
        for (bool withDetail : {false, true}) {
            SCOPED_TRACE(std::string(shader) + (withDetail ? " with detail" : ""));
            Material direct(shader), sampled(shader);
            direct.SetTexture("_Alpha", &mask);
            sampled.SetTexture("_Alpha", &bigMask);
            for (Material* m : {&direct, &sampled}) {
                m->SetColor("_Color", engine::Color(0.9f, 0.35f, 0.6f, 1.0f));
                if (withDetail) m->SetTexture("_DetailMap", &detail);
            }
            RenderTexture a(kW, kH), b(kW, kH);
            ASSERT_TRUE(Graphics::CopyTexture(start, a));
            ASSERT_TRUE(Graphics::CopyTexture(start, b));
            Graphics::Blit(paint, a, &direct);
            Graphics::Blit(paint, b, &sampled);
            // No rounding step is allowed between the paths. The comparison with start below rules
            // out a Blit that does nothing, which would leave a and b equal too.
            ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.byteSize()));
            bool changed = std::memcmp(a.data(), start.data(), a.byteSize()) != 0;
            EXPECT_TRUE(changed);
        }
    }
    // A same-size copy is the bytes themselves.
    RenderTexture copy(kW, kH);
    Graphics::Blit(paint, copy);
    EXPECT_EQ(0, std::memcmp(copy.data(), paint.data(), copy.byteSize()));
}

// Masked blits of pictures of other sizes read every input a row at a time at
// the destination's size. Each texel must be what sampling the inputs at its
// centre gives (to a step of rounding), whatever the sizes: up and down, odd
// widths (the rows' ends), point and bilinear filtering, a repeating grain.
TEST(BlitTest, SampledBlitsMatchSamplingEachTexelAtItsCentre) {
    std::uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    auto randomTexture = [&](engine::Texture& t) {
        std::uint8_t* p = t.MutableData();
        for (std::size_t i = 0; i < t.byteSize(); ++i) p[i] = next();
    };
    struct Sizes {
        const char* name;
        int paint, mask, grain, dstW, dstH;
        FilterMode maskFilter;
        engine::TextureWrapMode grainWrap;
    };
    const Sizes cases[] = {
        {"the game's peel: paint as big, mask and grain smaller", 64, 16, 8, 64, 64, FilterMode::Bilinear,
         engine::TextureWrapMode::Repeat},
        {"the game's canvas: paint bigger, mask as big", 64, 16, 8, 16, 16, FilterMode::Bilinear,
         engine::TextureWrapMode::Repeat},
        {"odd sizes, point-filtered mask", 9, 5, 3, 23, 13, FilterMode::Point, engine::TextureWrapMode::Clamp},
        {"one-texel paint, wide odd target", 1, 7, 4, 31, 3, FilterMode::Bilinear, engine::TextureWrapMode::Repeat},
    };
    for (const Sizes& c : cases) {
        Texture2D paint(c.paint, c.paint), picture(c.mask, c.mask), grain(c.grain, c.grain);
        randomTexture(paint);
        randomTexture(picture);
        randomTexture(grain);
        picture.SetFilterMode(c.maskFilter);
        // The uv stays between 0 and 1, so wrapping matters only at the borders. With 8 grain
        // texels over 64 columns, column 0 falls at 0.5 * 8 / 64 - 0.5 = -0.4375; a bilinear read
        // blends texel 0 with texel 7 under Repeat, and with itself under Clamp.
        grain.SetWrapMode(c.grainWrap);
        RenderTexture start(c.dstW, c.dstH);
        randomTexture(start);
        for (const char* shader : {Graphics::kAlphaMaskShader, Graphics::kAlphaMaskInvertedShader}) {
            SCOPED_TRACE(std::string(c.name) + ", " + shader);
            const bool inverted = std::string(shader) == Graphics::kAlphaMaskInvertedShader;
            const engine::Color tint(0.9f, 0.35f, 0.6f, 1.0f);
            Material m(shader);
            m.SetTexture("_Alpha", &picture);
            m.SetTexture("_DetailMap", &grain);
            m.SetColor("_Color", tint);
            RenderTexture dst(c.dstW, c.dstH);
            ASSERT_TRUE(Graphics::CopyTexture(start, dst));
            Graphics::Blit(paint, dst, &m);
            int off = 0;
            for (int y = 0; y < c.dstH; ++y)
                for (int x = 0; x < c.dstW; ++x) {
                    const engine::Vec2 uv((x + 0.5f) / c.dstW, (y + 0.5f) / c.dstH);
                    const engine::Vec4 p = paint.Sample(uv);
                    float hole = picture.Sample(uv).w;
                    engine::Vec3 colour(p.x, p.y, p.z);
                    // Tint and grain belong to the inverted rule alone; the plain mask has the
                    // same properties set and must ignore them.
                    if (inverted) {
                        hole = 1.0f - hole;
                        const engine::Vec4 g = grain.Sample(uv);
                        colour *= engine::Vec3(tint.r * g.x, tint.g * g.y, tint.b * g.z);
                    }
                    // Colour is multiplied by hole but not by p.w, since premultiplied paint
                    // already contains its alpha. Paint (0, 0.4, 0, 0.4) through a half hole gives
                    // k = 0.2, so green is 0.2 plus 0.8 of the old green.
                    const float k = p.w * hole;
                    const Color32 was = start.GetPixel32(x, y), got = dst.GetPixel32(x, y);
                    const float want[4] = {colour.x * hole + was.r / 255.0f * (1 - k), colour.y * hole + was.g / 255.0f * (1 - k),
                                           colour.z * hole + was.b / 255.0f * (1 - k), k + was.a / 255.0f * (1 - k)};
                    const std::uint8_t gotBytes[4] = {got.r, got.g, got.b, got.a};
                    // Bytes one apart pass, because Blit and this reference may round at different
                    // stages. Misses are counted, giving one failure per shader and case instead
                    // of one per channel.
                    for (int ch = 0; ch < 4; ++ch)
                        if (std::abs(static_cast<int>(gotBytes[ch]) - static_cast<int>(engine::UnitToByte(want[ch]))) > 1)
                            ++off;
                }
            EXPECT_EQ(off, 0);
        }
    }
}
