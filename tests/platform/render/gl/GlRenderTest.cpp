/*
 * Builds small scenes of cameras, quads and UI boxes, renders them through GL and checks the
 * pixels read back, together with the renderer's own counters. A test sets up its objects with the
 * fixture's Make helpers and the canvas helpers here, calls Frame(), and only then reads the
 * screen, so a change shows up in the checks only after another Frame(). Screen pixels count from
 * the bottom-left, and sample points are derived from world or canvas units so that they follow
 * the window size. Counters are compared with a value taken earlier in the same test, not with
 * fixed totals.
 */
#ifdef BURL_HAVE_GL
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "GlFixture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gltest {
namespace {

using engine::RectTransform;

// Two scales are in play: Ppu() turns world units into pixels for meshes, CanvasScale() turns
// canvas units into pixels for UI. World positions are measured from the screen centre (Cx, Cy),
// because the default camera looks at the origin.
class GlRenderTest : public GlFixture {
protected:
    // Pixels per world unit of MakeCamera's default view (10 units tall).
    float Ppu() const { return H / 10.0f; }
    int Cx() const { return W / 2; }
    int Cy() const { return H / 2; }

    // Nothing here adds a RectTransform by hand; it is fetched after the Canvas component is added
    // and serves as the parent of the test's boxes.
    RectTransform* MakeCanvas() {
        auto* o = scene().CreateObject("Canvas");
        o->AddComponent<engine::Canvas>();
        return o->GetComponent<RectTransform>();
    }
    // A box in canvas units placed by its anchor (also its pivot) in the parent.
    RectTransform* Box(RectTransform* parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) {
        auto* rt = RectTransform::CreateObject(scene(), name, parent);
        // Both anchors sit on one point, so the box does not stretch with its parent and the size
        // delta is its full size. With the pivot on the same point, an anchor of (0, 1) and
        // position 0 puts the box's top-left corner exactly in the parent's top-left corner.
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return rt;
    }
    // Returns the Image, not the RectTransform that Box gives; tests that move or resize the box
    // later fetch the transform from the component.
    engine::Image* ImageBox(RectTransform* parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size,
                            const Color& color) {
        auto* image = Box(parent, name, anchor, at, size)->gameObject()->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }
    // Screen pixels per canvas unit (the canvas matches the screen's width).
    float CanvasScale() const { return W / 1080.0f; }
};

// Three layers of known colour are stacked, and points on both sides of each edge are sampled, so
// a wrong size or place fails as well as a wrong order.
TEST_F(GlRenderTest, MeshDrawsOverTheBackgroundAndTheUiOverBoth) {
    MakeCamera(Color(0, 0, 1));
    MakeQuad("Red", 2.0f, Unlit(Color(1, 0, 0)));
    RectTransform* canvas = MakeCanvas();
    ImageBox(canvas, "Corner", Vec2(0), Vec2(0), Vec2(200), Color(0, 1, 0));
    ImageBox(canvas, "Middle", Vec2(0.5f), Vec2(0), Vec2(40), Color(1, 1, 0));
    Frame();

    // The quad reaches 1 unit from the centre, so 0.7 units is inside it and 1.3 is outside. The
    // inner point must also clear the yellow 40-unit box in the middle, which would otherwise hide
    // the red.
    const int inQuad = static_cast<int>(Ppu() * 0.7f);    // the quad is 2 units wide
    const int outQuad = static_cast<int>(Ppu() * 1.3f);
    const int corner = static_cast<int>(200 * CanvasScale());
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 255, 255, 0)) << "the UI draws over the mesh";
    EXPECT_TRUE(Near(Pixel(Cx() + inQuad, Cy() - inQuad), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(Cx() + outQuad, Cy()), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(Cx(), Cy() + outQuad), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(corner / 2, corner / 2), 0, 255, 0)) << "the corner box sits at the bottom-left";
    EXPECT_TRUE(Near(Pixel(corner + 4, corner / 2), 0, 0, 255));
    // The same distance in from the top edge must be background; a picture drawn upside down would
    // put the green box here.
    EXPECT_TRUE(Near(Pixel(corner / 2, H - corner / 2), 0, 0, 255));
}

// Each case changes one thing about a red quad in front of a blue camera and looks at the centre
// pixel: red if the quad was drawn, blue if it was left out.
TEST_F(GlRenderTest, OnlyVisibleRenderersOnCameraLayersAndFacingTheCameraDraw) {
    struct Case {
        const char* name;
        std::function<void(engine::MeshRenderer*, engine::Camera*)> setup;
        bool drawn;
    };
    const Case cases[] = {
        {"plain", [](engine::MeshRenderer*, engine::Camera*) {}, true},
        {"layer outside the mask",
         [](engine::MeshRenderer* r, engine::Camera* c) {
             // The object goes on layer 8 and the mask holds one bit per layer, so ~(1u << 8)
             // shows all layers but that one, while 1u << 8 in the next case shows that one alone.
             r->gameObject()->SetLayer(8);
             c->SetCullingMask(~(1u << 8));
         },
         false},
        {"layer inside the mask",
         [](engine::MeshRenderer* r, engine::Camera* c) {
             r->gameObject()->SetLayer(8);
             c->SetCullingMask(1u << 8);
         },
         true},
        {"renderer disabled", [](engine::MeshRenderer* r, engine::Camera*) { r->SetEnabled(false); }, false},
        {"object inactive", [](engine::MeshRenderer* r, engine::Camera*) { r->gameObject()->SetActive(false); }, false},
        {"behind the camera",
         [](engine::MeshRenderer* r, engine::Camera*) { r->transform().SetPosition({0, 0, -20}); }, false},
        {"back face culling off",
         [](engine::MeshRenderer* r, engine::Camera*) { r->sharedMaterial()->SetInt("_Cull", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once for the whole test; running it again per case relies on
        // it giving an empty scene. A red quad left over from the "plain" case would still cover
        // the centre and fail the cases that expect blue.
        SetUp();
        auto* cam = MakeCamera(Color(0, 0, 1));
        auto* r = MakeQuad("Quad", 2.0f, Unlit(Color(1, 0, 0)));
        c.setup(r, cam);
        Frame();
        // Red and blue swap between 255 and 0 with the expected result, so one line checks both
        // outcomes; green stays 0 in either.
        EXPECT_TRUE(Near(Pixel(Cx(), Cy()), c.drawn ? 255 : 0, 0, c.drawn ? 0 : 255));
    }
    // Faces wound counter-clockwise (as the camera sees them) are back faces.
    SetUp();
    MakeCamera(Color(0, 0, 1));
    // The last argument turns the winding round, with the quad otherwise the same as in the
    // "plain" case, so only culling can explain the blue pixel.
    MakeQuad("Away", 2.0f, Unlit(Color(1, 0, 0)), Vec3(0.0f), false);
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 0, 0, 255));
}

// Both cameras fill the screen with their background, so the one drawn last decides the colour.
// The later one is created first, which means drawing in creation order would leave blue and fail.
TEST_F(GlRenderTest, HigherCameraDepthDrawsLater) {
    MakeCamera(Color(0, 1, 0), 5.0f, "Late")->SetDepth(1.0f);
    MakeCamera(Color(0, 0, 1), 5.0f, "Early")->SetDepth(0.0f);
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 0, 255, 0));
}

