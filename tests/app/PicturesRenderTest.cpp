#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/StateShots.h"
#include "economy/ChestSlot.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameSprites.h"
#include "game/LevelAsset.h"
#include "game/LevelData.h"
#include "game/LevelManager.h"
#include "game/Polygon2D.h"
#include "game/WoodData.h"
#include "stages/PaintManager.h"
#include "stages/SprayCan.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "support/StageDriver.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using engine::Color;
using engine::Color32;
using engine::Vec2;

struct Region {
    int x = 0, y = 0, w = 0, h = 0;  // screen pixels from the bottom-left
    std::vector<std::uint8_t> rgba;  // bottom-up
    Color32 At(int px, int py) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * w + px) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Colours (3 bits a channel) that each cover at least 1 % of the pixels.
int DistinctColours(const std::vector<Color32>& pixels) {
    std::map<int, int> counts;
    for (auto c : pixels) ++counts[(c.r >> 5) << 6 | (c.g >> 5) << 3 | (c.b >> 5)];
    int many = 0;
    for (const auto& [colour, n] : counts) many += n * 100 >= static_cast<int>(pixels.size());
    return many;
}

double MeanDifference(const Region& a, const Region& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(std::max<std::size_t>(1, a.rgba.size()));
}

// How far apart two colours are in hue and saturation, whatever their brightness (the
// light on the piece darkens its sides): the angle between them as RGB directions.
float Hue(Color a, Color b) {
    const engine::Vec3 x{a.r, a.g, a.b}, y{b.r, b.g, b.b};
    const float lx = glm::length(x), ly = glm::length(y);
    if (lx < 1e-4f || ly < 1e-4f) return lx < 1e-4f && ly < 1e-4f ? 0.0f : 1.0f;
    return std::acos(std::clamp(glm::dot(x, y) / (lx * ly), -1.0f, 1.0f));
}

Color MeanColour(const std::vector<Color32>& pixels) {
    double r = 0, g = 0, b = 0;
    for (auto c : pixels) r += c.r, g += c.g, b += c.b;
    const double n = std::max<double>(1, static_cast<double>(pixels.size())) * 255.0;
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f};
}

// Distance from a point to the nearest edge of a closed polygon.
float EdgeDistance(const std::vector<Vec2>& polygon, Vec2 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const Vec2 d = b - a;
        const float t = glm::dot(d, d) > 0 ? std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(p - (a + d * t)));
    }
    return best;
}

