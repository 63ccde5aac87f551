#include "app/AppIcon.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/PngFile.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Px {
    int r, g, b, a;
};
Px At(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}
int Light(Px p) { return (p.r * 299 + p.g * 587 + p.b * 114) / 1000; }

// What a home screen shows: the dark wall at the edges, the lighter sign in the middle with
// the name's pale letters on it, every pixel opaque, at both sizes a browser asks for.
TEST(AppIconTest, WallSignAndNameAtTheManifestSizes) {
    for (int size : {192, 512}) {
        SCOPED_TRACE(size);
        const auto rgba = burl::DrawAppIcon(size, kFont);
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size) * size * 4);
        for (std::size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255) << "pixel " << i / 4;
        const int corner = Light(At(rgba, size, 2, 2)), sign = Light(At(rgba, size, size / 2, size * 3 / 10));
        EXPECT_LT(corner, 90) << "the wall at the corner";
        EXPECT_GT(sign, corner + 40) << "the sign stands out from the wall";
        // The letters: pale yellow pixels on the middle row of the sign, in a few separate strokes.
        int strokes = 0;
        bool in = false;
        for (int x = 0; x < size; ++x) {
            const Px p = At(rgba, size, x, size / 2);
            const bool letter = p.r > 230 && p.g > 200 && p.b > 120 && p.b < 200;
            if (letter && !in) ++strokes;
            in = letter;
        }
        EXPECT_GE(strokes, 4) << "the name's strokes across the middle";
        // Left and right halves mirror roughly: the sign sits in the middle.
        EXPECT_NEAR(Light(At(rgba, size, size / 8, size / 2)), Light(At(rgba, size, size - 1 - size / 8, size / 2)), 40);
    }
}

TEST(AppIconTest, RefusesWhatItCannotDraw) {
    EXPECT_TRUE(burl::DrawAppIcon(8, kFont).empty());
    EXPECT_TRUE(burl::DrawAppIcon(4096, kFont).empty());
    EXPECT_TRUE(burl::DrawAppIcon(192, "/nonexistent/face.ttf").empty());
    burltest::TempDir dir;
    EXPECT_FALSE(burl::WriteAppIcon((dir.path / "no-such-folder" / "icon.png").string(), 192, kFont));
}

TEST(AppIconTest, WritesAPngOfTheSize) {
    burltest::TempDir dir;
    const std::string file = (dir.path / "icon.png").string();
    ASSERT_TRUE(burl::WriteAppIcon(file, 192, kFont));
    int w = 0, h = 0;
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(engine::ReadPng(file, w, h, read));
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, 192);
    EXPECT_EQ(read, burl::DrawAppIcon(192, kFont)) << "the file holds the drawn picture, top row first";
}

}  // namespace
