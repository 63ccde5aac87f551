#ifdef BURL_HAVE_GL
// The rate-us panel drawn over the menu: its card in the middle, the green
// yes and the sand-coloured no side by side below the title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "analytics/KelmReview.h"
#include "analytics/RateUsPanelMiddle.h"
#include "app/WindowRunner.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

bool WindowAvailable() {
    engine::GlWindow probe;
    engine::GlWindowOptions options;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    options.allowOffscreen = driver && std::string_view(driver).find("offscreen") != std::string_view::npos;
    return probe.Open(options);
}

struct Picture {
    int w = 0, h = 0;
    unsigned char* rgba = nullptr;
    ~Picture() { stbi_image_free(rgba); }
    // Share of the pixels in the box (fractions from the top left) near the colour.
    double Share(float x0, float y0, float x1, float y1, int r, int g, int b, int tolerance = 24) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                const unsigned char* p = rgba + 4 * (y * w + x);
                ++all;
                if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
                    ++hits;
            }
        return all ? static_cast<double>(hits) / all : 0.0;
    }
    // Share of the box that is neither the colour nor close to it: ink, edges, words.
    double Other(float x0, float y0, float x1, float y1, int r, int g, int b) const {
        return 1.0 - Share(x0, y0, x1, y1, r, g, b, 40);
    }
};

bool Shoot(burltest::GameHarness& g, const std::filesystem::path& path, Picture& picture) {
    const long long until = engine::Time::frameCount() + 4;
    int rc = burl::RunWindowed(g.h().engine(), [until] { return engine::Time::frameCount() >= until; }, path.string());
    if (rc == burl::kWindowUnavailable)
        rc = burl::RunWindowed(g.h().engine(), [until] { return engine::Time::frameCount() >= until + 4; }, path.string());
    if (rc != burl::kWindowRunDone) return false;
    int channels = 0;
    picture.rgba = stbi_load(path.string().c_str(), &picture.w, &picture.h, &channels, 4);
    if (!std::getenv("BURL_KEEP_SHOTS")) std::filesystem::remove(path);
    return picture.rgba != nullptr;
}

TEST(RateUsPanelRenderTest, CardTitleAndBothButtonsShowOverTheMenu) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    burltest::GameHarness g(burltest::ConsentedLaunch({{"rate_us_type", "0"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    auto* review = Kelm::Core::KelmReview::Instance();
    ASSERT_TRUE(review && review->RateUsPanel);
    review->RateUsPanel->Open(nullptr);
    g.StepFrames(2);
    Picture shot;
    const auto path = std::filesystem::temp_directory_path() / ("burl_rateus" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Shoot(g, path, shot));
    // The card (0.99, 0.95, 0.86) spans the middle; it is 900 x 760 of 1080 x 1920.
    const float cardTop = 0.5f - 380.0f / 1920.0f, cardBottom = 0.5f + 380.0f / 1920.0f;
    EXPECT_GT(shot.Share(0.12f, cardTop + 0.01f, 0.88f, cardTop + 0.03f, 252, 242, 219), 0.9);
    // The title's words put ink on the card's upper part.
    const float titleY = 0.5f - 250.0f / 1920.0f;
    EXPECT_GT(shot.Other(0.15f, titleY - 0.02f, 0.85f, titleY + 0.02f, 252, 242, 219), 0.03);
    // Yes (0.55, 0.80, 0.40) on the left, No (0.90, 0.78, 0.62) on the right, on one row.
    const float rowY = 0.5f + 250.0f / 1920.0f;
    EXPECT_GT(shot.Share(0.25f, rowY - 0.02f, 0.45f, rowY + 0.02f, 140, 204, 102), 0.4);
    EXPECT_GT(shot.Share(0.55f, rowY - 0.02f, 0.75f, rowY + 0.02f, 229, 199, 158), 0.4);
    EXPECT_LT(shot.Share(0.55f, rowY - 0.02f, 0.75f, rowY + 0.02f, 140, 204, 102), 0.05);
    // Outside the card the menu is dimmed, not covered.
    EXPECT_LT(shot.Share(0.0f, cardBottom + 0.05f, 1.0f, 1.0f, 252, 242, 219), 0.05);
    engine::Screen::Reset();
}

}  // namespace
#endif  // BURL_HAVE_GL