int ColourDistance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The whole game, drawn into a real window: the render hook is set only for
// the frames a test looks at, so getting to a screen costs what a headless run costs.
class PicturesRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        burltest::OpenGameRenderWindow("Burl pictures test", window_, renderer_, skip_);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no window: " << skip_;
        g_ = std::make_unique<burltest::GameHarness>(burltest::ConsentedLaunch());
        window_->UpdateScreenSize();
        ASSERT_TRUE(g_->RunUntilMenu());
    }
    void TearDown() override {
        if (g_) g_->h().engine().SetRenderHook({});
        g_.reset();
    }

    burltest::GameHarness& g() { return *g_; }
    engine::Scene& scene() { return g_->h().scene(); }

    // Plays with the bot, undrawn, until the topmost screen is `panel`, then lets it settle.
    void PlayUntilScreen(const std::string& panel, double settle = 1.5) {
        if (!scene().FindObjectOfType<AutoplayBot>()) AddAutoplayBot(scene());
        ASSERT_TRUE(g_->h().RunUntil([&] { return burl::StateShots::TopPanel(scene()) == panel; }, 400.0)) << panel;
        g_->h().StepSeconds(settle);
    }
    void StopBot() {
        if (auto* bot = scene().FindObjectOfType<AutoplayBot>()) engine::Destroy(bot->gameObject());
        g_->h().StepFrame();
    }
    // Draws `frames` frames; the last stays in the back buffer.
    void Draw(int frames = 3) {
        const int w = window_->drawableWidth(), h = window_->drawableHeight();
        g_->h().engine().SetRenderHook([w, h](engine::Scene& s) { renderer_->Render(s, w, h); });
        g_->h().StepFrames(frames);
        g_->h().engine().SetRenderHook({});
    }
    // The pixels of a widget on the screen.
    Region Grab(const std::string& path) {
        auto* rt = g_->h().Find(path)->GetComponent<engine::RectTransform>();
        engine::Vec3 corners[4];
        rt->GetWorldCorners(corners);
        Region r;
        r.x = static_cast<int>(std::ceil(corners[0].x));
        r.y = static_cast<int>(std::ceil(corners[0].y));
        r.w = static_cast<int>(std::floor(corners[2].x)) - r.x;
        r.h = static_cast<int>(std::floor(corners[2].y)) - r.y;
        r.x = std::clamp(r.x, 0, window_->drawableWidth());
        r.y = std::clamp(r.y, 0, window_->drawableHeight());
        r.w = std::clamp(r.w, 0, window_->drawableWidth() - r.x);
        r.h = std::clamp(r.h, 0, window_->drawableHeight() - r.y);
        r.rgba = engine::Screenshot::ReadPixels(r.x, r.y, r.w, r.h);
        return r;
    }
    static std::vector<Color32> Pixels(const Region& r) {
        std::vector<Color32> out;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) out.push_back(r.At(x, y));
        return out;
    }
    // How much of the preview shows the piece where the level's outline says it is.
    static double OutlineMatch(const engine::RenderTexture& preview, const LevelData& level) {
        int both = 0, either = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) {
                const Vec2 board = BoardPoint(preview, x, y);
                const bool inside = Polygon2D::Contains(level.outline, board);
                const bool shown = preview.GetPixel32(x, y).a > 128;
                both += inside && shown;
                either += inside || shown;
            }
        return either ? static_cast<double>(both) / either : 0.0;
    }
    // The preview camera frames one board unit across, centred on the blank.
    static Vec2 BoardPoint(const engine::RenderTexture& preview, int x, int y) {
        return {(x + 0.5f) / preview.width() - 0.5f, (y + 0.5f) / preview.height() - 0.5f};
    }
    // Compares the widget on screen with the preview texture where the piece covers it.
    double ScreenAgainstPreview(const std::string& path, const engine::RenderTexture& preview) {
        Region r = Grab(path);
        if (r.w <= 0 || r.h <= 0) return 1e9;
        double sum = 0;
        int n = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                Color32 p = preview.GetPixel32(x * preview.width() / r.w, y * preview.height() / r.h);
                if (p.a < 255) continue;
                sum += ColourDistance(p, r.At(x, y)) / 3.0;
                ++n;
            }
        return n > r.w * r.h / 20 ? sum / n : 1e9;  // a preview with hardly any piece counts as a miss
    }

    static std::unique_ptr<engine::GlWindow> window_;
    static std::unique_ptr<engine::GlRenderer> renderer_;
    static std::string skip_;
    std::unique_ptr<burltest::GameHarness> g_;
};

std::unique_ptr<engine::GlWindow> PicturesRender::window_;
std::unique_ptr<engine::GlRenderer> PicturesRender::renderer_;
std::string PicturesRender::skip_;

TEST_F(PicturesRender, ThePreviewShowsTheLevelOnThePaintPanelAndTheOfferCard) {
    PlayUntilScreen("PaintPanel");
    Draw();
    LevelManager* levels = g().levels();
    ASSERT_TRUE(levels->CurrentLevelPreview);
    const LevelData* level = levels->CurrentLevelInstance.levelData;
    ASSERT_NE(level, nullptr);
    const auto& preview = *levels->CurrentLevelPreview;
    // The cut piece, in the shape of the level and the right way up.
    EXPECT_GT(OutlineMatch(preview, *level), 0.85);
    std::vector<Color32> piece;
    for (const auto& c : preview.GetPixels32())
        if (c.a == 255) piece.push_back(c);
    EXPECT_GE(DistinctColours(piece), 2) << "the wood's grain shows";
    EXPECT_LT(ScreenAgainstPreview("Canvas/PaintPanel/PreviewImage", preview), 12.0);

}

