/*
 * Checks the CPU-side texel storage: writes and reads at and beyond the edges, sampling by filter
 * and wrap mode, and copying a block out of a RenderTexture. Successful writes raise the version;
 * refused ones must leave it alone.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

using engine::Color32;
using engine::FilterMode;
using engine::RenderTexture;
using engine::Texture2D;
using engine::TextureWrapMode;

TEST(TextureTest, WritesBumpTheVersionAndStayInside) {
    Texture2D t(3, 2);
    EXPECT_EQ(t.byteSize(), 24u);
    auto v = t.version();
    t.SetPixel32(2, 1, {1, 2, 3, 4});
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.GetPixel32(2, 1), Color32(1, 2, 3, 4));
    // The byte index is (1 * 3 + 2) * 4 + 2 = 22, the blue of the last texel.
    EXPECT_EQ(t.data()[(1 * 3 + 2) * 4 + 2], 3) << "rows from the bottom, RGBA";
    v = t.version();
    // Without a bounds check, x = 3 in row 0 would land on texel (0, 1), since rows lie back to
    // back.
    t.SetPixel32(3, 0, {9, 9, 9, 9});
    t.SetPixel32(-1, 0, {9, 9, 9, 9});
    EXPECT_EQ(t.version(), v) << "writes outside are ignored";
    // Five colours for six texels: the list is refused as a whole.
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(5)));
    EXPECT_EQ(t.version(), v);
    t.SetPixel(0, 0, engine::Color(1.0f, 0.5f, 0.0f, 2.0f));
    // 0.5 * 255 = 127.5 rounds up to 128, and alpha 2.0 is clamped to 255.
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(255, 128, 0, 255));

    // Reads outside clamp or wrap.
    EXPECT_EQ(t.GetPixel32(5, 1), Color32(1, 2, 3, 4));
    t.SetWrapMode(TextureWrapMode::Repeat);
    // -1 must wrap to the last column and row, (2, 1); the C++ remainder alone would stay
    // negative.
    EXPECT_EQ(t.GetPixel32(-1, -1), Color32(1, 2, 3, 4));
    EXPECT_EQ(t.GetPixel32(3, 2), Color32(255, 128, 0, 255));
}

TEST(TextureTest, SamplingByFilterAndWrap) {
    Texture2D t(2, 2);
    t.SetPixel32(0, 0, {0, 0, 0, 0});
    t.SetPixel32(1, 0, {255, 0, 0, 255});
    t.SetPixel32(0, 1, {0, 255, 0, 255});
    t.SetPixel32(1, 1, {255, 255, 0, 255});
    t.SetFilterMode(FilterMode::Bilinear);
    const engine::Vec4 mid = t.Sample({0.5f, 0.5f});
    // The centre weighs the four texels equally: red 2/4, green 2/4, alpha 3/4.
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 0.5f);
    EXPECT_FLOAT_EQ(mid.w, 0.75f);
    EXPECT_EQ(t.Sample({0.25f, 0.25f}), engine::Vec4(0.0f)) << "texel centres read exactly";
    EXPECT_EQ(t.Sample({0.5f, 0.5f}, FilterMode::Point), engine::Vec4(1, 1, 0, 1));
    // At the left edge, clamp repeats texel 0 while repeat blends with texel 1.
    EXPECT_FLOAT_EQ(t.Sample({0.0f, 0.25f}).x, 0.0f);
    t.SetWrapMode(TextureWrapMode::Repeat);
    // u = 0 lies half a texel before the centre of texel 0, so Repeat mixes in half of texel 1's
    // red.
    EXPECT_FLOAT_EQ(t.Sample({0.0f, 0.25f}).x, 0.5f);

    RenderTexture rt(4, 4, 0, "_canvasRenderTexture");
    EXPECT_EQ(rt.name(), "_canvasRenderTexture");
    EXPECT_EQ(rt.depth(), 0);
    rt.Reinitialize(2, 3);
    EXPECT_EQ(rt.width() * rt.height() * 4, static_cast<int>(rt.byteSize()));
}

TEST(TextureTest, ReadPixelsCopiesAClippedBlockFromARenderTexture) {
    RenderTexture rt(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) rt.SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    Texture2D cpu(4, 4);
    ASSERT_TRUE(cpu.ReadPixels(rt, 0, 0, 4, 4));
    EXPECT_EQ(cpu.bytes(), rt.bytes());

    Texture2D small(2, 2);
    // Source texel (3, 3) lands at (0, 0) of the target; the other texels keep their zeros.
    ASSERT_TRUE(small.ReadPixels(rt, 3, 3, 4, 4));  // only (3,3) overlaps
    EXPECT_EQ(small.GetPixel32(0, 0), Color32(3, 3, 0, 255));
    EXPECT_EQ(small.GetPixel32(1, 1), Color32(0, 0, 0, 0));
    // Starting at x = 4 leaves no overlap at all, which is reported as failure.
    EXPECT_FALSE(small.ReadPixels(rt, 4, 0, 2, 2));
}