TEST_F(GlRenderTest, NearerOpaqueMeshHidesFartherOneWhateverTheOrder) {
    MakeCamera(Color(0, 0, 0));
    // The near quad is created first, so painting in creation order without a depth test would put
    // the green one on top.
    MakeQuad("Near", 2.0f, Unlit(Color(1, 0, 0)), Vec3(0, 0, 0));
    MakeQuad("Far", 4.0f, Unlit(Color(0, 1, 0)), Vec3(0, 0, 5));
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 255, 0, 0));
    // At 1.5 units from the centre the point is past the near quad's half width of 1 but within
    // the far quad's 2, which proves that the far quad was drawn at all.
    EXPECT_TRUE(Near(Pixel(Cx() + static_cast<int>(Ppu() * 1.5f), Cy()), 0, 255, 0));
}

// Counts uploads around frames with and without a change to the picture. The material is given a
// plain pointer, so the shared pointer held here keeps the texture alive for the frames that draw
// it.
TEST_F(GlRenderTest, TexturesUploadOnlyWhenTheirVersionMoves) {
    MakeCamera(Color(0, 0, 0));
    auto picture = std::make_shared<engine::Texture2D>(2, 2, "Picture");
    // Point filtering keeps the four texels as flat quarters; blending between them would change
    // the colours sampled at the end.
    picture->SetFilterMode(engine::FilterMode::Point);
    picture->Fill(Color(1, 0, 1));
    auto material = std::make_shared<engine::Material>("Unlit/Texture");
    material->SetMainTexture(picture.get());
    MakeQuad("Pictured", 2.0f, material);

    // Taken before the first frame, so the first upload counts as one. The two idle frames must
    // add none, and the Fill after them exactly one more.
    const long long before = renderer().textureUploads();
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 255, 0, 255));
    EXPECT_EQ(renderer().textureUploads(), before + 1);
    Frame();
    Frame();
    EXPECT_EQ(renderer().textureUploads(), before + 1) << "an unchanged picture is not sent again";

    picture->Fill(Color(0, 1, 1));
    Frame();
    EXPECT_EQ(renderer().textureUploads(), before + 2);
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 0, 255, 255));

    // Texel (1, 1) is the top-right quarter: rows are stored from the bottom.
    picture->SetPixel(1, 1, Color(1, 1, 0));
    Frame();
    // Half a unit from the centre is the middle of a quarter of the 2-unit quad. The texel at (1,
    // 1) must show up and to the right, and the opposite quarter must keep the filled colour.
    const int q = static_cast<int>(Ppu() * 0.5f);
    EXPECT_TRUE(Near(Pixel(Cx() + q, Cy() + q), 255, 255, 0));
    EXPECT_TRUE(Near(Pixel(Cx() - q, Cy() - q), 0, 255, 255));
}

TEST_F(GlRenderTest, MainColourTintsThePictureAndLitFacesTurnedFromTheLightAreDarker) {
    MakeCamera(Color(0, 0, 0));
    auto lit = std::make_shared<engine::Material>("Standard");
    lit->SetColor(Color(1, 1, 1));
    MakeQuad("Facing", 2.0f, lit, Vec3(-2, 0, 0));
    auto* turned = MakeQuad("Turned", 2.0f, lit, Vec3(2, 0, 0));
    // Turned by 70 degrees the quad looks only about a third as wide (cos 70 is 0.34), but its
    // centre stays at x = 2, so the sample point below still hits it.
    turned->transform().SetEulerAngles({0, 70, 0});
    auto tinted = std::make_shared<engine::Material>("Unlit/Color");
    tinted->SetColor(Color(0.5f, 0.25f, 1.0f));
    MakeQuad("Tinted", 1.0f, tinted, Vec3(0, 3, 0));
    Frame();

    Color32 facing = Pixel(Cx() - static_cast<int>(2 * Ppu()), Cy());
    Color32 away = Pixel(Cx() + static_cast<int>(2 * Ppu()), Cy());
    EXPECT_GT(facing.r, 150);
    // A white material must stay grey under the light; equal red and green mean the light adds no
    // tint between those two channels.
    EXPECT_EQ(facing.r, facing.g);
    EXPECT_GT(away.r, 20) << "a lit face away from the light keeps some ambient light";
    EXPECT_GT(facing.r, away.r + 40);
    // An unlit colour reaches the screen unchanged: 0.5 and 0.25 of 255 round to 128 and 64.
    EXPECT_TRUE(Near(Pixel(Cx(), Cy() + static_cast<int>(3 * Ppu())), 128, 64, 255));
}

