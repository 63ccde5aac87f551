/*
 * Checks the game's content from its files to its pixels: the shipped catalogue and levels, a
 * folder of deliberately broken files, and the drawing of vector pictures. Drawing is compared
 * with slower code that works out each pixel by itself. Tests that only read use the shared
 * content, while those that need broken files or pictures not yet drawn load a copy of their own.
 * Such a load reads from the resource root, a global setting that has to be put back after it is
 * changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/FirebaseController.h"
#include "game/GameContent.h"
#include "game/GameSprites.h"
#include "game/LevelAsset.h"
#include "game/Polygon2D.h"
#include "game/VectorPicture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplinePath.h"

namespace {
using engine::Vec2;

// Adds up the signed areas of a triangulation. As every triangle must run counter-clockwise, none
// can cancel another, and the sum can be compared with the area the shape should have.
float TriangleArea(const std::vector<Vec2>& points, const std::vector<std::uint32_t>& tris) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = points[tris[i]], b = points[tris[i + 1]], c = points[tris[i + 2]];
        // Half the cross product of two edges: (0,0), (1,0), (0,1) gives 0.5, and the same corners
        // in the other order give -0.5.
        float signedArea = 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        // The small allowance lets flat triangles through whose area rounds to just below zero.
        EXPECT_GE(signedArea, -1e-7f);  // every triangle counter-clockwise
        area += signedArea;
    }
    return area;
}

// A set keeps a repeated id once, so comparing its size with the list's shows whether the ids are
// unique.
template <typename T>
std::set<int> Ids(const std::vector<T>& items) {
    std::set<int> ids;
    for (const auto& i : items) ids.insert(i.id);
    return ids;
}

TEST(ContentTest, TheCatalogueCoversEveryStorePage) {
    const auto& c = GameContent::Shared();
    // Nothing in the shipped files may have been passed over while loading.
    EXPECT_EQ(c.skipped, 0);
    const int page = c.storeItemCountAtPage;
    // More than two full pages means that at least one item lands on the third; with three items a
    // page that takes seven.
    EXPECT_GT(static_cast<int>(c.woods.size()), 2 * page);       // Coin, Coin, then Premium pages
    EXPECT_GT(static_cast<int>(c.brushes.size()), page);         // Coin, then Premium
    EXPECT_GT(static_cast<int>(c.sprayCans.size()), 2 * page);   // Chest, Progress, Premium
    EXPECT_GE(c.woods.size(), 8u);
    EXPECT_GE(c.brushes.size(), 4u);
    EXPECT_EQ(c.signatures.size(), 3u);
    EXPECT_EQ(Ids(c.woods).size(), c.woods.size());
    EXPECT_EQ(Ids(c.brushes).size(), c.brushes.size());
    EXPECT_EQ(Ids(c.sprayCans).size(), c.sprayCans.size());
    EXPECT_EQ(Ids(c.signatures).size(), c.signatures.size());
    // Exactly one wood may be the default, and its id must match the constant the remote settings
    // code uses.
    int defaults = 0;
    for (const auto& w : c.woods) {
        if (w.isDefault) {
            ++defaults;
            EXPECT_EQ(w.id, FirebaseController::DefaultWoodId);
        }
        ASSERT_NE(w.material, nullptr);
        EXPECT_NE(w.material->mainTexture(), nullptr);  // kept alive by the sprite library
        EXPECT_NE(w.material->GetTexture("_BumpMap"), nullptr);
        ASSERT_NE(w.treeBarkTexture, nullptr);
        EXPECT_NE(GameSprites::Find(w.storeSprite), nullptr);
    }
    EXPECT_EQ(defaults, 1);
    for (const auto& b : c.brushes) EXPECT_NE(b.texture, nullptr);
    for (const auto& s : c.sprayCans) EXPECT_TRUE(static_cast<bool>(s.model));
    ASSERT_EQ(c.palettes.size(), 6u);
    for (const auto& p : c.palettes) {
        EXPECT_GE(p.colorData.size(), 4u) << p.name;
        EXPECT_LE(p.colorData.size(), 6u) << p.name;
    }
}

TEST(ContentTest, LevelsOfEveryKindWithBlanksThatBuild) {
    const auto& c = GameContent::Shared();
    EXPECT_GE(c.generalLevels.size(), 12u);
    EXPECT_GE(c.premiumLevels.size(), 10u);
    EXPECT_GE(c.orderLevels.size(), 11u);
    // Shared by all three lists, so an id may not come back in another kind of level either.
    std::set<int> ids;
    engine::Engine e;
    auto check = [&](const LevelData& level) {
        EXPECT_TRUE(ids.insert(level.levelId).second) << level.levelId;
        EXPECT_GE(level.layerDatas.size(), 2u) << level.name;
        EXPECT_LE(level.layerDatas.size(), 5u) << level.name;
        EXPECT_TRUE(Polygon2D::Contains(level.outline, level.signaturePoint)) << level.name;
        for (const auto& layer : level.layerDatas) EXPECT_NE(GameSprites::Find(layer.sprite), nullptr);
        EXPECT_NE(GameSprites::Find(level.orderImg), nullptr);
        // The order picture pairs colours and layers by index, so there must be one colour for
        // each layer.
        EXPECT_EQ(level.orderLayerColors.size(), level.layerDatas.size());
        // The outline is also the closed cut path; shape plus border cover the blank exactly.
        auto outline = Polygon2D::CounterClockwise(level.outline);
        // The outline is turned counter-clockwise first, because the area helper rejects triangles
        // that run the other way.
        float shape = TriangleArea(outline, Polygon2D::Triangulate(outline));
        EXPECT_NEAR(shape, Polygon2D::SignedArea(outline), 1e-4) << level.name;
        std::vector<Vec2> ring;
        // Fills ring with the corners of both the rectangle and the hole; the returned indexes
        // refer to that list and not to the outline.
        auto ringTris = Polygon2D::TriangulateRectWithHole({-0.5f, -0.5f}, {0.5f, 0.5f}, outline, ring);
        // The blank is a unit square, so a shape of area 0.36 must leave a border of 0.64. A gap
        // or an overlap between the two would move the sum away from 1.
        EXPECT_NEAR(TriangleArea(ring, ringTris) + shape, 1.0f, 1e-4) << level.name;

        auto* root = engine::Instantiate(level.levelAssetTemplate, e.scene());
        auto* asset = root->GetComponent<LevelAsset>();
        ASSERT_NE(asset, nullptr) << level.name;
        EXPECT_EQ(asset->pathPoints.size(), level.outline.size());
        auto* spline = asset->path->GetComponent<engine::SplinePath>();
        ASSERT_NE(spline, nullptr);
        EXPECT_TRUE(spline->isClosed());
        // A closed spline joins its last point to the first by itself, so the outline's first
        // point is not repeated at the end.
        EXPECT_EQ(spline->pointCount(), static_cast<int>(level.outline.size()));
        auto* body = asset->outerBorder->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        auto box = asset->outerRenderer->mesh()->bounds();
        EXPECT_NEAR(box.size().x, level.blankSize.x, 1e-5);
        EXPECT_NEAR(box.size().z, level.blankSize.z, 1e-5);
        // The last layer starts switched off in a newly built level.
        EXPECT_FALSE(asset->LastLayer->gameObject()->activeSelf());
        EXPECT_NE(asset->signaturePos, nullptr);
        // Removed at once and not at the end of a frame, as no frame runs here; otherwise the
        // objects of every level would pile up in the scene.
        e.scene().DestroyImmediate(root);
    };
    for (const auto& l : c.generalLevels) {
        EXPECT_LT(l.levelId, 1000);
        check(l);
    }
    // Premium ids start at 1000 and the other two lists stay below it, so the number alone tells
    // the ranges apart.
    for (const auto& l : c.premiumLevels) {
        EXPECT_GE(l.levelId, 1000);
        check(l);
    }
    for (const auto& l : c.orderLevels) {
        EXPECT_LT(l.levelId, 1000);
        check(l);
    }
}

TEST(ContentTest, BrokenFilesAreLoggedAndSkipped) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("burl-content-" + std::to_string(::getpid()));
    fs::create_directories(root / "levels");
    // The stream is a temporary, so the file is closed and complete by the end of the statement.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(root / name) << text; };
    // Mixes good entries with bad ones: a wood without an id, a wood id used twice, a list that is
    // really a string, a colour that is not in hex form and a palette id used twice.
    write("catalogue.json", R"({"woods":[{"id":1,"isDefault":true},{"name":"no id"},{"id":1},{"id":2}],
        "brushes":"nope","sprayCans":[],"signatures":[{"id":3}],
        "palettes":[{"id":1,"colors":[{"id":1,"color":"#FF0000"},{"id":2,"color":"red"}]},{"id":1}]})");
    // The second layer names palette 9, which the catalogue lacks. That costs the layer its colour
    // but does not drop the level.
    const std::string square = R"("outline":[[-0.3,-0.3],[0.3,-0.3],[0.3,0.3],[-0.3,0.3]],"signature":[0,0],
        "layers":[{"regions":[[[-0.3,-0.3],[0.3,-0.3],[0.3,0.3],[-0.3,0.3]]]},{"palette":9,"regions":[[[0,0],[0.1,0],[0.1,0.1]]]}])";
    write("levels/good.json", "{\"levelId\":5," + square + "}");
    write("levels/bad.json", "{\"levelId\":6,");
    // The first edge runs along y = x and the third falls from (0.3, -0.1) to (-0.3, 0.3); they
    // meet at (0.06, 0.06).
    write("levels/bow.json", R"({"levelId":7,"outline":[[-0.3,-0.3],[0.3,0.3],[0.3,-0.1],[-0.3,0.3]],"signature":[0,0],"layers":[]})");
    // The first corner, at x = -0.6, lies beyond the blank's edge at -0.5.
    write("levels/outside.json", R"({"levelId":8,"outline":[[-0.6,-0.3],[0.3,-0.3],[0.3,0.3]],"signature":[0,0],"layers":[]})");
    // Names a file that was not written, holds a number where a file name belongs, and lists the
    // good level a second time under another kind.
    write("levels/index.json", R"({"general":["good.json","bad.json","missing.json","bow.json",3],"premium":["outside.json"],"order":["good.json"]})");

    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture);
    std::string before = engine::Resources::Root();
    engine::Resources::SetRoot(root.string());
    // Load returns a separate object, so the broken content stays out of what Shared() gives the
    // other tests.
    GameContent c = GameContent::Load();
    // Put back before the first assertion, since one that fails would leave the test and the later
    // ones would read from this folder.
    engine::Resources::SetRoot(before);
    engine::Log::RemoveSink(capture);

    EXPECT_EQ(Ids(c.woods), (std::set<int>{1, 2}));
    EXPECT_TRUE(c.brushes.empty());
    EXPECT_EQ(c.palettes.size(), 1u);
    // The unreadable colour is dropped by itself; the palette keeps its other one.
    EXPECT_EQ(c.palettes[0].colorData.size(), 1u);
    ASSERT_EQ(c.generalLevels.size(), 1u);
    EXPECT_EQ(c.generalLevels[0].levelId, 5);
    EXPECT_TRUE(c.premiumLevels.empty());
    EXPECT_TRUE(c.orderLevels.empty());  // the same id again
    EXPECT_EQ(c.skipped, 10);
    // Entries are counted from zero, so entry 1 is the second wood.
    EXPECT_TRUE(capture->Contains("catalogue.json: woods entry 1 no integer \"id\"; skipped"));
    EXPECT_TRUE(capture->Contains("catalogue.json: woods id 1 is used twice; the second is skipped"));
    EXPECT_TRUE(capture->Contains("Level file levels/bad.json could not be loaded (not a JSON object); skipped"));
    EXPECT_TRUE(capture->Contains("Level file levels/missing.json could not be loaded (it cannot be read); skipped"));
    EXPECT_TRUE(capture->Contains("Level file levels/bow.json could not be loaded (the outline crosses itself); skipped"));
    EXPECT_TRUE(capture->Contains("Level file levels/outside.json could not be loaded (the outline leaves the blank); skipped"));
    EXPECT_TRUE(capture->Contains("Level file levels/good.json: layer \"Layer 1\" names a colour that is not in the catalogue; it is shown grey"));
    fs::remove_all(root);
}

TEST(VectorPictureTest, ScanlineFillMatchesThePointTest) {
    std::vector<VectorPicture::Polygon> shapes = {VectorPicture::Circle({0.1f, -0.05f}, 0.3f, 17),
                                                  {{-0.4f, -0.4f}, {0.0f, -0.35f}, {-0.2f, 0.2f}}};
    auto t = VectorPicture::Make(40, 30, "test", engine::Color::Clear());
    VectorPicture::Fill(*t, {-0.5f, -0.5f}, {0.5f, 0.5f}, shapes, engine::Color(1, 0, 0, 1));
    int covered = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Works out one pixel by testing points against the shapes, while Fill covers the
            // whole picture row by row.
            float expected = VectorPicture::Coverage(shapes, {-0.5f, -0.5f}, {0.5f, 0.5f}, 40, 30, x, y);
            // The picture's alpha is stored in steps of 1/255, so it may differ from the exact
            // coverage by one step.
            EXPECT_NEAR(t->GetPixel(x, y).a, expected, 1.0f / 255) << x << "," << y;
            covered += expected > 0;
        }
    // Keeps the test from passing on two pictures that agree because both are empty.
    EXPECT_GT(covered, 200);
}

// Every sample tried against every segment: what a stroke must cover, with
// nothing passed over early.
float StrokeCoverageByHand(const VectorPicture::Polygon& points, bool closed, float width, Vec2 areaMin, Vec2 areaMax,
                           int w, int h, int x, int y) {
    // Four samples in a pixel, so coverage can only be 0, 0.25, 0.5, 0.75 or 1.
    const float samples[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    const Vec2 size = areaMax - areaMin;
    // A closed stroke has one more segment, from the last point back to the first; the modulo in
    // the loop finds that first point.
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    int hits = 0;
    for (const auto& s : samples) {
        // Turns a sample into picture coordinates: in a picture 41 wide, the left sample of pixel
        // 0 is at -0.5 + 0.25 / 41, about -0.494.
        Vec2 p{areaMin.x + (x + s[0]) / w * size.x, areaMin.y + (y + s[1]) / h * size.y};
        for (std::size_t i = 0; i < segments; ++i) {
            Vec2 a = points[i], b = points[(i + 1) % points.size()];
            Vec2 ab = b - a;
            float len2 = glm::dot(ab, ab);
            // The nearest place on the segment, as a fraction from a to b. Holding it between 0
            // and 1 gives the stroke round ends, and a segment of no length counts as the point a,
            // which avoids dividing by zero.
            float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            if (glm::length(p - (a + ab * t)) <= width * 0.5f) {
                ++hits;
                // A sample counts once, however many segments are near it, as happens at each
                // corner.
                break;
            }
        }
    }
    return hits / 4.0f;
}

// Strokes inside, across the edges and wholly outside the picture, thin and
// wide, open and closed, with a zero-length segment: each pixel's coverage is
// exactly the one found by testing every sample against every segment.
TEST(VectorPictureTest, StrokeCoversExactlyTheSamplesNearItsSegments) {
    struct Case {
        VectorPicture::Polygon points;
        bool closed;
        float width;
    };
    // The fifth stroke lies wholly outside, so its picture must stay empty. The last is a tiny
    // segment 3 wide: its reach of 1.5 goes past the farthest corner, about 0.71 away, so every
    // pixel is full.
    const std::vector<Case> cases = {
        {VectorPicture::Circle({0.1f, -0.05f}, 0.3f, 17), true, 0.04f},
        {{{-0.45f, -0.3f}, {0.2f, 0.4f}, {0.2f, 0.4f}, {0.4f, -0.1f}}, false, 0.013f},
        {{{-0.7f, 0.0f}, {0.7f, 0.05f}}, false, 0.2f},
        {VectorPicture::Rect({-0.5f, -0.5f}, {0.5f, 0.5f}), true, 0.03f},
        {{{0.8f, 0.8f}, {0.9f, 0.6f}}, false, 0.1f},
        {{{0.0f, 0.0f}, {0.01f, 0.0f}}, false, 3.0f},
    };
    const Vec2 areaMin{-0.5f, -0.5f}, areaMax{0.5f, 0.5f};
    const engine::Color red(1, 0, 0, 1);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        auto t = VectorPicture::Make(41, 29, "stroke", engine::Color::Clear());
        auto expected = VectorPicture::Make(41, 29, "expected", engine::Color::Clear());
        VectorPicture::Stroke(*t, areaMin, areaMax, k.points, k.closed, k.width, red);
        // Counted and checked once for each case, so a broken stroke gives one message and not up
        // to 1189.
        int mismatches = 0;
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 41; ++x) {
                float cover = StrokeCoverageByHand(k.points, k.closed, k.width, areaMin, areaMax, 41, 29, x, y);
                // Written into a picture of the same kind so that both alphas go through the same
                // rounding; that is what allows the exact comparison below.
                expected->SetPixel(x, y, cover > 0 ? engine::Color(1, 0, 0, cover) : engine::Color::Clear());
                if (t->GetPixel(x, y).a != expected->GetPixel(x, y).a) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "case " << c;
    }
}

}  // namespace

namespace {

// Levels' pictures wait until something asks for them; then the level, its
// copies and the sprite library all hand out the one picture, in the pixels
// the level's data describes.
TEST(ContentTest, LevelPicturesAreDrawnOnFirstUseFromTheLevelData) {
    // A fresh load, because other tests ask the shared content for its pictures and would have had
    // some of them drawn already.
    GameContent c = GameContent::Load();
    ASSERT_FALSE(c.generalLevels.empty());
    // This pass has to come before anything asks for a picture; asking drawn() does not draw one.
    for (const auto* levels : {&c.generalLevels, &c.premiumLevels, &c.orderLevels})
        for (const LevelData& level : *levels) {
            for (const auto& layer : level.layerDatas) EXPECT_FALSE(layer.texture.drawn()) << layer.sprite;
            EXPECT_FALSE(level.orderImgTexture.drawn()) << level.orderImg;
        }
    ASSERT_FALSE(c.woods.empty());
    for (const WoodData& wood : c.woods) {
        EXPECT_FALSE(wood.treeBarkTexture.drawn());
        // Copied while the picture is still undrawn: drawing it through the copy must show in the
        // original, which proves that they share it.
        const WoodData copy = wood;
        ASSERT_NE(copy.treeBarkTexture.get(), nullptr);
        EXPECT_TRUE(wood.treeBarkTexture.drawn());
        EXPECT_EQ(wood.treeBarkTexture.get(), copy.treeBarkTexture.get());
        EXPECT_EQ(wood.treeBarkTexture->name(), "wood_" + std::to_string(wood.id) + "_bark");
    }

    auto samePixels = [](const engine::Texture2D& a, const engine::Texture2D& b) {
        // The sizes are compared first, so the pixel comparison is reached only when both hold the
        // same number of bytes, four to a pixel.
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + a.width() * a.height() * 4, b.data());
    };
    for (const auto* levels : {&c.generalLevels, &c.premiumLevels, &c.orderLevels})
        for (const LevelData& level : *levels) {
            // Taken before this level's layers are drawn, so it tests again that a copy made early
            // receives the same picture.
            const LevelData copy = level;
            const Vec2 half{level.blankSize.x * 0.5f, level.blankSize.y * 0.5f};
            ASSERT_FALSE(level.layerDatas.empty());
            for (std::size_t i = 0; i < level.layerDatas.size(); ++i) {
                const auto& layer = level.layerDatas[i];
                // For this layer the sprite library is the first to ask, so the lookup by name has
                // to cause the drawing.
                engine::Texture2D* shown = GameSprites::Find(layer.sprite);
                ASSERT_NE(shown, nullptr) << layer.sprite;
                EXPECT_TRUE(layer.texture.drawn());
                EXPECT_EQ(layer.texture.get(), shown) << layer.sprite;
                EXPECT_EQ(copy.layerDatas[i].texture.get(), shown) << layer.sprite;
                EXPECT_EQ(shown->name(), layer.sprite);
                auto expected = VectorPicture::Make(128, 128, "expected", engine::Color::Clear());
                // Only this layer's regions in its own default colour, on a clear ground and over
                // the full extent of the blank.
                VectorPicture::Fill(*expected, -half, half, layer.regions, layer.defaultColor);
                EXPECT_TRUE(samePixels(*shown, *expected)) << layer.sprite;
            }
            // The order picture: every layer in the customer's colour over the card's background.
            engine::Texture2D* order = level.orderImgTexture.get();
            ASSERT_NE(order, nullptr) << level.orderImg;
            EXPECT_EQ(GameSprites::Find(level.orderImg), order);
            auto expected = VectorPicture::Make(128, 128, "expected", level.orderBackground);
            // The layers go on in their stored order, so where regions overlap the later one is
            // painted over the earlier.
            for (std::size_t i = 0; i < level.layerDatas.size(); ++i)
                VectorPicture::Fill(*expected, -half, half, level.layerDatas[i].regions, level.orderLayerColors[i]);
            EXPECT_TRUE(samePixels(*order, *expected)) << level.orderImg;
        }
}

}  // namespace
