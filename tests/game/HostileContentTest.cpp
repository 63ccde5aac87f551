// Content files with shapes far outside the blank: they must draw what lies
// inside the picture and never write outside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/GameContent.h"
#include "game/VectorPicture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture2D.h"

namespace {

// Alpha stands for coverage here, so this holds only for a picture that began clear and was filled
// once with an opaque colour. The tolerance is one step of an 8-bit channel, which absorbs the
// rounding when the coverage is stored.
void ExpectMatchesThePointTest(const engine::Texture2D& t, const std::vector<VectorPicture::Polygon>& shapes,
                               engine::Vec2 areaMin, engine::Vec2 areaMax) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // The same area and picture size as the fill must go in, or the point test would
            // sample other places than the fill did.
            float expected = VectorPicture::Coverage(shapes, areaMin, areaMax, t.width(), t.height(), x, y);
            ASSERT_NEAR(t.GetPixel(x, y).a, expected, 1.0f / 255) << x << "," << y;
        }
}

// The fill and the point test must agree on each pixel even when an edge ends far beyond the
// picture.
TEST(HostileContentTest, PointsFarOutsideThePictureFillOnlyWhatLiesInside) {
    // The area is one unit wide and 32 pixels across, so in the first case the left edge at -0.25
    // falls at pixel 8, and columns 8 to 31 are covered.
    const std::vector<std::vector<VectorPicture::Polygon>> cases = {
        {{{-0.25f, -1.0f}, {1e30f, -1.0f}, {1e30f, 1.0f}, {-0.25f, 1.0f}}},          // runs off to the right
        {{{-1e30f, -0.2f}, {0.1f, -0.2f}, {0.1f, 0.3f}, {-1e30f, 0.3f}}},            // and to the left
        {{{-1e20f, -1e20f}, {1e20f, -1e20f}, {0.0f, 1e20f}}},                        // around everything
        {{{0.0f, 0.0f}, {3e9f, 0.1f}, {0.2f, 0.4f}}},                                // past the int range in pixels
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto t = VectorPicture::Make(32, 24, "far", engine::Color::Clear());
        // Opaque blue over a clear ground leaves each pixel's alpha equal to its coverage.
        VectorPicture::Fill(*t, {-0.5f, -0.5f}, {0.5f, 0.5f}, cases[i], engine::Color(0, 0, 1, 1));
        ExpectMatchesThePointTest(*t, cases[i], {-0.5f, -0.5f}, {0.5f, 0.5f});
    }
    // Coordinates so large their crossings are not numbers: nothing breaks.
    auto t = VectorPicture::Make(16, 16, "huge", engine::Color::Clear());
    // The span from -3e38 to 3e38 is 6e38, more than a float can hold, so no exact picture is
    // expected.
    VectorPicture::Fill(*t, {-0.5f, -0.5f}, {0.5f, 0.5f}, {{{-3e38f, -3e38f}, {3e38f, -0.1f}, {-3e38f, 3e38f}}},
                        engine::Color(1, 0, 0, 1));
    // A NaN alpha would fail this too, since no comparison with NaN is true.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_LE(t->GetPixel(x, y).a, 1.0f);
}

TEST(HostileContentTest, ALevelWithARegionPointFarOutsideTheBlankStillLoads) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("burl-far-content-" + std::to_string(::getpid()));
    fs::create_directories(root / "levels");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the content is loaded.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(root / name) << text; };
    write("catalogue.json", R"({"palettes":[{"id":1,"colors":[{"id":1,"color":"#FF0000"}]}]})");
    write("levels/far.json", R"({"levelId":1,"outline":[[-0.3,-0.3],[0.3,-0.3],[0.3,0.3],[-0.3,0.3]],
        "signature":[0,0],"layers":[{"palette":0,"color":0,
        "regions":[[[-0.3,-0.3],[1e30,-0.3],[1e30,0.3],[-0.3,0.3]]]}]})");
    write("levels/index.json", R"({"general":["far.json"],"premium":[],"order":[]})");
    std::string before = engine::Resources::Root();
    // The root is shared by the whole process, so it is put back before the first ASSERT, which
    // would leave the test early.
    engine::Resources::SetRoot(root.string());
    GameContent c = GameContent::Load();
    engine::Resources::SetRoot(before);
    fs::remove_all(root);
    ASSERT_EQ(c.generalLevels.size(), 1u);
    const auto& layer = c.generalLevels[0].layerDatas.at(0);
    ASSERT_TRUE(layer.texture);
    // The layer's picture is checked against the regions as loaded, so the far point may be kept
    // or pulled in as long as both agree.
    ExpectMatchesThePointTest(*layer.texture, layer.regions, {-0.5f, -0.5f}, {0.5f, 0.5f});
}

}  // namespace
