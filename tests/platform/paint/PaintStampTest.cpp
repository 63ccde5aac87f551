/*
 * Checks what one decal stamp does to a paint mask, and how the mask reports its state. The
 * painter holds brush, radius, opacity and colour; Stamp lays them on an active mask at a uv
 * position and returns whether it painted. The tests use hard-edged brushes so that exact texels
 * and bytes can be predicted, then cover clipping, extreme radii and the soft default brush. Later
 * tests follow the mask itself: activation, its change event, its place on a renderer, and delayed
 * readback of the painted share. Readback uses a static queue, so the test that uses it resets it
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/AsyncGPUReadback.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

using engine::Color;
using engine::Color32;
using engine::DecalPainter;
using engine::PaintableTexture;
using engine::Texture2D;
using engine::Vec2;
using engine::Vec3;

namespace {

// The normal of a piece lying flat, the simplest direction to stamp from.
const Vec3 kUp(0, 1, 0);

// A brush that is fully opaque everywhere: the stamp's footprint is its square.
Texture2D& SquareBrush() {
    // Static, because the painter is given only a pointer and falls back to its default brush once
    // the texture is destroyed. Filling it on each call puts it back to full white.
    static Texture2D brush(4, 4);
    brush.Fill(Color32{255, 255, 255, 255});
    return brush;
}

// Opaque on its left half only (brush x < 0), to see which way a stamp is turned.
Texture2D& HalfBrush() {
    static Texture2D brush(8, 8);
    // Columns 0 to 3 get alpha 255 and columns 4 to 7 get 0, so the painted half shows where the
    // brush's left side went.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) brush.SetPixel32(x, y, {255, 255, 255, static_cast<std::uint8_t>(x < 4 ? 255 : 0)});
    return brush;
}

// Counts the texels with non-zero alpha and finds the box around them, with both ends included. On
// an unpainted mask it returns 0 and leaves the minimum at 1 << 30 and the maximum at -1, so check
// the count before using the box.
int Touched(const PaintableTexture& mask, int& minX, int& maxX, int& minY, int& maxY) {
    int n = 0;
    minX = minY = 1 << 30;
    maxX = maxY = -1;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.current()->GetPixel32(x, y).a != 0) {
                ++n;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    return n;
}

}  // namespace

TEST(PaintStampTest, BlendsPremultipliedColourByCoverage) {
    PaintableTexture mask(16);
    mask.Activate();
    DecalPainter painter;
    painter.SetTexture(&SquareBrush());
    painter.SetRadius(0.25f);
    painter.SetOpacity(0.5f);  // coverage byte 128
    // Red and alpha both have a source byte of 255, so they stay equal in the mask: 128 after one
    // stamp and 192 after two. Green starts from 128 and so ends at half of that.
    painter.SetColor(Color(1.0f, 0.5f, 0.0f, 1.0f));
    ASSERT_TRUE(painter.Stamp(mask, {0.5f, 0.5f}, kUp));
    // (0 * 127 + 255 * 128 + 127) / 255 = 128; green byte 128 -> (128 * 128 + 127) / 255 = 64.
    EXPECT_EQ(mask.current()->GetPixel32(8, 8), Color32(128, 64, 0, 128));
    // The same stamp again adds to the paint that is there and does not replace it: the old value
    // keeps a weight of 127 out of 255.
    ASSERT_TRUE(painter.Stamp(mask, {0.5f, 0.5f}, kUp));
    // (128 * 127 + 255 * 128 + 127) / 255 = 192; (64 * 127 + 128 * 128 + 127) / 255 = 96.
    EXPECT_EQ(mask.current()->GetPixel32(8, 8), Color32(192, 96, 0, 192));

    // Pressure and colour alpha scale coverage like opacity does.
    PaintableTexture other(16);
    other.Activate();
    painter.SetOpacity(1.0f);
    // Opacity and pressure are both 1 here, so the colour's alpha of 0.5 alone gives coverage byte
    // 128, and white then stores 128 in every channel.
    painter.SetColor(Color(1, 1, 1, 0.5f));
    painter.Stamp(other, {0.5f, 0.5f}, kUp, 1.0f);
    EXPECT_EQ(other.current()->GetPixel32(8, 8), Color32(128, 128, 128, 128));
    EXPECT_FALSE(painter.Stamp(other, {0.5f, 0.5f}, kUp, 0.0f)) << "no pressure, no paint";
}

TEST(PaintStampTest, FootprintIsTheSquareInWorldUnitsOfTheSurface) {
    struct Case {
        Vec2 surface;
        int minX, maxX, minY, maxY;
    };
    // Radius 0.25 world units on a 16-texel mask centred at uv (0.5, 0.5):
    // on a 1 x 1 surface texel centres from 4 to 12, i.e. texels 4..11 each way;
    // on a 2 x 1 surface the same radius is half as wide in u.
    for (const Case& c : {Case{{1, 1}, 4, 11, 4, 11}, Case{{2, 1}, 6, 9, 4, 11}, Case{{1, 0.5f}, 4, 11, 0, 15}}) {
        // Folds the surface size into one number for the failure message: 11, 21 and 10.5 for the
        // three cases.
        SCOPED_TRACE(c.surface.x * 10 + c.surface.y);
        PaintableTexture mask(16);
        // The radius is in world units, so the surface size sets its share of the mask. At 2 wide,
        // 0.25 is 0.125 in u, or 2 texels each side of 8, giving 6 to 9. At 0.5 high it is 0.5 in
        // v, or 8 texels, which fills rows 0 to 15.
        mask.SetSurfaceSize(c.surface);
        mask.Activate();
        DecalPainter painter;
        painter.SetTexture(&SquareBrush());
        painter.SetRadius(0.25f);
        painter.Stamp(mask, {0.5f, 0.5f}, kUp);
        int minX, maxX, minY, maxY;
        const int n = Touched(mask, minX, maxX, minY, maxY);
        EXPECT_EQ(minX, c.minX);
        EXPECT_EQ(maxX, c.maxX);
        EXPECT_EQ(minY, c.minY);
        EXPECT_EQ(maxY, c.maxY);
        // The count equals the area of the box only if there are no holes inside the footprint.
        EXPECT_EQ(n, (maxX - minX + 1) * (maxY - minY + 1)) << "a full square";
    }
}

TEST(PaintStampTest, OrientationTurnsTheBrushOnTheSurface) {
    DecalPainter painter;
    painter.SetTexture(&HalfBrush());
    painter.SetRadius(0.25f);
    int minX, maxX, minY, maxY;

    // Straight down on a flat piece: brush right is +u, so its left half lies at u < 0.5.
    PaintableTexture flat(16);
    flat.Activate();
    painter.Stamp(flat, {0.5f, 0.5f}, kUp);
    Touched(flat, minX, maxX, minY, maxY);
    // The full square would be 4 to 11 both ways; only the left half of the brush is opaque, so u
    // stops at 7 while v keeps the whole range.
    EXPECT_EQ(minX, 4);
    EXPECT_EQ(maxX, 7);
    EXPECT_EQ(minY, 4);
    EXPECT_EQ(maxY, 11);

    // Turned a quarter about its own view axis: brush right becomes +v, left half below v = 0.5.
    PaintableTexture turned(16);
    turned.Activate();
    // Multiplying on the right turns the brush in its own frame, before it is laid on the surface.
    // On the left, the same angle would tilt it about a world axis.
    const engine::Quat q = DecalPainter::OrientationFromNormal(kUp) * glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
    painter.Stamp(turned, {0.5f, 0.5f}, q);
    Touched(turned, minX, maxX, minY, maxY);
    EXPECT_EQ(minX, 4);
    EXPECT_EQ(maxX, 11);
    // The halves have changed places compared with the flat mask: u now has the whole range and v
    // only 4 to 7.
    EXPECT_EQ(minY, 4);
    EXPECT_EQ(maxY, 7);
}

TEST(PaintStampTest, StampsAtCornersClipWithoutWritingOutside) {
    struct Case {
        Vec2 uv;
        bool paints;
    };
    for (const Case& c : {Case{{0, 0}, true}, Case{{1, 1}, true}, Case{{1, 0}, true}, Case{{-0.05f, 1.02f}, true},
                          Case{{2, 2}, false}, Case{{-1, 0.5f}, false}, Case{{NAN, 0.5f}, false}}) {
        // The centre may lie off the mask: (-0.05, 1.02) still paints, because a radius of 0.3
        // reaches back over the corner. At (2, 2) and (-1, 0.5) the square misses the mask, and a
        // NaN coordinate must be refused without painting.
        SCOPED_TRACE(testing::Message() << c.uv.x << "," << c.uv.y);
        PaintableTexture mask(253, 130);
        mask.Activate();
        const std::size_t bytes = mask.current()->byteSize();
        DecalPainter painter;
        painter.SetTexture(&SquareBrush());
        painter.SetRadius(0.3f);
        EXPECT_EQ(painter.Stamp(mask, c.uv, kUp), c.paints);
        EXPECT_EQ(mask.current()->byteSize(), bytes);
        // Clipped stamps must update the running count only for texels that were really written,
        // so it is compared with a recount.
        EXPECT_EQ(mask.SampledCount(), mask.FullRecount());
        if (!c.paints) {
            EXPECT_EQ(mask.SampledCount(), 0);
            continue;
        }
        // Only texels within the radius of the stamp centre (0.3 of each side) changed.
        int minX, maxX, minY, maxY;
        Touched(mask, minX, maxX, minY, maxY);
        const float cx = c.uv.x * 253, cy = c.uv.y * 130;
        // The bounds are rounded outwards to allow for partly covered texels. At uv 1 the centre
        // is 253 and the radius 75.9 texels, so nothing left of column 177 may change.
        EXPECT_GE(minX, static_cast<int>(std::floor(cx - 0.3f * 253)));
        EXPECT_LE(maxX, static_cast<int>(std::ceil(cx + 0.3f * 253)));
        EXPECT_GE(minY, static_cast<int>(std::floor(cy - 0.3f * 130)));
        EXPECT_LE(maxY, static_cast<int>(std::ceil(cy + 0.3f * 130)));
        // The painted corners all touch a border: index 0, or the last column 252 and the last row
        // 129.
        EXPECT_TRUE(minX == 0 || maxX == 252) << "reaches the edge it was clipped at";
        EXPECT_TRUE(minY == 0 || maxY == 129);
    }
}

TEST(PaintStampTest, DefaultBrushIsSoftAndRound) {
    Texture2D& b = DecalPainter::DefaultBrush();
    // The brush is opaque at its centre, clear at its corners and partly clear towards the rim, so
    // its footprint is a disc with a soft edge.
    EXPECT_EQ(b.GetPixel32(32, 32).a, 255);
    EXPECT_EQ(b.GetPixel32(0, 0).a, 0) << "corners are outside the circle";
    const int rim = b.GetPixel32(32, 56).a;  // three quarters of the way out
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);
    DecalPainter painter;
    EXPECT_EQ(painter.texture(), &b);
    {
        // The texture dies at the end of the block while it is still set on the painter. The
        // painter does not own its brush, so it has to notice this and not keep a dangling
        // pointer.
        Texture2D gone(2, 2);
        painter.SetTexture(&gone);
        EXPECT_EQ(painter.texture(), &gone);
    }
    EXPECT_EQ(painter.texture(), &b) << "a destroyed brush falls back to the default";
}

TEST(PaintableTextureTest, ActivationResetAndModifiedEvent) {
    PaintableTexture mask(12, 8);
    std::vector<bool> events;
    // Subscribed before activation, so that the event raised by activation itself is counted too.
    mask.OnModified.Subscribe([&](bool preview) { events.push_back(preview); });
    DecalPainter painter;
    painter.SetRadius(0.5f);
    // A refused stamp returns false and raises no event, so listeners hear only of real changes.
    EXPECT_FALSE(painter.Stamp(mask, {0.5f, 0.5f}, kUp)) << "inactive paintables take no paint";
    EXPECT_TRUE(events.empty());

    mask.Activate();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(painter.Stamp(mask, {0.5f, 0.5f}, kUp));
    // One event came from Activate and one from the stamp, both with the preview flag false. Reset
    // adds the third below.
    EXPECT_EQ(events, (std::vector<bool>{false, false}));
    EXPECT_GT(mask.SampledCount(), 0);

    mask.Reset(Color::White());
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(mask.SampledCount(), mask.SampleTotal());
    // Sample positions are 0, 4 and 8 across and 0 and 4 down, which makes six.
    EXPECT_EQ(mask.SampleTotal(), 3 * 2);

    // Deactivate and activate again: a fresh, clear mask, still the same texture object.
    engine::RenderTexture* rt = mask.current();
    mask.Deactivate();
    mask.Activate();
    // The texture object must stay the same, because a material that was handed the pointer goes
    // on using it after the mask is activated again.
    EXPECT_EQ(mask.current(), rt);
    EXPECT_EQ(mask.SampledCount(), 0);
    EXPECT_EQ(mask.current()->GetPixel32(3, 3), Color32(0, 0, 0, 0));
}

TEST(PaintableTextureTest, OnAnObjectItWakesActiveAndShowsOnTheRenderer) {
    engine::Engine e;
    auto* go = e.scene().CreateObject("Bark");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // The renderer and its material are in place before the mask is added, since the mask wakes
    // inside AddComponent and shows its texture on the renderer then.
    renderer->SetSharedMaterial(std::make_shared<engine::Material>("Game/Bark"));
    auto* mask = go->AddComponent<PaintableTexture>(64);
    // Nothing here calls Activate: on an object in a scene the mask activates itself, while the
    // free-standing masks above need the call.
    EXPECT_TRUE(mask->activated());
    EXPECT_EQ(renderer->material()->mainTexture(), mask->current());
    // Only the main texture is replaced; the material keeps its shader.
    EXPECT_EQ(renderer->material()->shaderName(), "Game/Bark");
}

// A readback finishes on the second Tick after it is requested. The share it hands over is the one
// from the moment of the request, even if more paint lands in between.
TEST(PaintableTextureTest, ReadbackHandsOverTheShareOfTheRequestMoment) {
    engine::AsyncGPUReadback::Reset();
    PaintableTexture mask(64);
    mask.Activate();
    DecalPainter painter;
    painter.SetTexture(&SquareBrush());
    painter.SetRadius(0.25f);
    painter.Stamp(mask, {0.25f, 0.25f}, kUp);
    const float atRequest = mask.SampledShare();
    ASSERT_GT(atRequest, 0.0f);

    // A share lies between 0 and 1, so -1 shows that the callback has not run yet.
    float handed = -1.0f;
    float fromPixels = -1.0f;
    auto req = mask.RequestReadback([&](const engine::AsyncGPUReadbackRequest& r, float share) {
        handed = share;
        // Works the share out again from the copied pixels, which checks that the copy and the
        // count come from the same moment.
        fromPixels = PaintableTexture::SampledShareOf(r);
    });
    painter.Stamp(mask, {0.75f, 0.75f}, kUp);  // lands after the request
    ASSERT_GT(mask.SampledShare(), atRequest);
    engine::AsyncGPUReadback::Tick();
    // After one Tick the request is still waiting and the callback has not been called.
    EXPECT_EQ(handed, -1.0f);
    engine::AsyncGPUReadback::Tick();
    EXPECT_TRUE(req.done());
    EXPECT_FLOAT_EQ(handed, atRequest);
    EXPECT_FLOAT_EQ(fromPixels, atRequest) << "the copied pixels agree with the count";

    // Affects the next request only; the one after it succeeds again. A failed request still calls
    // back, with hasError set and a share of 0, so a receiver must look at the error before it
    // believes the share.
    engine::AsyncGPUReadback::SetFailNext(true);
    bool failed = false;
    mask.RequestReadback([&](const engine::AsyncGPUReadbackRequest& r, float share) {
        failed = r.hasError();
        handed = share;
    });
    engine::AsyncGPUReadback::Tick();
    engine::AsyncGPUReadback::Tick();
    EXPECT_TRUE(failed);
    EXPECT_EQ(handed, 0.0f);

    // Asked for the share alone: the same share at the same time, and no pixels copied.
    const float beforeShareOnly = mask.SampledShare();
    // Starts at 99 so that the expected 0 can come only from the callback.
    std::size_t bytes = 99;
    int width = 0;
    // The false at the end of this call leaves out the pixel copy. The request still takes two
    // ticks, reports no error and knows the mask's width, but its data is empty.
    auto shareOnly = mask.RequestReadback(
        [&](const engine::AsyncGPUReadbackRequest& r, float share) {
            handed = share;
            bytes = r.GetData().size();
            width = r.width();
        },
        false);
    // Paint added after the request again must not change the share that is handed over.
    painter.Stamp(mask, {0.5f, 0.9f}, kUp);
    engine::AsyncGPUReadback::Tick();
    engine::AsyncGPUReadback::Tick();
    EXPECT_TRUE(shareOnly.done());
    EXPECT_FALSE(shareOnly.hasError());
    EXPECT_FLOAT_EQ(handed, beforeShareOnly);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(width, mask.width());
    engine::AsyncGPUReadback::Reset();
}

TEST(PaintStampTest, ExtremeRadiiStayInsideAndKeepTheCountExact) {
    PaintableTexture mask(253, 130);
    mask.Activate();
    DecalPainter painter;
    // Here the extra rotation is on the left, so it turns the already oriented brush by 0.3
    // radians about the world's up axis.
    const engine::Quat turned = glm::angleAxis(0.3f, Vec3(0, 1, 0)) * DecalPainter::OrientationFromNormal(kUp);
    // The radii run from far below one texel to infinity. The result of Stamp is not checked,
    // since a tiny brush may fall between texel centres; what must hold at each size is that the
    // count matches a recount.
    for (float r : {1e-9f, 1e-4f, 0.5f, 3.0f, 1e9f, INFINITY}) {
        SCOPED_TRACE(r);
        painter.SetRadius(r);
        painter.Stamp(mask, {0.3f, 0.6f}, turned);
        painter.Stamp(mask, {1.0f, 0.0f}, kUp);
        EXPECT_EQ(mask.SampledCount(), mask.FullRecount());
    }
    // With a huge radius the whole mask falls at the centre of the soft brush, where it is opaque,
    // so every sample ends above the threshold.
    EXPECT_EQ(mask.SampledCount(), mask.SampleTotal()) << "a radius past the whole texture covers every sample";
}