// The piece the player sprayed is the piece they sell: on "Well done!" and on the offer card every
// layer shows the colour it was sprayed in, never the colour the level suggests for it.
TEST_F(PicturesRender, TheFinishAndTheOfferCardShowThePieceAsItWasSprayed) {
    // Which colours landed on which layer, as the bot sprays them.
    std::map<int, std::set<std::pair<int, int>>> sprayed;
    PaintManager* paint = g().paint();
    paint->OnDyeConsuming.Subscribe([&sprayed, paint] {
        sprayed[paint->CurrentLayerIndex].insert({paint->SelectedPaletteIndex(), paint->SelectedColorIndex()});
    });
    PlayUntilScreen("FinishPanel", 0.0);
    StopBot();
    // The piece has risen and turned to face the camera (1.5 s), and the offers are not there yet.
    g().h().StepSeconds(1.8);
    Draw();

    LevelManager* levels = g().levels();
    const LevelData* level = levels->CurrentLevelInstance.levelData;
    LevelAsset* asset = levels->CurrentLevelInstance.levelAsset.get();
    ASSERT_TRUE(level && asset && asset->levelShape);
    const int layers = static_cast<int>(level->layerDatas.size());
    ASSERT_GE(layers, 2);
    std::vector<Color> paintColour(static_cast<std::size_t>(layers));
    for (int i = 0; i < layers; ++i) {
        ASSERT_EQ(sprayed[i].size(), 1u) << "layer " << i << " is sprayed in one colour";
        auto [palette, colour] = *sprayed[i].begin();
        paintColour[static_cast<std::size_t>(i)] =
            g().data().colorPaletteData[static_cast<std::size_t>(palette)].colorData[static_cast<std::size_t>(colour)].color;
        ASSERT_GT(Hue(paintColour[static_cast<std::size_t>(i)], level->layerDatas[static_cast<std::size_t>(i)].defaultColor),
                  0.05)
            << "layer " << i << " is sprayed in a colour of its own, not the level's";
    }
    const engine::Texture* woodPicture = g().data().SelectedWoodData()->material->mainTexture();
    ASSERT_NE(woodPicture, nullptr);
    const Color wood = MeanColour(woodPicture->GetPixels32());

    // Board points of each layer that no later layer paints over, away from the edges the
    // finishing lines darken.
    auto layerPoints = [&](int i) {
        std::vector<Vec2> points;
        for (float y = -0.5f; y <= 0.5f; y += 0.01f)
            for (float x = -0.5f; x <= 0.5f; x += 0.01f) {
                const Vec2 p{x, y};
                auto inside = [&](int k) {
                    for (const auto& region : level->layerDatas[static_cast<std::size_t>(k)].regions)
                        if (Polygon2D::Contains(region, p)) return true;
                    return false;
                };
                bool later = false;
                for (int j = i + 1; j < layers; ++j) later = later || inside(j);
                if (!inside(i) || later || !Polygon2D::Contains(level->outline, p)) continue;
                bool nearEdge = false;
                for (int k = 0; k < layers && !nearEdge; ++k)
                    for (const auto& region : level->layerDatas[static_cast<std::size_t>(k)].regions)
                        nearEdge = nearEdge || EdgeDistance(region, p) < 0.015f;
                if (!nearEdge && EdgeDistance(level->outline, p) >= 0.015f) points.push_back(p);
            }
        return points;
    };
    // Of the pixels a layer covers: the share nearest its sprayed colour and the share nearest
    // the level's colour for it (bare wood is a third choice: the spray need not cover it all).
    struct Shares {
        double sprayed = 0, levels = 0;
        int samples = 0;
    };
    auto classify = [&](int i, const std::vector<Color32>& pixels) {
        Shares out;
        const Color mine = paintColour[static_cast<std::size_t>(i)];
        const Color suggested = level->layerDatas[static_cast<std::size_t>(i)].defaultColor;
        for (Color32 c : pixels) {
            const Color seen = c.ToColor();
            const float toMine = Hue(seen, mine), toSuggested = Hue(seen, suggested), toWood = Hue(seen, wood);
            out.sprayed += toMine < toSuggested && toMine < toWood;
            out.levels += toSuggested < toMine && toSuggested < toWood;
        }
        out.samples = static_cast<int>(pixels.size());
        if (out.samples) out.sprayed /= out.samples, out.levels /= out.samples;
        return out;
    };

    // "Well done!": the drawn frame, where each layer's points land on the screen.
    engine::Camera* camera = engine::Camera::main();
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    std::vector<std::uint8_t> screen = engine::Screenshot::ReadPixels(0, 0, w, h);
    const engine::Mat4 shapeToWorld = asset->levelShape->transform().localToWorldMatrix();
    const float top = -level->blankSize.z * 0.5f;
    for (int i = 0; i < layers; ++i) {
        std::vector<Color32> pixels;
        for (Vec2 p : layerPoints(i)) {
            const engine::Vec3 at = camera->WorldToScreenPoint(engine::Vec3(shapeToWorld * engine::Vec4(p.x, p.y, top, 1.0f)));
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
            if (at.z <= 0 || x < 0 || y < 0 || x >= w || y >= h) continue;
            const std::uint8_t* px = &screen[(static_cast<std::size_t>(y) * w + x) * 4];
            pixels.push_back({px[0], px[1], px[2], 255});
        }
        ASSERT_GT(pixels.size(), 3u) << "layer " << i << " is on the screen";
        const Shares seen = classify(i, pixels);
        EXPECT_GT(seen.sprayed, 0.3) << "finish, layer " << i << ": its sprayed colour shows";
        EXPECT_LT(seen.levels, 0.05) << "finish, layer " << i << ": the level's colour for it shows";
    }

    // The offer card: its preview holds the same piece, and the card shows the preview.
    PlayUntilScreen("OfferPanel", 0.0);
    StopBot();
    g().h().StepSeconds(1.5);
    Draw();
    const auto& preview = *levels->CurrentLevelPreview;
    for (int i = 0; i < layers; ++i) {
        std::vector<Color32> pixels;
        for (Vec2 p : layerPoints(i)) {
            const int x = static_cast<int>((p.x + 0.5f) * preview.width());
            const int y = static_cast<int>((p.y + 0.5f) * preview.height());
            if (x < 0 || y < 0 || x >= preview.width() || y >= preview.height()) continue;
            const Color32 c = preview.GetPixel32(x, y);
            if (c.a == 255) pixels.push_back(c);
        }
        ASSERT_GT(pixels.size(), 3u) << "layer " << i << " is in the preview";
        const Shares seen = classify(i, pixels);
        EXPECT_GT(seen.sprayed, 0.3) << "preview, layer " << i << ": its sprayed colour shows";
        EXPECT_LT(seen.levels, 0.05) << "preview, layer " << i << ": the level's colour for it shows";
    }
    EXPECT_LT(ScreenAgainstPreview("Canvas/OfferPanel/OfferCard/Preview", preview), 12.0);
    // The customer beside it is a face, not a flat square.
    Region client = Grab("Canvas/OfferPanel/OfferCard/Client");
    EXPECT_GE(DistinctColours(Pixels(client)), 6);
}

