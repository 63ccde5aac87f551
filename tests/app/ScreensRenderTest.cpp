#ifdef BURL_HAVE_GL
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/WindowRunner.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/gl/GlWindow.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"
#include "ui/ChallengePanel.h"
#include "ui/MenuPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/UIManager.h"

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
    // Share of the pixels in the box (fractions of the picture, from the top left)
    // within `tolerance` of the colour on every channel.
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
};

// Shows the game scene in a window for a few frames and reads the last one back.
bool Shoot(burltest::GameHarness& g, const std::filesystem::path& path, Picture& picture) {
    const long long until = engine::Time::frameCount() + 4;
    int rc = burl::RunWindowed(g.h().engine(), [until] { return engine::Time::frameCount() >= until; }, path.string());
    if (rc == burl::kWindowUnavailable)  // a busy display has been seen to refuse one window
        rc = burl::RunWindowed(g.h().engine(), [until] { return engine::Time::frameCount() >= until + 4; }, path.string());
    if (rc != burl::kWindowRunDone) return false;
    int channels = 0;
    picture.rgba = stbi_load(path.string().c_str(), &picture.w, &picture.h, &channels, 4);
    if (!std::getenv("BURL_KEEP_SHOTS")) std::filesystem::remove(path);  // kept to look at when asked for
    return picture.rgba != nullptr;
}

std::filesystem::path Shot(const char* name) {
    return std::filesystem::temp_directory_path() / ("burl_" + std::string(name) + std::to_string(::getpid()) + ".png");
}

// The paper card and its green accept button cover the middle of the screen.
TEST(ScreensRenderTest, TheOrderCardShowsOverTheMenu) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    burltest::GameHarness g(burltest::ConsentedLaunch({{"OrderLevelFrequency", "1"}}));
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/StartButton"));
    g.StepSeconds(1.2);  // the card has slid in
    Picture shot;
    ASSERT_TRUE(Shoot(g, Shot("order"), shot));
    EXPECT_EQ(shot.w, engine::Screen::width());
    // Paper (0.99, 0.93, 0.80) round the card's words, the accept button's green and the refusal's red below.
    EXPECT_GT(shot.Share(0.1f, 0.5f, 0.9f, 0.58f, 252, 237, 204), 0.5);
    EXPECT_GT(shot.Share(0.3f, 0.6f, 0.7f, 0.7f, 92, 184, 84), 0.3);
    EXPECT_GT(shot.Share(0.35f, 0.72f, 0.65f, 0.8f, 219, 84, 64), 0.2);
    engine::Screen::Reset();
}

TEST(ScreensRenderTest, TheSettingsPopupShowsItsCardAndSwitches) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display";
    burltest::GameHarness g(burltest::ConsentedLaunch());
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    Picture before;
    ASSERT_TRUE(Shoot(g, Shot("menu"), before));
    const double paperBefore = before.Share(0.25f, 0.35f, 0.75f, 0.45f, 252, 237, 204);
    ASSERT_TRUE(g.h().Press("Canvas/MenuPanel/SettingsButton"));
    g.StepSeconds(0.4);
    Picture shot;
    ASSERT_TRUE(Shoot(g, Shot("settings"), shot));
    const double paper = shot.Share(0.25f, 0.35f, 0.75f, 0.45f, 252, 237, 204);
    EXPECT_GT(paper, 0.3);
    EXPECT_LT(paperBefore, 0.05);
    // The two switches are on: their green sits on the card's right half.
    EXPECT_GT(shot.Share(0.5f, 0.3f, 0.85f, 0.5f, 92, 184, 84), 0.05);
    engine::Screen::Reset();
}

}  // namespace
#endif  // BURL_HAVE_GL
