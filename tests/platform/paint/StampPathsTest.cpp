#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "platform/paint/DecalPainter.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/render/Texture2D.h"

using engine::Color;
using engine::Color32;
using engine::DecalPainter;
using engine::PaintableTexture;
using engine::Quat;
using engine::Texture2D;
using engine::Vec2;
using engine::Vec3;

namespace {

struct PortableOnly {
    explicit PortableOnly(bool on) { DecalPainter::SetPortablePathOnly(on); }
    ~PortableOnly() { DecalPainter::SetPortablePathOnly(false); }
};

// The wide and the one-at-a-time stamp must leave the same bytes, the same
// answer and the same running count, stamp after stamp: random sizes, brushes,
// colours (often exactly the colour already laid, so whole runs are skipped),
// strengths, radii, turns and spots, including spots half off the mask.
// `turn` picks each stamp's orientation.
void ExpectWideAndPortableAgree(std::mt19937& rng, const std::function<Quat()>& turnOf) {
    auto unit = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };

    Texture2D noisy(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) noisy.SetPixel32(x, y, {255, 255, 255, static_cast<std::uint8_t>(rng() & 0xFF)});
    Texture2D solid(4, 4);
    solid.Fill(Color32{255, 255, 255, 255});
    Texture2D* brushes[] = {nullptr, &noisy, &solid};
    const Color palette[] = {Color(1, 1, 1, 1), Color(1, 0, 0, 1), Color(0.2f, 0.6f, 0.9f, 1), Color(0, 0, 0, 1)};
    const int sizes[][2] = {{256, 256}, {67, 53}, {512, 128}, {9, 300}};

    for (const auto& size : sizes) {
        PaintableTexture portable(size[0], size[1]);
        PaintableTexture wide(size[0], size[1]);
        portable.Activate();
        wide.Activate();
        DecalPainter painter;
        for (int i = 0; i < 1500; ++i) {
            painter.SetTexture(brushes[rng() % 3]);
            painter.SetRadius(0.005f + 0.3f * unit() * unit());
            painter.SetOpacity(rng() % 3 == 0 ? 1.0f : unit());
            Color c = (rng() % 4 != 0) ? palette[rng() % 4] : Color(unit(), unit(), unit(), unit());
            painter.SetColor(c);
            const Vec2 uv(-0.2f + 1.4f * unit(), -0.2f + 1.4f * unit());
            const Quat turn = turnOf();
            const float pressure = rng() % 2 ? 1.0f : unit();
            bool a, b;
            {
                PortableOnly only(true);
                a = painter.Stamp(portable, uv, turn, pressure);
            }
            b = painter.Stamp(wide, uv, turn, pressure);
            ASSERT_EQ(a, b) << "stamp " << i << " on " << size[0] << "x" << size[1];
            ASSERT_EQ(0, std::memcmp(portable.current()->data(), wide.current()->data(),
                                     static_cast<std::size_t>(size[0]) * size[1] * 4))
                << "stamp " << i << " on " << size[0] << "x" << size[1];
            ASSERT_EQ(portable.SampledCount(), wide.SampledCount()) << "stamp " << i;
        }
        EXPECT_EQ(wide.SampledCount(), wide.FullRecount());
        EXPECT_GT(wide.FullRecount(), 0);  // the run did scrape something
    }
}

TEST(StampPathsTest, WideAndPortableStampsLeaveTheSameBytes) {
    if (!DecalPainter::HasWidePath()) GTEST_SKIP() << "no wide stamp path on this processor";
    std::mt19937 rng(1234);
    auto unit = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };
    ExpectWideAndPortableAgree(
        rng, [&] { return glm::normalize(Quat(unit() - 0.5f, unit() - 0.5f, unit() - 0.5f, unit() - 0.5f)); });
}

// Brushes laid square to the mask, as on a flat piece seen from above, in all
// four quarter turns and mirrored: the wide path reads such rows without gathers.
TEST(StampPathsTest, SquareBrushesLeaveTheSameBytes) {
    if (!DecalPainter::HasWidePath()) GTEST_SKIP() << "no wide stamp path on this processor";
    std::mt19937 rng(99);
    const Quat down = DecalPainter::OrientationFromNormal(Vec3(0, 1, 0));
    const Quat up = DecalPainter::OrientationFromNormal(Vec3(0, -1, 0));
    int k = 0;
    ExpectWideAndPortableAgree(rng, [&] {
        const Quat quarter = glm::angleAxis(glm::radians(90.0f * static_cast<float>(k % 4)), Vec3(0, 1, 0));
        return quarter * ((k++ / 4) % 2 ? up : down);
    });
}

// Paint over a mask already fully at the paint colour leaves every byte, yet
// the stamp still answers true: it laid coverage, as it always has.
TEST(StampPathsTest, PaintOverItsOwnColourKeepsTheBytesAndTheAnswer) {
    for (bool portableOnly : {true, false}) {
        PortableOnly only(portableOnly);
        PaintableTexture mask(64);
        mask.Activate();
        DecalPainter painter;
        painter.SetColor(Color(1, 0, 0, 1));
        painter.SetRadius(0.2f);
        const Quat down = DecalPainter::OrientationFromNormal(Vec3(0, 1, 0));
        mask.Reset(Color(1, 0, 0, 1));
        const std::vector<std::uint8_t> before(mask.current()->data(), mask.current()->data() + 64 * 64 * 4);
        EXPECT_TRUE(painter.Stamp(mask, Vec2(0.5f, 0.5f), down));  // coverage landed, even if nothing moved
        EXPECT_EQ(0, std::memcmp(before.data(), mask.current()->data(), before.size()));
        EXPECT_EQ(mask.SampledCount(), mask.FullRecount());
    }
}

}  // namespace