// One image is reused for the whole table. Every fill property is set again for each case, so
// nothing carries over from the case before.
TEST_F(GlRenderTest, FilledImagesShowOnlyTheirFilledPart) {
    MakeCamera(Color(0, 0, 0));
    RectTransform* canvas = MakeCanvas();
    engine::Image* image = ImageBox(canvas, "Fill", Vec2(0.5f), Vec2(0), Vec2(400), Color(1, 1, 1));
    const float side = 400 * CanvasScale();
    // Takes a point in the image's own 0 to 1 space, from its bottom-left, to a screen pixel:
    // (0.5, 0.5) is the screen centre. Values outside that range are allowed and fall beside the
    // image.
    auto at = [&](Vec2 unit) {
        return Pixel(Cx() + static_cast<int>((unit.x - 0.5f) * side), Cy() + static_cast<int>((unit.y - 0.5f) * side));
    };
    struct Case {
        const char* name;
        engine::ImageType type;
        engine::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 filled, empty;
    };
    using engine::FillMethod;
    using engine::ImageType;
    // Origin 1 fills from the right or the top. With amount 0.3 from the right the filled part
    // starts at x = 0.7, so 0.9 is lit and 0.5 is not. The radial cases start at the bottom: a
    // clockwise quarter covers the bottom-left, a counter-clockwise one the bottom-right. The
    // simple image has no empty part inside it, so its empty point, x = 1.2, lies beyond its right
    // edge.
    const Case cases[] = {
        {"horizontal left", ImageType::Filled, FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"horizontal right", ImageType::Filled, FillMethod::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"vertical top", ImageType::Filled, FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        {"radial clockwise", ImageType::Filled, FillMethod::Radial360, 0, true, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {"radial counter", ImageType::Filled, FillMethod::Radial360, 0, false, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {"simple ignores fill", ImageType::Simple, FillMethod::Horizontal, 0, true, 0.1f, {0.9f, 0.9f}, {1.2f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetType(c.type);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        Frame();
        EXPECT_TRUE(Near(at(c.filled), 255, 255, 255));
        EXPECT_TRUE(Near(at(c.empty), 0, 0, 0));
    }
}

// Three alphas of 0.5 meet on one white image over black: the outer group, the inner group and the
// image's own colour. 0.125 of 255 gives 32.
TEST_F(GlRenderTest, CanvasGroupAlphaMultipliesDownAndBlends) {
    MakeCamera(Color(0, 0, 0));
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = Box(canvas, "Panel", Vec2(0.5f), Vec2(0), Vec2(400));
    panel->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* inner = Box(panel, "Inner", Vec2(0.5f), Vec2(0), Vec2(400));
    inner->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    ImageBox(inner, "Image", Vec2(0.5f), Vec2(0), Vec2(200), Color(1, 1, 1, 0.5f));
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 32, 32, 32)) << "0.5 x 0.5 x 0.5 of white over black";

    // Dropping the outer group leaves the inner group's 0.5 and the image's 0.5, so a quarter of
    // 255, which is 64.
    inner->gameObject()->GetComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 64, 64, 64));
}

TEST_F(GlRenderTest, HiddenCanvasesAndMasksKeepThingsOffScreen) {
    MakeCamera(Color(0, 0, 0));
    RectTransform* canvas = MakeCanvas();
    // The mask covers the left half of a 400-unit box; its child spans the whole box.
    RectTransform* mask = Box(canvas, "Mask", Vec2(0.5f), Vec2(-100, 0), Vec2(200, 400));
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    // The child's centre is 100 units right of the mask's, which is itself 100 left of the canvas
    // centre, so the child spans -200 to 200 while the mask spans -200 to 0.
    ImageBox(mask, "Wide", Vec2(0.5f), Vec2(100, 0), Vec2(400), Color(1, 0, 0));
    RectTransform* nested = Box(canvas, "Nested", Vec2(0), Vec2(0), Vec2(200));
    auto* nestedCanvas = nested->gameObject()->AddComponent<engine::Canvas>();
    ImageBox(nested, "Hidden", Vec2(0), Vec2(0), Vec2(200), Color(0, 1, 0));
    Frame();
    // 100 units is the middle of each half of the masked box and also the middle of the nested
    // 200-unit corner box, so one distance serves all the samples.
    const int q = static_cast<int>(100 * CanvasScale());
    EXPECT_TRUE(Near(Pixel(Cx() - q, Cy()), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(Cx() + q, Cy()), 0, 0, 0)) << "clipped by the mask";
    EXPECT_TRUE(Near(Pixel(q, q), 0, 255, 0));
    // Only the component is disabled and the object stays active, so this checks the canvas's own
    // enabled state and not the object's.
    nestedCanvas->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Near(Pixel(q, q), 0, 0, 0)) << "a disabled canvas hides its subtree";
}

