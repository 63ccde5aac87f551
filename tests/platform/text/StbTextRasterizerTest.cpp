// The glyphs of the browser build, checked on the desktop: labels have ink, wrap,
// align and fall back to the Noto faces like the desktop's SDL2_ttf labels, and
// come out the same size as those (the screens' best-fit text depends on it).
#include "platform/text/StbTextRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/gl/GlTextCache.h"
#ifdef BURL_HAVE_GL
#include "platform/render/gl/SdlTtfTextRasterizer.h"
#endif

namespace {

using engine::StbTextRasterizer;
using engine::TextImage;

// Copies the cache's own list of fallback faces, so the tests use the same faces in the same
// order.
std::vector<std::string> Fallbacks() {
    return {std::begin(engine::GlTextCache::kFallbackFonts), std::end(engine::GlTextCache::kFallbackFonts)};
}

// A single missing face is enough to say no, since the fallback test would otherwise fail for want
// of a font and not because of the rasterizer.
bool FontsInstalled() {
    if (!std::filesystem::exists(engine::GlTextCache::kDefaultFont)) return false;
    for (const auto& f : Fallbacks())
        if (!std::filesystem::exists(f)) return false;
    return true;
}

// Columns [first, last] that hold any ink; {-1, -1} when none.
std::pair<int, int> InkColumns(const TextImage& img) {
    int first = -1, last = -1;
    for (int x = 0; x < img.width; ++x)
        for (int y = 0; y < img.height; ++y)
            if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 64) {
                // The first inked column is kept once; last moves on with each later one. The
                // break leaves just the column, as one inked pixel settles it.
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

int InkPixels(const TextImage& img) {
    int n = 0;
    // Starts at 3 and steps by 4 to visit the alpha bytes alone. Alpha up to 64, about a quarter
    // of full, is taken as soft edge and not as ink.
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 64;
    return n;
}

// Renders through a rasterizer set up with the default face and all the fallbacks. When the fonts
// are not there, SetUp skips the test and text_ stays null.
class StbTextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core and fonts-noto-core are not installed";
        text_ = std::make_unique<StbTextRasterizer>(engine::GlTextCache::kDefaultFont, Fallbacks());
    }
    // A wrap of 0 means no wrapping, and align 0, 1 and 2 mean left, centre and right. A failed
    // render is reported but still returns the image, so a caller that indexes into it should
    // check its size first.
    TextImage Render(const std::string& s, int size = 40, int wrap = 0, int align = 0, const std::string& family = {},
                     bool overflow = false) {
        TextImage img;
        EXPECT_TRUE(text_->Render(s, size, wrap, align, family, overflow, img)) << s;
        return img;
    }
    std::unique_ptr<StbTextRasterizer> text_;
};

TEST_F(StbTextRasterizerTest, ALabelIsWhiteInkOnTransparent) {
    TextImage img = Render("Play");
    ASSERT_GT(img.width, 40);
    ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
    EXPECT_GT(InkPixels(img), 200);
    int transparent = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        // The colour is white even where alpha is 0; the shape of the letters is carried by alpha
        // alone.
        ASSERT_EQ(img.rgba[i], 255);
        ASSERT_EQ(img.rgba[i + 1], 255);
        ASSERT_EQ(img.rgba[i + 2], 255);
        transparent += img.rgba[i + 3] == 0;
    }
    EXPECT_GT(transparent, img.width * img.height / 3);
    // Twice the size, about twice as wide and tall.
    TextImage big = Render("Play", 80);
    EXPECT_NEAR(static_cast<double>(big.width) / img.width, 2.0, 0.15);
    EXPECT_NEAR(static_cast<double>(big.height) / img.height, 2.0, 0.1);
}