// While a painted stencil peels off (drawn over the piece whatever the depth, as it curls
// down into it), the spray can hovering above it stays in front of the paper.
TEST_F(PicturesRender, TheSprayCanStaysInFrontOfThePeelingStencil) {
    PaintManager* paint = g().paint();
    PlayUntilScreen("PaintPanel", 0.0);
    ASSERT_TRUE(g().h().RunUntil([&] { return paint->animatedLayerRenderer->gameObject()->activeInHierarchy(); }, 60.0));
    StopBot();
    g().h().StepSeconds(0.5);  // curling
    ASSERT_TRUE(paint->animatedLayerRenderer->gameObject()->activeInHierarchy());
    ASSERT_TRUE(paint->sprayCan && paint->sprayCan->gameObject()->activeInHierarchy());
    auto& can = paint->sprayCan->transform();
    // Over the paper's near margin, not over the hole the piece shows through.
    can.SetPosition(paint->animatedLayerRenderer->transform().position() + engine::Vec3(0.0f, 0.3f, -0.6f));
    // A green can: neither the paper nor any paint the bot sprayed.
    auto* body = paint->sprayCan->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    const Color bodyColour{0.1f, 0.9f, 0.2f, 1.0f};
    body->material()->SetColor("_Color", bodyColour);
    Draw(1);
    const engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(can.position());
    const std::vector<std::uint8_t> px = engine::Screenshot::ReadPixels(static_cast<int>(at.x), static_cast<int>(at.y), 1, 1);
    ASSERT_EQ(px.size(), 4u);
    const Color seen = Color32{px[0], px[1], px[2], 255}.ToColor();
    EXPECT_LT(Hue(seen, bodyColour), 0.2f)
        << "the can's middle shows " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
}