// Finds the bounds of the lit pixels and compares them with the box's edges and centre, which
// avoids depending on exact glyph shapes. The text must be narrower and lower than half the box
// for the checks against the centre to hold.
TEST_F(GlRenderTest, TextDrawsUprightGlyphsWhereItsAlignmentPutsThem) {
    MakeCamera(Color(0, 0, 0));
    RectTransform* canvas = MakeCanvas();
    RectTransform* box = Box(canvas, "Label", Vec2(0.5f), Vec2(0), Vec2(800, 400));
    auto* text = box->gameObject()->AddComponent<engine::Text>();
    text->SetText("TTT");
    text->SetFontSize(120);
    text->SetColor(Color(1, 1, 1));

    const int bw = static_cast<int>(800 * CanvasScale()), bh = static_cast<int>(400 * CanvasScale());
    // The box's left and bottom edges in screen pixels. The checks against its edges allow one
    // pixel, since the sizes above are cut down to whole pixels.
    const int x0 = Cx() - bw / 2, y0 = Cy() - bh / 2;
    struct Lit {
        // The bounds start inside out, so the first lit pixel sets all four. With no lit pixel
        // they keep these values, which are no use as row indexes.
        int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        std::vector<int> rowWidth;
    };
    // Reads the whole screen in one go and tests the red byte of each 4-byte pixel. The threshold
    // of 128 leaves out the faint edge pixels of the letters. Row 0 is the bottom of the screen,
    // so a larger y is higher up.
    auto scan = [&] {
        Lit lit;
        lit.rowWidth.assign(static_cast<std::size_t>(H), 0);
        auto px = engine::Screenshot::ReadPixels(0, 0, W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (px[(static_cast<std::size_t>(y) * W + x) * 4] > 128) {
                    ++lit.count;
                    lit.minX = std::min(lit.minX, x);
                    lit.maxX = std::max(lit.maxX, x);
                    lit.minY = std::min(lit.minY, y);
                    lit.maxY = std::max(lit.maxY, y);
                    ++lit.rowWidth[static_cast<std::size_t>(y)];
                }
        return lit;
    };

    text->SetAlignment(engine::TextAnchor::UpperLeft);
    Frame();
    Lit upper = scan();
    // This has to be an ASSERT: with nothing drawn maxY is -1, and the row lookups below would
    // read outside rowWidth.
    ASSERT_GT(upper.count, 100) << "glyphs were drawn";
    EXPECT_GE(upper.minX, x0 - 1);
    EXPECT_LT(upper.maxX, Cx()) << "left aligned";
    EXPECT_GT(upper.minY, Cy()) << "in the upper half of the box";
    EXPECT_LE(upper.maxY, y0 + bh + 1);
    // A T is widest at its top bar: upside-down glyphs would be widest at the bottom.
    EXPECT_GT(upper.rowWidth[static_cast<std::size_t>(upper.maxY - 2)],
              2 * upper.rowWidth[static_cast<std::size_t>(upper.minY + 2)]);

    // The opposite corner uses the same text and box, so only the alignment can have moved the lit
    // pixels to the other side of both centre lines.
    text->SetAlignment(engine::TextAnchor::LowerRight);
    Frame();
    Lit lower = scan();
    EXPECT_GT(lower.minX, Cx());
    EXPECT_LE(lower.maxX, x0 + bw + 1);
    EXPECT_LT(lower.maxY, Cy());
    EXPECT_GE(lower.minY, y0 - 1);
}

// Labels rasterised before the renderer has a context (a window still on its
// way) are drawn by the first frame as they would have been, without being
// rasterised again: plain and best-fit ones.
TEST_F(GlRenderTest, LabelsRasterisedAheadDrawTheSameWithoutBeingDrawnAgain) {
    MakeCamera(Color(0, 0, 0));
    RectTransform* canvas = MakeCanvas();
    // A bestFit of 0 leaves the label at its font size of 90; a positive value is passed on as the
    // largest size that best fit may use.
    auto label = [&](const char* name, Vec2 anchor, const char* words, int bestFit) {
        auto* text = Box(canvas, name, anchor, Vec2(0), Vec2(700, 300))->gameObject()->AddComponent<engine::Text>();
        text->SetText(words);
        text->SetFontSize(90);
        text->SetColor(Color(1, 0.8f, 0.2f));
        if (bestFit > 0) text->SetResizeTextMaxSize(bestFit);
        return text;
    };
    label("Plain", Vec2(0.5f, 0.7f), "Ahead of time", 0);
    label("Fitted", Vec2(0.5f, 0.3f), "A best fit that has to shrink a few times", 200);
    Frame();
    // The reference picture comes from the fixture's usual renderer and has to be taken before the
    // render hook is replaced below.
    const auto direct = engine::Screenshot::ReadPixels(0, 0, W, H);

    // A second renderer with nothing rasterised yet. RasterizeLabels runs before Initialize on
    // purpose, because the point is that it works without a context; the count is then kept to
    // show that the first real frame adds nothing to it.
    engine::GlRenderer ahead;
    ahead.RasterizeLabels(scene());
    const long long rasterized = ahead.labelRasterizations();
    EXPECT_GE(rasterized, 3) << "both labels, the fitted one at more than one size";
    ASSERT_TRUE(ahead.Initialize());
    // From here Frame() draws with the second renderer instead. The hook holds a reference to a
    // local object, so it is cleared at the end of the test, before that object is destroyed.
    e->SetRenderHook([&](engine::Scene& s) { ahead.Render(s, W, H); });
    Frame();
    EXPECT_EQ(ahead.labelRasterizations(), rasterized) << "only uploaded";
    EXPECT_TRUE(engine::Screenshot::ReadPixels(0, 0, W, H) == direct) << "drawn the same";
    e->SetRenderHook({});
}

TEST_F(GlRenderTest, LinesAndParticlesDrawFacingTheCamera) {
    MakeCamera(Color(0, 0, 0));
    auto* lineObject = scene().CreateObject("Line");
    auto* line = lineObject->AddComponent<engine::LineRenderer>();
    // The ribbon runs from x = -2 to 2 and reaches 0.25 units to each side. Below, 0.15 up is
    // inside it and 0.4 is outside, 1.8 along is inside it and 2.4 is past the end.
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line->SetWidth(0.5f);
    line->SetColor(Color(0, 1, 0));

    auto* sparks = scene().CreateObject("Sparks");
    sparks->transform().SetPosition({0, 3, 0});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    // Zero speed and a lifetime of 10 keep the particle at its start point for the frame.
    // Continuous emission is off, so the single Emit(1) accounts for the one particle the test
    // counts.
    ps->main().startSpeed = 0.0f;
    ps->main().startSize = 1.0f;
    ps->main().startLifetime = 10.0f;
    ps->main().startColor = Color(1, 0, 0);
    ps->emission().enabled = false;
    ps->Emit(1);
    Frame();

    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(Cx() + static_cast<int>(1.8f * Ppu()), Cy() + static_cast<int>(0.15f * Ppu())), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(Cx(), Cy() + static_cast<int>(0.4f * Ppu())), 0, 0, 0)) << "the ribbon is 0.5 units wide";
    EXPECT_TRUE(Near(Pixel(Cx() + static_cast<int>(2.4f * Ppu()), Cy()), 0, 0, 0)) << "and ends at its last point";
    ASSERT_EQ(ps->particleCount(), 1);
    // A particle of size 1 at y = 3 covers 2.5 to 3.5, so its centre is red and 3.8 is background.
    // The last argument gives this comparison a tolerance of its own.
    EXPECT_TRUE(Near(Pixel(Cx(), Cy() + static_cast<int>(3 * Ppu())), 255, 0, 0, 10));
    EXPECT_TRUE(Near(Pixel(Cx(), Cy() + static_cast<int>(3.8f * Ppu())), 0, 0, 0));
}

