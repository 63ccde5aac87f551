/*
 * These tests paint small synthetic screens in memory and expect the screen checker to name
 * exactly the faults planted in them: overlapping, covered, overrunning or faint text. Each
 * fixture keeps two matching accounts of one screen, the pixels and a draw list of widgets,
 * because the checker takes both: geometry comes from the list and contrast from the pixels.
 * Widgets are painted and listed in the same call, so call order is drawing order and decides
 * which widget lies on top. The last tests send the same data through PNG and JSON, first as a
 * folder of shots and then as a plain round trip of the draw list.
 */
#include "app/ScreenCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/DrawListJson.h"
#include "platform/render/gl/Screenshot.h"
#include "support/TempDir.h"

namespace {

using burl::CheckScreen;
using burl::ScreenFault;
using burl::ScreenPicture;
using engine::Color;
using engine::DrawList;
using engine::DrawnWidget;
using engine::PixelRect;

// A small screen: a backdrop colour, with texts and boxes painted on it as a
// renderer would, and the draw list that says what went where.
struct Fixture {
    // The list and the picture describe the same screen, so the constructor gives them one size. A
    // test that changes a widget's geometry afterwards changes the list alone; the pixels stay as
    // painted.
    DrawList list;
    ScreenPicture picture;

    Fixture(int w = 200, int h = 100, Color backdrop = {1, 1, 1, 1}) {
        list.width = picture.width = w;
        list.height = picture.height = h;
        // Four bytes a pixel, rows from the top down. The buffer starts at zero, so the backdrop
        // needs alpha 1 to come out in its own colour.
        picture.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        Paint({0, 0, float(w), float(h)}, backdrop);
    }
    // Blends a colour over what is already there, as a renderer would. The loops are clamped to
    // the picture, so a rectangle partly or wholly off the screen is legal: glyphs starting at x
    // 305 on a 200 px screen paint nothing.
    void Paint(const PixelRect& r, Color c) {
        for (int y = std::max(0, int(r.y)); y < std::min(picture.height, int(r.bottom())); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(picture.width, int(r.right())); ++x) {
                std::uint8_t* p = &picture.rgba[(std::size_t(y) * picture.width + x) * 4];
                const float a = c.a;
                // Rounded rather than cut off, so the tests can predict exact bytes: white at
                // alpha 0.8 over black gives 0.8 * 255 = 204, the #cccccc expected further down.
                p[0] = std::uint8_t(std::lround(p[0] * (1 - a) + c.r * 255 * a));
                p[1] = std::uint8_t(std::lround(p[1] * (1 - a) + c.g * 255 * a));
                p[2] = std::uint8_t(std::lround(p[2] * (1 - a) + c.b * 255 * a));
                // The finished picture is opaque whatever was painted on it, since alpha is
                // already spent in the blend.
                p[3] = 255;
            }
    }
    // Appends a widget and returns a reference into the vector, so that a test can adjust it in
    // place. The reference holds only until the next Add, Text or Box, which may move the storage.
    DrawnWidget& Add(DrawnWidget w) {
        // The index before the push is the drawing order: 0 for the first widget, higher for those
        // painted later.
        w.order = static_cast<int>(list.widgets.size());
        if (w.path.empty()) w.path = w.name;
        list.widgets.push_back(std::move(w));
        return list.widgets.back();
    }
    // A text whose glyphs are painted as bars: a third of the glyph box is ink.
    DrawnWidget& Text(const std::string& name, const std::string& text, PixelRect box, PixelRect glyphs,
                      Color color = {0, 0, 0, 1}, int pixelSize = 10) {
        DrawnWidget w;
        w.name = name;
        w.kind = "text";
        w.text = text;
        w.rect = box;
        w.glyphs = glyphs;
        w.color = color;
        w.pixelSize = pixelSize;
        // One column of ink, then two of background. Glyphs from x 20 to 100 get bars at 20, 23
        // and so on up to 98. The gaps matter: they leave the backdrop visible between the
        // letters, so both colours of the contrast can be found in the pixels.
        for (float x = glyphs.x; x < glyphs.right(); x += 3) Paint({x, glyphs.y, 1, glyphs.h}, color);
        return Add(w);
    }
    DrawnWidget& Box(const std::string& name, PixelRect rect, Color color) {
        DrawnWidget w;
        w.name = name;
        w.kind = "image";
        // The whole rectangle is declared opaque even when the colour is translucent; the alpha
        // travels in the colour. Tests with partly solid pictures narrow this through the opacity
        // cells or the opaque rectangle.
        w.rect = w.opaque = rect;
        w.color = color;
        Paint(rect, color);
        return Add(w);
    }
    std::vector<ScreenFault> Check() const { return CheckScreen(list, picture, "shot"); }
};

// Shortens faults to "fault:widget" or "fault:widget>other". The lists are compared as vectors, so
// the tests fix the order of the faults as well as their number.
std::vector<std::string> Kinds(const std::vector<ScreenFault>& faults) {
    std::vector<std::string> kinds;
    for (const ScreenFault& f : faults) kinds.push_back(f.fault + ":" + f.widget + (f.other.empty() ? "" : ">" + f.other));
    return kinds;
}

TEST(ScreenCheck, LuminanceAndContrastFollowTheSrgbFormula) {
    // The ratio is (lighter + 0.05) / (darker + 0.05), so white on black is 1.05 / 0.05 = 21, the
    // largest possible.
    EXPECT_DOUBLE_EQ(burl::ContrastRatio(burl::RelativeLuminance(1, 1, 1), burl::RelativeLuminance(0, 0, 0)), 21.0);
    EXPECT_NEAR(burl::RelativeLuminance(0.5f, 0.5f, 0.5f), 0.2140, 1e-4);  // the curve, not a straight line
    EXPECT_NEAR(burl::RelativeLuminance(0, 1, 0), 0.7152, 1e-9);
    // #777 on white is the classic just-below-4.5 grey.
    const float g = 0x77 / 255.0f;
    EXPECT_NEAR(burl::ContrastRatio(burl::RelativeLuminance(g, g, g), 1.0), 4.48, 0.01);
}

TEST(ScreenCheck, TextOverAnotherTextIsAnOverlapNamingBoth) {
    Fixture f;
    f.Text("Title", "Store", {10, 10, 100, 30}, {20, 15, 80, 20});
    f.Text("Coins", "1203", {60, 10, 100, 30}, {70, 15, 60, 20});
    const auto faults = f.Check();
    // The text drawn later is the one at fault and the earlier one is the other. The glyph boxes
    // share x 70 to 100 and y 15 to 35, hence 30 by 20.
    ASSERT_EQ(Kinds(faults), std::vector<std::string>{"overlap:Coins>Title"});
    EXPECT_DOUBLE_EQ(faults[0].value, 30.0 * 20.0);
    EXPECT_NE(faults[0].detail.find("[70,15 30x20]"), std::string::npos) << faults[0].detail;
}

TEST(ScreenCheck, TextsSideBySideOrLayeredCopiesOfOneLabelDoNotOverlap) {
    Fixture f;
    // The two layout boxes do overlap, from x 70 to 90, but the glyphs do not: one text ends at 70
    // and the next starts at 70.5. Only glyph boxes may count here.
    f.Text("Left", "Sound", {10, 10, 80, 30}, {10, 15, 60, 20});
    f.Text("Right", "On", {70, 10, 80, 30}, {70.5f, 15, 40, 20});  // touching within rounding
    // A faint shadow is judged with the letters over it, not on its own.
    f.Text("Shadow", "Burl", {10, 50, 100, 40}, {22, 57, 70, 26}, {0.9f, 0.9f, 0.9f, 1});
    f.Text("Letters", "Burl", {10, 50, 100, 40}, {20, 55, 70, 26});
    EXPECT_TRUE(f.Check().empty()) << ::testing::PrintToString(Kinds(f.Check()));
}

TEST(ScreenCheck, AnOpaquePictureDrawnOverPartOfATextCoversIt) {
    Fixture f;
    f.Text("Title", "Store", {10, 10, 100, 30}, {20, 15, 80, 20});
    f.Box("CoinBar", {60, 0, 140, 40}, {0.9f, 0.8f, 0.4f, 1});
    const auto faults = f.Check();
    ASSERT_EQ(Kinds(faults), std::vector<std::string>{"covered:Title>CoinBar"});
    // The bar starts at x 60 and the glyphs run from 20 to 100, so 40 of their 80 columns are
    // hidden.
    EXPECT_NE(faults[0].detail.find("50% of its glyphs"), std::string::npos) << faults[0].detail;
}

// A round coin or a sunburst hides only where its pixels are solid, not its whole box;
// faint rays hide nothing.
TEST(ScreenCheck, APictureCoversOnlyWhereItsCellsAreOpaque) {
    constexpr int n = DrawnWidget::kOpaqueCells;
    struct Case {
        const char* what;
        char left, right;  // opacity of the picture's left and right halves, in ninths
        bool covered;
    };
    const Case cases[] = {
        {"solid over the glyphs", '9', '0', true},
        {"solid only past the glyphs", '0', '9', false},
        {"a third opaque over the glyphs", '3', '0', false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Text("Title", "Store", {10, 10, 100, 30}, {20, 15, 80, 20});
        // A 128 px picture at (60, 0): its left half lies over x 60..100 of the glyphs.
        DrawnWidget& p = f.Box("Burst", {60, 0, 128, 128}, {1, 1, 1, 1});
        p.sprite = "Sunburst";
        // Every row gets the same left and right halves, so the test does not depend on whether
        // rows are stored from the top or the bottom.
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) p.opaqueCells += col < n / 2 ? c.left : c.right;
        // u runs right, v runs up the screen from the picture's bottom edge.
        const float m[6] = {128, 0, 60, 0, -128, 128};
        // The six numbers map u and v to pixels: x = 128u + 60 and y = 128 - 128v. So v = 0 is the
        // bottom edge at y 128, and v = 1 the top at y 0.
        std::copy(m, m + 6, p.uvToPixels);
        const auto faults = f.Check();
        if (c.covered) {
            ASSERT_EQ(Kinds(faults), std::vector<std::string>{"covered:Title>Burst"}) << c.what;
            // The hidden part is x 60 to 100 over a glyph height of 20, or 800 square pixels. The
            // tolerance of 20 is one pixel column, as the area is worked out from a grid of cells.
            EXPECT_NEAR(faults[0].value, 40.0 * 20.0, 20.0) << c.what;
        } else {
            EXPECT_TRUE(faults.empty()) << c.what << ": " << ::testing::PrintToString(Kinds(faults));
        }
    }
}

TEST(ScreenCheck, WhatDoesNotHideATextOrHidesItWhollyIsNoFault) {
    struct Case {
        const char* what;
        PixelRect cover;
        float alpha;
        bool moving;
        bool behind;  // drawn before the text
    };
    const Case cases[] = {
        {"a popup panel over all of it", {0, 0, 150, 60}, 1.0f, false, false},
        {"a shade over the whole screen", {0, 0, 200, 100}, 0.7f, false, false},
        {"a faint glow over part of it", {60, 0, 100, 40}, 0.3f, false, false},
        {"a coin flying past", {60, 0, 20, 40}, 1.0f, true, false},
        {"the button it sits on", {0, 0, 150, 60}, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The cover goes in before or after the text, as painting and listing order are what put
        // it behind or in front.
        if (c.behind) f.Box("Cover", c.cover, {0.9f, 0.9f, 0.9f, c.alpha});
        f.Text("Title", "Store", {10, 10, 100, 30}, {20, 15, 80, 20});
        if (!c.behind) f.Box("Cover", c.cover, {0.9f, 0.9f, 0.9f, c.alpha}).moving = c.moving;
        const auto faults = f.Check();
        EXPECT_TRUE(faults.empty()) << c.what << ": " << ::testing::PrintToString(Kinds(faults));
    }
}

TEST(ScreenCheck, GlyphsOutsideTheirBoxOrTheScreenAreNamedWithTheOverrun) {
    Fixture f;
    f.Text("Long", "Open more chests", {10, 10, 60, 30}, {8, 15, 90, 20});
    f.Text("Edge", "1203", {150, 60, 60, 30}, {160, 65, 48, 20});
    f.Text("Gone", "Hidden", {300, 60, 60, 30}, {305, 65, 40, 20});  // wholly off the screen: not seen
    const auto faults = f.Check();
    ASSERT_EQ(Kinds(faults), (std::vector<std::string>{"outside-box:Long", "off-screen:Edge"}));
    // The value is the larger overrun, not the sum: the box spans x 10 to 70 and the glyphs 8 to
    // 98, so 2 px stick out on the left and 28 on the right.
    EXPECT_DOUBLE_EQ(faults[0].value, 28.0);
    EXPECT_NE(faults[0].detail.find("left 2.0 px, right 28.0 px"), std::string::npos) << faults[0].detail;
    // This text fits its own box, which itself runs past the screen: glyphs end at 208 on a width
    // of 200.
    EXPECT_NE(faults[1].detail.find("right 8.0 px"), std::string::npos) << faults[1].detail;
}

TEST(ScreenCheck, ClippedAwayAndTransparentTextsAreNotLookedAt) {
    Fixture f;
    f.Text("Scrolled", "Item", {10, 10, 60, 30}, {10, 15, 90, 20}).clipped = true;
    f.list.widgets.back().clip = {10, 10, 60, 30};  // the overrun is cut by the list's mask
    // These glyphs lie right over the first text's, so an overlap would be reported if the clip
    // rectangle below did not take them out of sight.
    f.Text("Under", "Item", {10, 10, 60, 30}, {12, 15, 50, 20});
    f.list.widgets.back().clipped = true;
    f.list.widgets.back().clip = {100, 60, 50, 30};  // scrolled out of its mask
    f.Text("Faded", "Gone", {10, 50, 60, 30}, {12, 55, 50, 20}, {0, 0, 0, 0});
    EXPECT_TRUE(f.Check().empty()) << ::testing::PrintToString(Kinds(f.Check()));
}

TEST(ScreenCheck, ContrastIsMeasuredOnThePixelsBehindTheText) {
    struct Case {
        const char* what;
        Color text, backdrop;
        int pixelSize;
        bool fault;
    };
    const Case cases[] = {
        // The screen is 200 wide: 24 px at 1080 wide is 4.4 px here.
        {"black on white", {0, 0, 0, 1}, {1, 1, 1, 1}, 4, false},
        {"#777 on white, small", {0x77 / 255.f, 0x77 / 255.f, 0x77 / 255.f, 1}, {1, 1, 1, 1}, 4, true},
        {"#777 on white, large", {0x77 / 255.f, 0x77 / 255.f, 0x77 / 255.f, 1},
         {1, 1, 1, 1}, 5, false},
        {"white on green, large", {1, 1, 1, 1}, {0.3f, 0.7f, 0.3f, 1}, 22, true},
        {"black at alpha 0.3 on white", {0, 0, 0, 0.3f}, {1, 1, 1, 1}, 4, true},
    };
    for (const Case& c : cases) {
        // The dark backdrop is wholly hidden by the card. A contrast taken against it instead of
        // the pixels really behind the text would give other verdicts.
        Fixture f(200, 100, {0.2f, 0.2f, 0.2f, 1});
        f.Box("Card", {0, 0, 200, 100}, c.backdrop);
        f.Text("Label", "Bad", {10, 10, 100, 30}, {20, 15, 80, 20}, c.text, c.pixelSize);
        const auto faults = f.Check();
        // The size limit scales to 24 * 200 / 1080 = 4.4 px, so size 4 is small and 5 is large.
        // The same grey, at 4.48, fails as small text and passes as large; white on this green is
        // only about 2.7 and fails even at size 22.
        EXPECT_EQ(!faults.empty(), c.fault) << c.what << ": " << ::testing::PrintToString(Kinds(faults));
        if (!faults.empty()) {
            EXPECT_EQ(faults[0].fault, "contrast") << c.what;
        }
    }
}

TEST(ScreenCheck, AWashOverATextLowersItsContrast) {
    Fixture f;
    f.Text("Label", "2X coins", {10, 10, 100, 30}, {20, 15, 80, 20});
    f.Box("Shine", {10, 10, 100, 30}, {1, 1, 1, 0.8f});
    const auto faults = f.Check();
    // The wash spans all the glyphs and is still reported, unlike the solid panel that hides a
    // text completely, because these letters show through. Black turns to #cccccc while white
    // stays white, a contrast of about 1.6.
    ASSERT_EQ(Kinds(faults), (std::vector<std::string>{"covered:Label>Shine", "contrast:Label"}));
    EXPECT_LT(faults[1].value, 3.0);
    EXPECT_NE(faults[1].detail.find("#cccccc on #ffffff"), std::string::npos) << faults[1].detail;
}

TEST(ScreenCheck, AFolderOfShotsIsCheckedThroughTheirDrawLists) {
    burltest::TempDir dir{"burl-screen-check"};
    Fixture f;
    f.Text("Title", "Store", {10, 10, 100, 30}, {20, 15, 80, 20});
    f.Text("Coins", "1203", {60, 10, 100, 30}, {70, 15, 60, 20});
    std::vector<std::uint8_t> bottomUp;
    // The picture is stored from the top down but the PNG writer is given rows from the bottom up,
    // so they are copied in reverse. Without this the saved shot would be upside down against its
    // draw list.
    for (int y = f.picture.height - 1; y >= 0; --y)
        bottomUp.insert(bottomUp.end(), f.picture.rgba.begin() + std::ptrdiff_t(y) * f.picture.width * 4,
                        f.picture.rgba.begin() + std::ptrdiff_t(y + 1) * f.picture.width * 4);
    ASSERT_TRUE(engine::Screenshot::WritePng((dir.path / "000010_Menu_StorePanel.png").string(), bottomUp,
                                             f.picture.width, f.picture.height));
    // The draw list sits beside the PNG under the same stem. The temporary stream closes at the
    // end of the statement, so the file is complete before the folder is read.
    std::ofstream(dir.path / "000010_Menu_StorePanel.json") << burl::DrawListToJson(f.list, "Menu_StorePanel", 10);
    burl::ShotFolderCheck check = burl::CheckShotFolder(dir.path.string());
    EXPECT_EQ(check.error, "");
    EXPECT_EQ(check.checked, std::vector<std::string>{"000010_Menu_StorePanel"});
    ASSERT_EQ(check.faults.size(), 1u);
    EXPECT_EQ(burl::Describe(check.faults[0]),
              "000010_Menu_StorePanel | Coins | overlap by Title | \"1203\" over \"Store\": [70,15 30x20], 50% of its "
              "glyphs");

    // A screen left before it settled is passed over, and named.
    std::filesystem::copy_file(dir.path / "000010_Menu_StorePanel.png", dir.path / "000015_Menu_StorePanel.png");
    std::ofstream(dir.path / "000015_Menu_StorePanel.json")
        << burl::DrawListToJson(f.list, "Menu_StorePanel", 15, /*settled=*/false);
    check = burl::CheckShotFolder(dir.path.string());
    // The second shot carries the same overlap, so a count still at one shows that it was not
    // judged.
    EXPECT_EQ(check.faults.size(), 1u);
    EXPECT_EQ(check.checked.size(), 1u);
    EXPECT_EQ(check.unsettled, std::vector<std::string>{"000015_Menu_StorePanel"});

    // A shot without its draw list is an error, not a clean screen.
    std::filesystem::copy_file(dir.path / "000010_Menu_StorePanel.png", dir.path / "000020_Menu_MenuPanel.png");
    check = burl::CheckShotFolder(dir.path.string());
    EXPECT_NE(check.error.find("000020_Menu_MenuPanel.json is missing"), std::string::npos) << check.error;
    // The error does not discard the shot already checked.
    EXPECT_EQ(check.checked.size(), 1u);
}

TEST(ScreenCheck, DrawListsReadBackAsWritten) {
    Fixture f;
    DrawnWidget& t = f.Text("Title", "Caf\xc3\xa9", {10.5f, 10, 100, 30}, {20, 15, 80, 20}, {0.1f, 0.2f, 0.3f, 0.5f}, 14);
    t.path = "Canvas/StorePanel/Title";
    t.font = "hindi";
    t.fontSize = 28;
    const DrawnWidget title = t;  // the next widget may move the list's storage
    DrawnWidget& b = f.Box("Coin", {1, 2, 3, 4}, {1, 1, 1, 1});
    b.kind = "button";
    b.sprite = "coin";
    b.opaque = {1.5f, 2, 2, 4};
    b.clipped = true;
    b.clip = {0, 0, 50, 50};
    b.moving = true;
    b.opaqueCells.assign(DrawnWidget::kOpaqueCells * DrawnWidget::kOpaqueCells, '1');
    // One differing cell makes a reordered or shifted grid show up in the comparison.
    b.opaqueCells[5] = '0';
    const float m[6] = {1, 2, 3, 4, 5, 6};
    std::copy(m, m + 6, b.uvToPixels);
    DrawList back;
    std::string screen, error;
    ASSERT_TRUE(burl::DrawListFromJson(burl::DrawListToJson(f.list, "Menu_StorePanel", 7), back, screen, error))
        << error;
    EXPECT_EQ(screen, "Menu_StorePanel");
    EXPECT_EQ(back.width, 200);
    ASSERT_EQ(back.widgets.size(), 2u);
    const DrawnWidget& t2 = back.widgets[0];
    EXPECT_EQ(t2.path, "Canvas/StorePanel/Title");
    EXPECT_EQ(t2.text, "Caf\xc3\xa9");
    EXPECT_EQ(t2.font, "hindi");
    EXPECT_EQ(t2.fontSize, 28);
    EXPECT_EQ(t2.pixelSize, 14);
    EXPECT_EQ(t2.rect, title.rect);
    EXPECT_EQ(t2.glyphs, title.glyphs);
    EXPECT_EQ(t2.color, title.color);
    const DrawnWidget& b2 = back.widgets[1];
    EXPECT_EQ(b2.kind, "button");
    EXPECT_EQ(b2.order, 1);
    EXPECT_EQ(b2.sprite, "coin");
    // The reference to the second widget is still good here, as nothing has been added to the list
    // since.
    EXPECT_EQ(b2.opaque, b.opaque);
    EXPECT_TRUE(b2.clipped && b2.moving);
    EXPECT_EQ(b2.clip, b.clip);
    EXPECT_EQ(b2.opaqueCells, b.opaqueCells);
    EXPECT_TRUE(std::equal(b.uvToPixels, b.uvToPixels + 6, b2.uvToPixels));

    // A widget with nothing but an order is refused as a whole, and the reader must say why.
    EXPECT_FALSE(burl::DrawListFromJson(R"({"width": 10, "height": 10, "widgets": [{"order": 0}]})", back, screen,
                                        error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