TEST_F(PicturesRender, ChestsLookClosedThenOpen) {
    PlayUntilScreen("ChestRoomPanel", 0.0);
    StopBot();
    g().h().StepSeconds(1.5);
    Draw();
    const std::string chest = "Canvas/ChestRoomPanel/Chests/Chest0";
    Region closed = Grab(chest + "/ChestButton");
    ASSERT_GT(closed.w * closed.h, 1000);
    EXPECT_GE(DistinctColours(Pixels(closed)), 4) << "a closed chest, not a flat square";

    auto* slot = g().h().Find(chest)->GetComponent<ChestSlot>();
    ASSERT_NE(slot, nullptr);
    slot->OpenChest();
    // Near the end of the opening, when the chest has stopped wobbling and before the prize shows.
    g().h().StepSeconds(ChestSlot::kParticleDelay + ChestSlot::kRevealDelay - 0.15);
    ASSERT_TRUE(g().h().Find(chest + "/ChestButton")->activeInHierarchy());
    Draw(1);
    Region open = closed;
    open.rgba = engine::Screenshot::ReadPixels(closed.x, closed.y, closed.w, closed.h);
    EXPECT_GT(MeanDifference(closed, open), 8.0) << "the open chest looks like the closed one";
    // Light shines out above the chest's body, where the closed lid is plain wood and gold bands.
    auto light = [](const Region& r) {
        int n = 0;
        for (int y = r.h * 55 / 100; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                Color32 c = r.At(x, y);
                n += c.r > 235 && c.g > 200 && c.b > 90;
            }
        return n;
    };
    EXPECT_LT(light(closed), 40);
    EXPECT_GT(light(open), std::max(60, 3 * light(closed)));
    EXPECT_GE(DistinctColours(Pixels(open)), 4);
}

// A flat, opaque image of the panel shows its own colour just inside its corner: the panel
// is drawn where its layout puts it (not slid away, faded or covered by another screen).
struct Placement {
    int sampled = 0;
    int matched = 0;
};

// Whether a row scrolled out of a list's view clips the screen point away.
bool ClippedAt(const engine::Image* image, int x, int y) {
    for (engine::Transform* t = image->gameObject()->transform().parent(); t; t = t->parent()) {
        if (!t->gameObject()->GetComponent<engine::RectMask2D>()) continue;
        engine::Vec3 view[4];
        t->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(view);
        if (x < view[0].x || y < view[0].y || x >= view[2].x || y >= view[2].y) return true;
    }
    return false;
}

bool Shows(const engine::Image* image) {
    return image->enabled() && image->gameObject()->activeInHierarchy() && image->color().a > 0.0f;
}