TEST_F(GlRenderTest, ScrapeLayerShowsBarkOnlyWhereTheMaskIsNotScraped) {
    MakeCamera(Color(0, 0, 0));
    // The wood stands one unit behind the bark, so it can be seen only where the bark layer lets
    // it through.
    MakeQuad("Wood", 2.0f, Unlit(Color(0, 1, 0)), Vec3(0, 0, 1));
    auto bark = std::make_shared<engine::Texture2D>(2, 2, "Bark");
    bark->Fill(Color(0.5f, 0.25f, 0.0f));
    auto mask = std::make_shared<engine::RenderTexture>(2, 2, 0, "Mask");
    // With a mask only two texels wide, point filtering gives a hard edge at the middle; smoothing
    // would mix wood and bark near it.
    mask->SetFilterMode(engine::FilterMode::Point);
    mask->SetPixel(0, 0, Color(1, 0, 0, 1));  // the left column is scraped
    mask->SetPixel(0, 1, Color(1, 0, 0, 1));
    auto material = std::make_shared<engine::Material>("Scrape/Layer");
    material->SetTexture("_Background", bark.get());
    material->SetMainTexture(mask.get());
    MakeQuad("Bark", 2.0f, material);
    Frame();
    const int q = static_cast<int>(Ppu() * 0.5f);
    EXPECT_TRUE(Near(Pixel(Cx() - q, Cy()), 0, 255, 0)) << "scraped: the wood shows";
    EXPECT_TRUE(Near(Pixel(Cx() + q, Cy()), 128, 64, 0)) << "not scraped: bark";
}

// The two cameras split the scene by layer: the preview sees layer 5 alone and the screen camera
// all the others, so the piece must turn up in the texture and not on the screen.
TEST_F(GlRenderTest, CameraWithTargetTextureDrawsIntoItsCpuPixels) {
    auto* screenCamera = MakeCamera(Color(0, 0, 1), 5.0f, "Main");
    screenCamera->SetCullingMask(~(1u << 5));
    auto* previewCamera = MakeCamera(Color(1, 1, 0), 2.0f, "Preview");
    previewCamera->SetCullingMask(1u << 5);
    auto preview = std::make_shared<engine::RenderTexture>(64, 64, 16, "Preview");
    previewCamera->SetTargetTexture(preview);
    MakeQuad("Piece", 2.0f, Unlit(Color(1, 0, 0)))->gameObject()->SetLayer(5);
    const auto versionBefore = preview->version();
    Frame();

    EXPECT_GT(preview->version(), versionBefore);
    // The preview is 4 units tall over 64 pixels, so 16 pixels per unit. The 2-unit piece covers
    // about pixels 16 to 48: the centre is red, and points near two opposite corners keep the
    // yellow background.
    EXPECT_EQ(preview->GetPixel32(32, 32), Color32(255, 0, 0, 255));
    EXPECT_EQ(preview->GetPixel32(2, 2), Color32(255, 255, 0, 255));
    EXPECT_EQ(preview->GetPixel32(61, 61), Color32(255, 255, 0, 255));
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 0, 0, 255)) << "the screen camera does not see the preview layer";

    // Shown on a quad by the screen camera in the same frame.
    auto shows = std::make_shared<engine::Material>("Unlit/Texture");
    shows->SetMainTexture(preview.get());
    MakeQuad("Shows", 4.0f, shows);
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 255, 0, 0));
    // The 4-unit quad reaches 2 units from the centre, so 1.8 lies close to the picture's right
    // edge, where the preview holds only background.
    EXPECT_TRUE(Near(Pixel(Cx() + static_cast<int>(1.8f * Ppu()), Cy()), 255, 255, 0));
}

TEST_F(GlRenderTest, CameraWithTargetTextureDrawsOnlyWhenWhatItShowsChanged) {
    MakeCamera(Color(0, 0, 1), 5.0f, "Main")->SetCullingMask(~(1u << 5));
    auto* previewCamera = MakeCamera(Color(1, 1, 0), 2.0f, "Preview");
    previewCamera->SetCullingMask(1u << 5);
    auto preview = std::make_shared<engine::RenderTexture>(64, 64, 16, "Preview");
    previewCamera->SetTargetTexture(preview);
    auto red = Unlit(Color(1, 0, 0));
    auto* piece = MakeQuad("Piece", 2.0f, red);
    piece->gameObject()->SetLayer(5);
    Frame();
    // Baselines come after the first frame, which has to draw the preview. Every later frame must
    // then either add one to the skip count or raise the texture's version.
    const auto skipped = renderer().targetRendersSkipped();
    const auto drawn = preview->version();

    // Something the preview does not see moves: its picture stays as it was, undrawn.
    MakeQuad("Elsewhere", 1.0f, Unlit(Color(0, 1, 0)))->transform().SetPosition({1, 1, 0});
    Frame();
    Frame();
    EXPECT_EQ(renderer().targetRendersSkipped(), skipped + 2);
    EXPECT_EQ(preview->version(), drawn);
    EXPECT_EQ(preview->GetPixel32(32, 32), Color32(255, 0, 0, 255));

    // What it shows moves, changes colour or gets a new picture: drawn again, the same frame.
    piece->transform().SetPosition({1.5f, 0, 0});
    Frame();
    EXPECT_GT(preview->version(), drawn);
    EXPECT_EQ(preview->GetPixel32(8, 32), Color32(255, 255, 0, 255));
    // The material is changed in place and the piece itself is not touched, so the change has to
    // be noticed through what the piece refers to. The later picture->Fill does the same one step
    // further down, in the texture.
    red->SetColor(Color(0, 0, 1));
    Frame();
    EXPECT_EQ(preview->GetPixel32(48, 32), Color32(0, 0, 255, 255));
    auto picture = std::make_shared<engine::Texture2D>(1, 1, "Picture");
    picture->Fill(Color(0, 1, 0));
    auto textured = std::make_shared<engine::Material>("Unlit/Texture");
    textured->SetMainTexture(picture.get());
    piece->SetSharedMaterial(textured);
    Frame();
    EXPECT_EQ(preview->GetPixel32(48, 32), Color32(0, 255, 0, 255));
    picture->Fill(Color(1, 1, 1));
    Frame();
    EXPECT_EQ(preview->GetPixel32(48, 32), Color32(255, 255, 255, 255));
    // The camera itself moves.
    previewCamera->transform().SetPosition({1.5f, 0, -10});
    Frame();
    EXPECT_EQ(preview->GetPixel32(32, 32), Color32(255, 255, 255, 255));
    // The count has not moved since the two idle frames, so none of the five frames with a change
    // was skipped.
    EXPECT_EQ(renderer().targetRendersSkipped(), skipped + 2);
}

