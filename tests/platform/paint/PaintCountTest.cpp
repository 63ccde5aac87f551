/*
 * Checks that a paint mask's running count of painted samples stays equal to a full recount. The
 * samples are the texels on every fourth column and row, and one counts when its red byte is above
 * 128. Random stamps move the count up and down on masks of several sizes, and other tests write
 * to the texture directly, past the painter. The last test fixes the exact red threshold and the
 * smallest count that reaches a share of 0.99.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture2D.h"

using engine::Color;
using engine::DecalPainter;
using engine::PaintableTexture;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {

struct MaskSize {
    int w, h;
};
// GoogleTest finds this by argument type and uses it to print the parameter, so a failure shows
// the size and not raw bytes.
void PrintTo(const MaskSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class PaintCountTest : public ::testing::TestWithParam<MaskSize> {};

// A random stamp: anywhere from a little off the texture to a little past it,
// any size and turn, and a colour that scrapes (bright red) or covers again
// (dark red), so counts move both ways.
void RandomStamp(DecalPainter& painter, PaintableTexture& mask) {
    painter.SetRadius(Random::Range(0.005f, 0.25f));
    const bool cover = Random::Range(0, 4) == 0;
    painter.SetOpacity(cover ? 1.0f : Random::Range(0.2f, 1.0f));
    // The covering colour has red of at most 0.3, about 77 of 255. At full opacity and pressure it
    // can pull a counted sample back below the threshold of 128.
    painter.SetColor(cover ? Color(Random::Range(0.0f, 0.3f), 0.2f, 0.2f, 1.0f) : Color(1, 1, 1, 1));
    const Vec2 uv(Random::Range(-0.2f, 1.2f), Random::Range(-0.2f, 1.2f));
    const float angle = Random::Range(0.0f, 6.2831853f);
    const engine::Quat turn = glm::angleAxis(angle, Vec3(0, 0, 1));
    // The turn is on the right of the product, so it spins the brush about its own view axis
    // before the brush is laid on the surface.
    painter.Stamp(mask, uv, DecalPainter::OrientationFromNormal({0, 1, 0}) * turn, cover ? 1.0f : Random::Range(0.5f, 1.0f));
}

}  // namespace

TEST_P(PaintCountTest, RunningCountMatchesAFullRecountAfterRandomStamps) {
    const MaskSize size = GetParam();
    PaintableTexture mask(size.w, size.h);
    mask.Activate();
    // Rounding up counts the partial last step: 253 x 130 gives 64 * 33 = 2112 samples, and 1 x 1
    // still has one.
    EXPECT_EQ(mask.SampleTotal(), ((size.w + 3) / 4) * ((size.h + 3) / 4));
    EXPECT_EQ(mask.SampledCount(), 0);
    DecalPainter painter;
    // The seed depends only on the size, so a failing stamp number can be reproduced.
    Random::InitState(20240611 + size.w * 7 + size.h);
    // Every stamp is followed by a recount of the whole mask, so the 1024 x 1024 mask gets fewer
    // stamps to keep the run short.
    const int stamps = size.w * size.h > 300000 ? 150 : 400;
    int rose = 0, fell = 0;
    for (int i = 0; i < stamps; ++i) {
        const int before = mask.SampledCount();
        RandomStamp(painter, mask);
        const int after = mask.SampledCount();
        rose += after > before;
        fell += after < before;
        ASSERT_EQ(after, mask.FullRecount()) << "stamp " << i;
    }
    EXPECT_GT(rose, 0);
    // The 5 x 3 mask has two samples and the 1 x 1 mask one, too few to demand that some stamp
    // lowers the count.
    if (mask.SampleTotal() >= 1000) {
        EXPECT_GT(fell, 0) << "the fixture must also exercise samples turning back";
    }
    EXPECT_FLOAT_EQ(mask.SampledShare(), static_cast<float>(mask.FullRecount()) / mask.SampleTotal());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaintCountTest,
                         ::testing::Values(MaskSize{253, 130}, MaskSize{256, 256}, MaskSize{1024, 1024},
                                           MaskSize{5, 3}, MaskSize{1, 1}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence 253x130 with a plain x.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST(PaintCountOutsideWritesTest, CountFollowsBlitsAndPixelWritesMadeBehindThePaintersBack) {
    PaintableTexture mask(253, 130);
    mask.Activate();
    mask.Reset(Color::White());
    EXPECT_EQ(mask.SampledCount(), mask.SampleTotal());

    // The stage wipes the mask with a 1x1 transparent texture.
    engine::Texture2D clear(1, 1);
    // The blit goes straight to the texture, so the count has to notice a write that did not come
    // through a stamp.
    engine::Graphics::Blit(clear, *mask.current());
    EXPECT_EQ(mask.SampledCount(), 0);

    // 252 = 63 * 4 and 128 = 32 * 4, so this texel is a sample; 251 is not a multiple of four.
    mask.current()->SetPixel32(252, 128, {255, 0, 0, 255});  // a sample on the ragged last column and row
    mask.current()->SetPixel32(251, 128, {255, 0, 0, 255});  // not a sample
    EXPECT_EQ(mask.SampledCount(), 1);

    // And stamps after an outside write stay exact.
    DecalPainter painter;
    painter.SetRadius(0.1f);
    painter.Stamp(mask, {0.5f, 0.5f}, Vec3(0, 1, 0));
    EXPECT_EQ(mask.SampledCount(), mask.FullRecount());
    EXPECT_GT(mask.SampledCount(), 1);
}

TEST(PaintCountThresholdTest, RedMustBeAbove128AndShareCountsExactly) {
    PaintableTexture mask(8, 8);
    mask.Activate();
    // The colour becomes red byte 128, which is not above the threshold although the other
    // channels are full. Byte 129 below counts with the others at zero, so red alone decides. An 8
    // x 8 mask has 2 * 2 = 4 samples.
    mask.Reset(Color(128 / 255.0f, 1, 1, 1));
    EXPECT_EQ(mask.SampledCount(), 0);
    mask.Reset(Color(129 / 255.0f, 0, 0, 0));
    EXPECT_EQ(mask.SampledCount(), 4);

    // With a 256 mask, 4055 of 4096 samples stay below 0.99 and 4056 reach it.
    PaintableTexture big(256);
    big.Activate();
    ASSERT_EQ(big.SampleTotal(), 4096);
    int set = 0;
    // Fills samples row by row and stops after 4055, which is 63 full rows of 64 and 23 more. The
    // last sample, (252, 252), is still clear for the step below.
    for (int y = 0; y < 256 && set < 4055; y += 4)
        for (int x = 0; x < 256 && set < 4055; x += 4, ++set) big.current()->SetPixel32(x, y, {255, 255, 255, 255});
    EXPECT_EQ(big.SampledCount(), 4055);
    // 0.99 * 4096 = 4055.04, so 4055 falls just short and 4056 is the first count to reach it.
    EXPECT_LT(big.SampledShare(), 0.99f);
    big.current()->SetPixel32(252, 252, {255, 255, 255, 255});
    EXPECT_EQ(big.SampledCount(), 4056);
    EXPECT_GE(big.SampledShare(), 0.99f);
}