// A picture's colour at a screen point: where its texel is opaque and nothing drawn after it
// covers the point, the screen shows the texel times the image's tint there.
bool PictureColourAt(const std::vector<engine::Image*>& images, std::size_t i, const engine::Vec3 (&corners)[4], int x,
                     int y, Color32& colour) {
    const engine::Image* image = images[i];
    const engine::Texture2D* picture = GameSprites::Find(image->sprite());
    if (!picture || image->type() != engine::ImageType::Simple || image->preserveAspect()) return false;
    const float u = (x + 0.5f - corners[0].x) / (corners[2].x - corners[0].x);
    const float v = (y + 0.5f - corners[0].y) / (corners[2].y - corners[0].y);
    const auto texel = picture->GetPixel(std::clamp(static_cast<int>(u * picture->width()), 0, picture->width() - 1),
                                         std::clamp(static_cast<int>(v * picture->height()), 0, picture->height() - 1));
    if (texel.a < 0.99f) return false;
    for (std::size_t j = i + 1; j < images.size(); ++j) {
        if (!Shows(images[j])) continue;
        engine::Vec3 over[4];
        images[j]->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(over);
        if (x >= over[0].x - 1 && y >= over[0].y - 1 && x <= over[2].x + 1 && y <= over[2].y + 1) return false;
    }
    const engine::Color tint = image->color();
    colour = Color32::FromColor({texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, 1.0f});
    return true;
}

Placement PanelInPlace(engine::GameObject* panel, const std::vector<std::uint8_t>& rgba, int w, int h) {
    Placement out;
    const auto images = panel->GetComponentsInChildren<engine::Image>();
    for (std::size_t i = 0; i < images.size(); ++i) {
        engine::Image* image = images[i];
        if (!image->enabled() || !image->gameObject()->activeInHierarchy() || image->color().a < 0.99f ||
            engine::CanvasGroup::Resolve(image->gameObject()).alpha < 0.99f)
            continue;
        // A button that cannot be pressed is drawn tinted, and a child picture may cover the
        // corner (the video button's waiting circle): neither shows the image's own colour.
        if (auto* selectable = image->gameObject()->GetComponent<engine::Selectable>();
            selectable && !selectable->interactable())
            continue;
        engine::Vec3 corners[4];
        image->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        if (corners[2].x - corners[0].x < 40 || corners[2].y - corners[0].y < 40) continue;
        Color32 want{};
        int x = -1, y = -1;
        if (image->sprite().empty()) {
            bool covered = false;
            for (auto* inner : image->gameObject()->GetComponentsInChildren<engine::Image>())
                covered = covered || (inner != image && Shows(inner));
            if (covered) continue;
            x = static_cast<int>(corners[0].x) + 8;
            y = static_cast<int>(corners[0].y) + 8;
            want = Color32::FromColor(image->color());
        } else {
            // A picture: the first of a grid of points inside it where it shows its own colour.
            bool found = false;
            for (int gy = 1; gy < 6 && !found; ++gy)
                for (int gx = 1; gx < 6 && !found; ++gx) {
                    x = static_cast<int>(corners[0].x + (corners[2].x - corners[0].x) * gx / 6.0f);
                    y = static_cast<int>(corners[0].y + (corners[2].y - corners[0].y) * gy / 6.0f);
                    found = x >= 0 && y >= 0 && x < w && y < h && !ClippedAt(image, x, y) &&
                            PictureColourAt(images, i, corners, x, y, want);
                }
            if (!found) continue;
        }
        if (x < 0 || y < 0 || x >= w || y >= h || ClippedAt(image, x, y)) continue;
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        ++out.sampled;
        out.matched += ColourDistance({p[0], p[1], p[2], 255}, want) <= 30;
    }
    return out;
}

bool NotBlank(const std::vector<std::uint8_t>& rgba) {
    std::map<std::uint32_t, int> counts;
    double sum = 0, sum2 = 0;
    const std::size_t n = rgba.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        ++counts[p[0] << 16 | p[1] << 8 | p[2]];
        double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum += l;
        sum2 += l * l;
    }
    int top = 0;
    for (const auto& [c, k] : counts) top = std::max(top, k);
    const double mean = sum / n;
    return n > 0 && top < 0.8 * n && std::sqrt(std::max(0.0, sum2 / n - mean * mean)) > 10.0;
}