// With skipping on, as in a live window, a frame that would show what the
// last one showed draws nothing (the last picture stays), and any change on
// screen, or a forced frame, draws again at once.
TEST_F(GlRenderTest, UnchangedScreenFramesAreNotDrawnWhenSkippingIsOn) {
    // Tying the mode to a scope turns skipping off again however the test ends.
    struct SkipOn {
        engine::GlRenderer& r;
        explicit SkipOn(engine::GlRenderer& renderer) : r(renderer) { r.SetSkipUnchangedFrames(true); }
        ~SkipOn() { r.SetSkipUnchangedFrames(false); }
    } on(renderer());
    MakeCamera(Color(0, 0, 1));
    auto red = Unlit(Color(1, 0, 0));
    auto* quad = MakeQuad("Red", 2.0f, red);
    RectTransform* canvas = MakeCanvas();
    engine::Image* corner = ImageBox(canvas, "Corner", Vec2(0), Vec2(0), Vec2(200), Color(0, 1, 0));
    const int inCorner = static_cast<int>(100 * CanvasScale());
    Frame();
    // Read after the first frame, which has to be drawn because there is no earlier picture to
    // keep.
    long long skipped = renderer().screenFramesSkipped();
    Frame();
    Frame();
    EXPECT_EQ(renderer().screenFramesSkipped(), skipped + 2);
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 255, 0, 0)) << "the last picture stays";

    struct Change {
        const char* what;
        std::function<void()> make;
        int x, y;
        Color32 expected;
    };
    // The changes build on each other and are not undone: the quad stays yellow and the corner box
    // stays hidden for the checks after the loop. Moved to x = 3 the quad spans 2 to 4, which
    // uncovers the blue background at the centre.
    const Change changes[] = {
        {"a material's colour", [&] { red->SetColor(Color(1, 1, 0)); }, Cx(), Cy(), {255, 255, 0, 255}},
        {"a mesh moves", [&] { quad->transform().SetPosition({3, 0, 0}); }, Cx(), Cy(), {0, 0, 255, 255}},
        {"an image's colour", [&] { corner->SetColor(Color(1, 0, 1)); }, inCorner, inCorner, {255, 0, 255, 255}},
        {"an image hides", [&] { corner->gameObject()->SetActive(false); }, inCorner, inCorner, {0, 0, 255, 255}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        // Read again for each change: the frame right after it must leave the count alone, and the
        // next one, with nothing new, must raise it by one.
        skipped = renderer().screenFramesSkipped();
        Frame();
        EXPECT_EQ(renderer().screenFramesSkipped(), skipped) << "drawn at once";
        EXPECT_TRUE(Near(Pixel(c.x, c.y), c.expected.r, c.expected.g, c.expected.b));
        Frame();
        EXPECT_EQ(renderer().screenFramesSkipped(), skipped + 1) << "and then left alone";
    }
    renderer().ForceNextFrame();
    Frame();
    // The loop ended one above skipped, and the forced frame must not add to that, although
    // nothing on screen had changed.
    EXPECT_EQ(renderer().screenFramesSkipped(), skipped + 1);

    // An opaque box over the whole screen hides the cameras: a mesh moving
    // under it changes nothing on screen, so nothing is drawn. A box that
    // leaves an edge uncovered, or lets light through, hides nothing.
    engine::Image* cover = ImageBox(canvas, "Cover", Vec2(0.5f), Vec2(0), Vec2(4000), Color(1, 1, 1));
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 255, 255, 255));
    skipped = renderer().screenFramesSkipped();
    // The quad comes back to the centre under the cover. The frame is skipped, yet the half-clear
    // cover below shows the quad at its new place, so the move was not lost.
    quad->transform().SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(renderer().screenFramesSkipped(), skipped + 1);
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 255, 255, 255));
    cover->SetColor(Color(1, 1, 1, 0.5f));
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 255, 255, 128)) << "half the white box over the yellow quad";
    cover->SetColor(Color(1, 1, 1));
    cover->GetComponent<RectTransform>()->SetSizeDelta(Vec2(4000, 1000));
    // Spanning y = 3.5 to 5.5, the quad crosses the top of the view at 5, so a sample two pixels
    // below the screen's top edge lands on it.
    quad->transform().SetPosition({0, 4.5f, 0});  // at the top edge, above the box
    Frame();
    EXPECT_TRUE(Near(Pixel(Cx(), H - 2), 255, 255, 0)) << "the quad shows above a box that ends short of the top";
}