TEST_F(StbTextRasterizerTest, LinesWrapBetweenWordsAndAlign) {
    const std::string sentence = "By pressing Accept you agree to this use of your data.";
    // Rendered without wrapping, so its height is that of one line and serves as the unit for
    // counting lines below.
    TextImage one = Render(sentence, 30);
    TextImage wrapped = Render(sentence, 30, 300);
    EXPECT_GE(wrapped.height, 3 * one.height);
    EXPECT_LE(wrapped.width, 300 + 2);
    TextImage broken = Render("One\nTwo", 30);
    // Exactly twice, so a line break adds one full line height and no extra gap.
    EXPECT_EQ(broken.height, 2 * one.height);
    // A short line under a long one: left, centred, right.
    const std::string lines = "a much longer first line\nshort";
    auto lastLineInk = [&](int align) {
        TextImage img = Render(lines, 30, 0, align);
        TextImage bottom;
        bottom.width = img.width;
        bottom.height = img.height / 2;
        // Both lines are equally high, so the second half of the bytes is the second line. At 100
        // by 70 pixels that is 28000 bytes, and byte 14000 is the start of row 35.
        bottom.rgba.assign(img.rgba.begin() + static_cast<long>(img.rgba.size() / 2), img.rgba.end());
        return std::make_pair(InkColumns(bottom), img.width);
    };
    auto [left, width] = lastLineInk(0);
    auto [centre, w1] = lastLineInk(1);
    auto [right, w2] = lastLineInk(2);
    EXPECT_LT(left.first, 5);
    // Compares the middle of the ink with the middle of the picture, which is as wide as the
    // longer first line.
    EXPECT_NEAR((centre.first + centre.second) / 2.0, width / 2.0, 6.0);
    EXPECT_GT(right.second, width - 6);
}

TEST_F(StbTextRasterizerTest, CharactersTheDefaultFaceLacksComeFromTheFallbacks) {
    // Thai and Devanagari (also as Kruti Dev text); DejaVu Sans has Arabic and Hebrew itself.
    for (const std::string s : {"ยอมรับ", "स्वीकार करें"}) {
        TextImage with = Render(s);
        TextImage without;
        StbTextRasterizer plain(engine::GlTextCache::kDefaultFont, {});
        // Must succeed: characters that no face has do not make Render fail, so the two pictures
        // can be compared.
        ASSERT_TRUE(plain.Render(s, 40, 0, 0, {}, false, without));
        EXPECT_GT(InkPixels(with), 100) << s;
        EXPECT_NE(with.rgba, without.rgba) << s << " looks the same without the fallback faces";
    }
    // The family name is what makes these Latin letters be read as Kruti Dev; without it they
    // would be drawn as they stand.
    TextImage hindi = Render("Lohdkj djsa", 40, 0, 0, "hindi");  // Kruti Dev for "स्वीकार करें"
    EXPECT_GT(InkPixels(hindi), 100);
}

// A face that is not there yet (the browser fetches it when a text needs it): the characters
// nobody can draw are told once per label, and once the face is in place and the faces are
// said to have changed, the same label is drawn with it.
std::vector<char32_t> g_missing;
void NoteMissing(char32_t c) { g_missing.push_back(c); }