TEST_F(PicturesRender, EveryShotOfALevelShowsItsScreenInPlace) {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    std::vector<std::string> written;
    int placed = 0;
    burl::StateShots shots(
        (std::filesystem::temp_directory_path() / "burl-gallery-test").string(),
        [](int width, int height) { return engine::Screenshot::ReadPixels(0, 0, width, height); },
        [&](const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
            const std::string file = path.substr(path.find_last_of('/') + 1);
            written.push_back(file);
            EXPECT_TRUE(NotBlank(rgba)) << file << " is blank";
            // A shot of the screen that is still up can be checked against the scene.
            const std::string panel = burl::StateShots::TopPanel(scene());
            if (!panel.empty() && file.size() > panel.size() + 4 &&
                file.compare(file.size() - panel.size() - 4, panel.size(), panel) == 0) {
                engine::GameObject* shown = g().h().Find("Canvas/" + panel);
                Placement p = shown ? PanelInPlace(shown, rgba, width, height) : Placement{};
                if (p.sampled > 0) {
                    EXPECT_GE(p.matched * 2, p.sampled) << file << ": " << p.matched << " of " << p.sampled;
                    ++placed;
                }
            }
            return true;
        });
    AddAutoplayBot(scene());
    bool leftMenu = false;
    ASSERT_TRUE(g().h().RunUntil(
        [&] {
            if (shots.NeedsFrame(scene())) {
                renderer_->Render(scene(), w, h);
                shots.AfterFrame(scene(), w, h);
            }
            leftMenu = leftMenu || g().state() != GameState::Menu;
            return leftMenu && g().state() == GameState::Menu && written.size() > 6 &&
                   written.back().find("_Menu_MenuPanel") != std::string::npos;
        },
        200.0));
    // The screens of one level, each seen settled.
    for (const char* screen : {"_Scrape_ScrapePanel", "_Scrape-half_ScrapePanel", "_Cut_CutPanel",
                               "_Paint_PaintPanel", "_Finish_FinishPanel", "_Finish_OfferPanel"})
        EXPECT_TRUE(std::any_of(written.begin(), written.end(),
                                [&](const std::string& f) { return f.find(screen) != std::string::npos; }))
            << screen;
    EXPECT_GE(placed, 6);
}

// The pictures the README shows are whole screens, one per file the gallery names.
TEST(GalleryRender, TheReadmeGalleryShowsEveryScreenshotAndNoneIsBlank) {
    namespace fs = std::filesystem;
    const fs::path root = BURL_SOURCE_DIR;
    std::ifstream readme(root / "README.md");
    ASSERT_TRUE(readme) << "README.md";
    std::stringstream text;
    text << readme.rdbuf();
    const std::string md = text.str();
    const auto from = md.find("<!-- gallery"), to = md.find("<!-- /gallery -->");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string gallery = md.substr(from, to - from);
    int shown = 0;
    for (const auto& entry : fs::directory_iterator(root / "docs" / "screenshots")) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().filename().string();
        // The gallery's screens, or a picture the README shows on its own (the phone browser's).
        EXPECT_NE(md.find("docs/screenshots/" + name), std::string::npos) << name << " is not shown in the README";
        int w = 0, h = 0, channels = 0;
        std::uint8_t* pixels = stbi_load(entry.path().string().c_str(), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << name;
        std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(pixels);
        EXPECT_GE(h, w) << name << " is a phone screen, upright";
        EXPECT_TRUE(NotBlank(rgba)) << name << " is blank";
        ++shown;
    }
    // Every picture the gallery names is there.
    for (std::size_t at = gallery.find("docs/screenshots/"); at != std::string::npos;
         at = gallery.find("docs/screenshots/", at + 1)) {
        const std::string name = gallery.substr(at + 17, gallery.find('"', at) - at - 17);
        EXPECT_TRUE(fs::exists(root / "docs" / "screenshots" / name)) << name;
    }
    EXPECT_GE(shown, 9);  // menu, stages, offer, store, colour shop and chest room at the least
}

}  // namespace