// What has stood still is drawn once into a kept picture and copied; only
// what moves is drawn over it each frame, and the screen is the same as a
// frame drawn whole: a picture drawn after the moving one and over it stays
// on top, one drawn before stays under it, and a still picture that changes
// shows at once.
TEST_F(GlRenderTest, WhatStandsStillIsDrawnOnceAndTheScreenMatchesAWholeDraw) {
    // Puts the still layer back on however the test ends, since the comparison below switches it
    // off for one frame.
    struct KeepOff {
        engine::GlRenderer& r;
        ~KeepOff() { r.SetKeepStillLayer(true); }
    } restore{renderer()};
    MakeCamera(Color(0, 0, 1));
    MakeQuad("Board", 4.0f, Unlit(Color(1, 1, 0)));
    RectTransform* canvas = MakeCanvas();
    ImageBox(canvas, "Under", Vec2(0.5f), Vec2(0, 0), Vec2(1000, 600), Color(0, 1, 0, 0.5f));
    engine::Image* mover = ImageBox(canvas, "Mover", Vec2(0.5f), Vec2(0, 0), Vec2(200), Color(1, 0, 0));
    ImageBox(canvas, "Over", Vec2(0.5f), Vec2(0, 0), Vec2(240, 60), Color(1, 1, 1, 0.75f));
    engine::Image* apart = ImageBox(canvas, "Apart", Vec2(0), Vec2(0), Vec2(200), Color(0, 1, 1));
    auto* moverRect = mover->GetComponent<RectTransform>();
    // Offsets run through 0, 4, 8 up to 24 canvas units and start over. Two steps in a row always
    // differ, so the box really moves in every frame of the loops.
    auto step = [&](int i) { moverRect->SetAnchoredPosition(Vec2(static_cast<float>(i % 7) * 4.0f, 0)); };

    const long long layered = renderer().stillLayerFrames(), drawn = renderer().stillLayerDraws();
    for (int i = 0; i < 90; ++i) {
        step(i);
        Frame();
    }
    // The limit of 50 out of 90 frames leaves room for the first ones, before the other boxes have
    // stood still long enough to be kept.
    EXPECT_GE(renderer().stillLayerFrames() - layered, 50) << "the moving box is drawn over the kept picture";
    EXPECT_EQ(renderer().stillLayerDraws() - drawn, 1) << "the still part is drawn once, not again as the box moves";

    // The last step, i = 89, leaves the box 20 units right of the centre, and the samples are
    // taken on that line. The white bar is 0.75 opaque over red, so green and blue come to 0.75 of
    // 255, which is 191.
    const int q = static_cast<int>(20 * CanvasScale());
    EXPECT_TRUE(Near(Pixel(Cx() + q, Cy()), 255, 191, 191)) << "the white bar drawn after the box stays over it";
    EXPECT_TRUE(Near(Pixel(Cx() + q, Cy() + static_cast<int>(80 * CanvasScale())), 255, 0, 0))
        << "the box covers the green drawn before it";
    const std::vector<std::uint8_t> kept = engine::Screenshot::ReadPixels(0, 0, W, H);
    // The box is not stepped between the two readings, so both frames show the same scene and
    // differ only in how it was drawn.
    renderer().SetKeepStillLayer(false);
    Frame();
    const std::vector<std::uint8_t> whole = engine::Screenshot::ReadPixels(0, 0, W, H);
    renderer().SetKeepStillLayer(true);
    // The loop below indexes both buffers by the size of the first, so unequal sizes have to stop
    // the test here.
    ASSERT_EQ(kept.size(), whole.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) differ += kept[i] != whole[i];
    EXPECT_EQ(differ, 0u) << "the frame over the kept picture equals the frame drawn whole";

    const int inApart = static_cast<int>(100 * CanvasScale());
    // More moving frames with the layer back on, so that the corner box has stood still for a
    // while when its colour changes.
    for (int i = 0; i < 30; ++i) {
        step(i);
        Frame();
    }
    apart->SetColor(Color(1, 0, 1));
    Frame();
    EXPECT_TRUE(Near(Pixel(inApart, inApart), 255, 0, 255)) << "a still picture that changes shows the next frame";
}

// A picture without a see-through pixel over the whole screen hides the
// cameras as a plain box does, even when the layout leaves a rounding crumb
// at an edge; one with a single clear pixel hides nothing.
TEST_F(GlRenderTest, AnOpaquePictureOverTheWholeScreenHidesTheCameras) {
    MakeCamera(Color(0, 0, 1));
    MakeQuad("Board", 4.0f, Unlit(Color(1, 1, 0)));
    auto solid = std::make_shared<engine::Texture2D>(4, 4, "Solid");
    solid->Fill(Color32(200, 100, 50, 255));
    auto holed = std::make_shared<engine::Texture2D>(4, 4, "Holed");
    holed->Fill(Color32(200, 100, 50, 255));
    // One texel with alpha 254 is enough to make the picture count as see-through, so the test for
    // opaque pixels has to be exact.
    holed->SetPixel32(0, 0, Color32(200, 100, 50, 254));
    // Sprites are found by name through this lookup, which gives null for names other than the two
    // pictures here.
    renderer().SetSpriteLookup([&](const std::string& name) -> const engine::Texture* {
        return name == "Solid" ? solid.get() : name == "Holed" ? holed.get() : nullptr;
    });
    RectTransform* canvas = MakeCanvas();
    engine::Image* cover = ImageBox(canvas, "Cover", Vec2(0.5f), Vec2(0), Vec2(1080, 1080.0f * H / W), Color(1, 1, 1));
    // Anchors at opposite corners with a zero size delta stretch the image over its whole parent,
    // in place of the fixed size it was created with.
    cover->GetComponent<RectTransform>()->SetAnchors(Vec2(0), Vec2(1));
    cover->GetComponent<RectTransform>()->SetSizeDelta(Vec2(0));
    cover->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0, 1e-4f));  // a crumb short of the bottom
    struct Case {
        const char* sprite;
        bool hides;
    };
    for (const Case& c : {Case{"Solid", true}, Case{"Holed", false}}) {
        SCOPED_TRACE(c.sprite);
        cover->SetSprite(c.sprite);
        Frame();
        // The cover is on screen in both cases yet the count is 0 for the solid one, so this
        // counter leaves the UI out, and the 1 in the other case is the board behind it.
        EXPECT_EQ(renderer().drawCalls(), c.hides ? 0 : 1);
        EXPECT_TRUE(Near(Pixel(Cx(), Cy()), 200, 100, 50));
    }
}