TEST_F(StbTextRasterizerTest, AFaceThatArrivesLaterDrawsTheLettersItWasMissing) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "burl-late-face";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string late = (dir / "Thai.ttf").string();
    StbTextRasterizer text(engine::GlTextCache::kDefaultFont, {late});
    StbTextRasterizer::SetMissingCharacterHook(NoteMissing);
    g_missing.clear();

    TextImage boxes, plain;
    ASSERT_TRUE(text.Render("ab ยอม", 40, 0, 0, {}, false, boxes));
    EXPECT_EQ(g_missing, (std::vector<char32_t>{U'ย', U'อ', U'ม'})) << "only the characters no face has";
    g_missing.clear();
    ASSERT_TRUE(text.Render("Play", 40, 0, 0, {}, false, plain));
    EXPECT_TRUE(g_missing.empty()) << "Latin letters are the default face's";

    std::filesystem::copy_file("/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", late);
    TextImage stale;
    ASSERT_TRUE(text.Render("ab ยอม", 40, 0, 0, {}, false, stale));
    EXPECT_EQ(stale.rgba, boxes.rgba) << "the face is not looked for again until the faces change";
    StbTextRasterizer::FacesChanged();
    g_missing.clear();
    TextImage drawn;
    ASSERT_TRUE(text.Render("ab ยอม", 40, 0, 0, {}, false, drawn));
    EXPECT_TRUE(g_missing.empty());
    EXPECT_NE(drawn.rgba, boxes.rgba) << "the Thai letters are drawn with the face that arrived";
    TextImage expected;
    StbTextRasterizer fresh(engine::GlTextCache::kDefaultFont, {late});
    ASSERT_TRUE(fresh.Render("ab ยอม", 40, 0, 0, {}, false, expected));
    EXPECT_EQ(drawn.rgba, expected.rgba) << "as a rasteriser that had the face from the start";
    StbTextRasterizer::SetMissingCharacterHook(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(StbTextRasterizerTest, NothingToDrawIsNoPicture) {
    TextImage img;
    EXPECT_FALSE(text_->Render("", 40, 0, 0, {}, false, img));
    // Blank text counts as nothing to draw, although spaces do have a width.
    EXPECT_FALSE(text_->Render("   ", 40, 0, 0, {}, false, img));
    auto capture = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture);
    // A missing font does not fail the constructor. It shows at Render, which returns false each
    // time but logs the reason once.
    StbTextRasterizer missing("/nonexistent/font.ttf", {});
    EXPECT_FALSE(missing.Render("Play", 40, 0, 0, {}, false, img));
    EXPECT_FALSE(missing.Render("Play", 40, 0, 0, {}, false, img));
    engine::Log::RemoveSink(capture);
    EXPECT_EQ(capture->Count("Text is not drawn: cannot open the font /nonexistent/font.ttf"), 1);
}

// Works on code points alone and needs no font, so it stands outside the fixture and runs where
// the faces are not installed.
TEST(StbTextRasterizerShortI, MovesBeforeItsConsonantCluster) {
    auto visual = [](const std::u32string& s) { return StbTextRasterizer::VisualDevanagari(s); };
    EXPECT_EQ(visual(U"\u0915\u093F"), U"\u093F\u0915");                       // कि
    // U+094D ties the first consonant to the second, so the sign passes both: sa, virama, ka, i
    // becomes i, sa, virama, ka. Moving it by one letter would split the cluster.
    EXPECT_EQ(visual(U"\u0938\u094D\u0915\u093F"), U"\u093F\u0938\u094D\u0915");  // स्कि: the half form goes with it
    EXPECT_EQ(visual(U"\u0921\u093C\u093F"), U"\u093F\u0921\u093C");           // ड़ि: the nukta stays on its letter
    EXPECT_EQ(visual(U"\u0915\u093E"), U"\u0915\u093E");                       // का: other signs stay after
    EXPECT_EQ(visual(U"\u093F"), U"\u093F");                                   // a sign alone
    EXPECT_EQ(visual(U"a\u093F"), U"a\u093F");                                 // not after a consonant
}

#ifdef BURL_HAVE_GL
TEST_F(StbTextRasterizerTest, LabelsComeOutTheSizeOfTheDesktopOnes) {
    // Made with the default face alone, so the cases keep to Latin text that this face covers.
    engine::SdlTtfTextRasterizer desktop(engine::GlTextCache::kDefaultFont);
    struct Case {
        std::string text;
        int size, wrap, align;
    } cases[] = {{"Play", 60, 0, 1},
                 {"Terms of Service", 36, 0, 1},
                 {"200", 48, 0, 2},
                 {"Pellam Games and our partners use data from your device, such as its advertising ID.", 30, 500, 1}};
    for (const auto& c : cases) {
        TextImage stb = Render(c.text, c.size, c.wrap, c.align);
        TextImage ttf;
        ASSERT_TRUE(desktop.Render(c.text, c.size, c.wrap, c.align, {}, false, ttf));
        // The slack grows with the label: 2 pixels plus a twentieth of the height here, and 3 plus
        // a twelfth of the width below. A 300-pixel-wide label may differ by 28.
        EXPECT_NEAR(stb.height, ttf.height, 2 + ttf.height / 20) << c.text;
        EXPECT_NEAR(stb.width, ttf.width, 3 + ttf.width / 12) << c.text;
    }
}
#endif

}  // namespace