// The draw list says what the UI pass drew, in its order and where: a text's
// glyph rectangle is where its lit pixels are.
TEST_F(GlRenderTest, TheDrawListNamesWhatTheUiDrewWhereItDrewIt) {
    MakeCamera(Color(0, 0, 0));
    RectTransform* canvas = MakeCanvas();
    // Anchored at the top-left. The list measures y from the top of the screen, so the panel's
    // rectangle starts at (0, 0), where screen pixels would put it near H.
    engine::Image* panel = ImageBox(canvas, "Panel", Vec2(0, 1), Vec2(0), Vec2(600, 400), Color(0, 0, 1, 0.5f));
    ImageBox(panel->rectTransform(), "Ghost", Vec2(0.5f), Vec2(0), Vec2(50), Color(1, 1, 1, 0));
    engine::Image* button = ImageBox(canvas, "Play", Vec2(0.5f, 0), Vec2(0, 100), Vec2(300, 100), Color(0, 1, 0));
    button->gameObject()->AddComponent<engine::Button>();
    RectTransform* box = Box(canvas, "Label", Vec2(0.5f), Vec2(0), Vec2(800, 300));
    auto* text = box->gameObject()->AddComponent<engine::Text>();
    text->SetText("Hello");
    text->SetFontSize(100);
    text->SetColor(Color(1, 1, 1));

    engine::DrawList list;
    // The renderer writes into this local list during Frame(), so recording is switched off with a
    // null pointer straight afterwards.
    renderer().RecordDrawList(&list);
    Frame();
    renderer().RecordDrawList(nullptr);
    ASSERT_EQ(list.widgets.size(), 3u) << "the transparent box draws nothing";
    EXPECT_EQ(list.width, W);
    EXPECT_EQ(list.height, H);
    const engine::DrawnWidget& p = list.widgets[0];
    EXPECT_EQ(p.path, "Canvas/Panel");
    EXPECT_EQ(p.kind, "image");
    EXPECT_NEAR(p.rect.x, 0, 0.5);
    EXPECT_NEAR(p.rect.y, 0, 0.5) << "from the top";
    EXPECT_NEAR(p.rect.w, 600 * CanvasScale(), 0.5);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-6);
    EXPECT_EQ(list.widgets[1].kind, "button");
    // The button's bottom edge is 100 units above the bottom of the screen; measured from the top
    // that is H minus 100 scaled units.
    EXPECT_NEAR(list.widgets[1].rect.bottom(), H - 100 * CanvasScale(), 0.5);

    const engine::DrawnWidget& t = list.widgets[2];
    // The order counts widgets that drew something: panel 0, button 1, label 2. The transparent
    // box between them takes no number.
    EXPECT_EQ(t.order, 2);
    EXPECT_EQ(t.kind, "text");
    EXPECT_EQ(t.text, "Hello");
    EXPECT_EQ(t.fontSize, 100);
    EXPECT_EQ(t.pixelSize, static_cast<int>(std::lround(100 * CanvasScale())));
    EXPECT_NEAR(t.rect.w, 800 * CanvasScale(), 0.5);
    EXPECT_GT(t.glyphs.w, 0);
    EXPECT_LT(t.glyphs.w, t.rect.w) << "the ink, not the box";
    auto px = engine::Screenshot::ReadPixels(0, 0, W, H);
    int minX = W, maxX = -1, minY = H, maxY = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (px[(static_cast<std::size_t>(y) * W + x) * 4] > 40) {  // only the white letters have red
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                // ReadPixels starts with the bottom row and the draw list counts from the top, so
                // rows are turned over: y = 0 becomes H - 1.
                minY = std::min(minY, H - 1 - y);
                maxY = std::max(maxY, H - 1 - y);
            }
    EXPECT_NEAR(t.glyphs.x, minX, 1.5);
    // right() and bottom() are the edge just past the last pixel, hence the + 1 on the largest lit
    // column and row.
    EXPECT_NEAR(t.glyphs.right(), maxX + 1, 1.5);
    EXPECT_NEAR(t.glyphs.y, minY, 1.5);
    EXPECT_NEAR(t.glyphs.bottom(), maxY + 1, 1.5);

    text->SetText("Changed");
    Frame();
    EXPECT_EQ(list.widgets[2].text, "Hello") << "frames nobody asked for are not listed";
}

TEST_F(GlRenderTest, ScreenshotPngHasTheTopRowFirst) {
    MakeCamera(Color(0, 0, 1));
    RectTransform* canvas = MakeCanvas();
    ImageBox(canvas, "TopLeft", Vec2(0, 1), Vec2(0), Vec2(100), Color(1, 0, 0));
    Frame();
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() / ("burl_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(engine::Screenshot::WritePng(path.string(), W, H));
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file holds, which the 4-byte steps
    // in at() depend on; channels receives the file's own count. The buffer belongs to the caller
    // and is freed at the end.
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    auto at = [&](int x, int y) {  // y from the top, as the file stores it
        const unsigned char* p = png + (static_cast<std::size_t>(y) * w + x) * 4;
        return Color32(p[0], p[1], p[2], p[3]);
    };
    // Red near the top-left of the file and blue near its bottom-left and top-right show that the
    // rows were turned over and the columns were not.
    EXPECT_EQ(at(2, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(at(2, h - 3), Color32(0, 0, 255, 255));
    EXPECT_EQ(at(w - 3, 2), Color32(0, 0, 255, 255));
    stbi_image_free(png);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace gltest
#endif  // BURL_HAVE_GL
