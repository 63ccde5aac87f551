/*
 * Gives tests a real GL window and judges the pixels drawn there, along two paths. Shoot runs the
 * game through the window runner and loads the resulting PNG into a Picture, which measures shares
 * of a colour. GameOnScreenTest instead keeps one window and renderer for its whole suite and
 * draws through the engine's render hook; ReadScreenBlock and ExpectLikeReference can then compare
 * part of the frame with a stored picture.
 */
#ifdef BURL_HAVE_GL
#include "support/RenderWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/WindowRunner.h"
#include "game/GameSprites.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/gl/Screenshot.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace burltest {

bool WindowAvailable() {
    engine::GlWindow probe;
    engine::GlWindowOptions options;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A substring match, so a list of drivers that includes offscreen counts too. The null check
    // comes first because a string_view cannot be built from null.
    options.allowOffscreen = driver && std::string_view(driver).find("offscreen") != std::string_view::npos;
    return probe.Open(options);
}

void OpenRenderWindow(const std::string& title, std::unique_ptr<engine::GlWindow>& window,
                      std::unique_ptr<engine::GlRenderer>& renderer, std::string& why) {
    window = std::make_unique<engine::GlWindow>();
    engine::GlWindowOptions options;
    options.title = title;
    options.resizable = false;
    options.vsync = false;
    if (!window->Open(options)) {
        // The message is copied out before the window that holds it is destroyed.
        why = window->error();
        window.reset();
        return;
    }
    renderer = std::make_unique<engine::GlRenderer>();
    if (!renderer->Initialize()) {
        why = "renderer: " + renderer->error();
        renderer.reset();
    }
}

void OpenGameRenderWindow(const std::string& title, std::unique_ptr<engine::GlWindow>& window,
                          std::unique_ptr<engine::GlRenderer>& renderer, std::string& why) {
    OpenRenderWindow(title, window, renderer, why);
    // Either failure leaves the renderer empty, so this one test covers both, and SetUp needs to
    // look only at the window to decide on skipping.
    if (!renderer) {
        window.reset();
        return;
    }
    renderer->SetSpriteLookup([](const std::string& n) -> const engine::Texture* { return GameSprites::FindTexture(n); });
}

void CloseRenderWindow(std::unique_ptr<engine::GlWindow>& window, std::unique_ptr<engine::GlRenderer>& renderer) {
    // The renderer's GL objects need the window's context to exist while they are freed.
    renderer.reset();
    window.reset();
    engine::Screen::Reset();
}

void KeepRenderTestShot(int w, int h) {
    const char* dir = std::getenv("BURL_RENDER_TEST_SHOTS");
    if (!dir) return;
    // Must be called while a test runs, since googletest has no current test info outside one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    engine::Screenshot::WritePng(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + ".png", w, h);
}

Picture::~Picture() { stbi_image_free(rgba); }

// Box edges are cut down to whole pixels, the far ones excluded: in a picture 200 wide, 0.25 to
// 0.5 covers columns 50 to 99. Fractions must stay within 0..1, as the index is not clamped. Alpha
// is ignored, and an empty box gives 0.
double Picture::Share(float x0, float y0, float x1, float y1, int r, int g, int b, int tolerance) const {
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

double Picture::Other(float x0, float y0, float x1, float y1, int r, int g, int b) const {
    // The tolerance is wider than Share's default of 24, so a channel 30 off still counts as the
    // colour. An empty box gives 1.
    return 1.0 - Share(x0, y0, x1, y1, r, g, b, 40);
}

bool Shoot(GameHarness& g, const std::filesystem::path& path, Picture& picture) {
    // Counted from the current frame, since the engine may have run already: starting at frame
    // 100, the run stops once the count reaches 104.
    const long long until = engine::Time::frameCount() + 4;
    int rc = burl::RunWindowed(g.h().engine(), [until] { return engine::Time::frameCount() >= until; }, path.string());
    if (rc == burl::kWindowUnavailable)  // a busy display has been seen to refuse one window
        rc = burl::RunWindowed(g.h().engine(), [until] { return engine::Time::frameCount() >= until + 4; }, path.string());
    if (rc != burl::kWindowRunDone) return false;
    int channels = 0;
    // Asking for 4 channels makes the data RGBA whatever the file holds, which the stride in Share
    // relies on.
    picture.rgba = stbi_load(path.string().c_str(), &picture.w, &picture.h, &channels, 4);
    if (!std::getenv("BURL_KEEP_SHOTS")) std::filesystem::remove(path);  // kept to look at when asked for
    return picture.rgba != nullptr;
}

ScreenBlock ReadScreenBlock(int x, int y, int w, int h, int frameWidth, int frameHeight) {
    const int x0 = std::clamp(x, 0, frameWidth), y0 = std::clamp(y, 0, frameHeight);
    ScreenBlock b;
    // The far edge is clamped to no less than the near one, so a size is never negative. In a
    // frame 100 wide, x = -10 with w = 50 gives 40 columns from 0, and x = 120 gives none.
    b.w = std::clamp(x + w, x0, frameWidth) - x0;
    b.h = std::clamp(y + h, y0, frameHeight) - y0;
    b.rgba = engine::Screenshot::ReadPixels(x0, y0, b.w, b.h);
    return b;
}

bool UpdatingReferences() {
    const char* v = std::getenv("BURL_UPDATE_REFERENCES");
    // Unset, empty and exactly "0" all mean no; any other value means yes.
    return v && *v && std::string_view(v) != "0";
}

// A failed ASSERT leaves only this function, so the calling test runs on. In update mode the block
// is written and nothing is compared.
void ExpectLikeReference(const ScreenBlock& shown, const std::string& name, ReferenceTolerance tolerance) {
    const auto path = std::filesystem::path(BURL_SOURCE_DIR) / "tests" / "app" / "reference" / (name + ".png");
    if (UpdatingReferences()) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::Screenshot::WritePng(path.string(), shown.rgba, shown.w, shown.h)) << path;
        return;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* ref = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(ref, nullptr) << "no reference picture " << path << " (BURL_UPDATE_REFERENCES=1 writes it)";
    // Owns the pixels from here on, because the size checks below can return early.
    std::unique_ptr<unsigned char, void (*)(void*)> keep(ref, stbi_image_free);
    ASSERT_EQ(w, shown.w) << name;
    ASSERT_EQ(h, shown.h) << name;
    double sum = 0;
    int far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* a = shown.At(x, y);
            const unsigned char* b = ref + (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;  // the file runs top down
            int worst = 0;
            // Colour only, alpha is left out. Differences of 10, 50 and 0 add 60 to the sum, and
            // the worst, 50, makes the pixel a far one at the default limit of 48.
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(a[c]) - int(b[c]));
                sum += d;
                worst = std::max(worst, d);
            }
            far += worst > tolerance.far;
        }
    // At least 1, so an empty block does not divide by zero. Both limits below are strict: 20 far
    // pixels in 1000 already fail a share of 0.02.
    const double pixels = std::max(1.0, static_cast<double>(w) * h);
    EXPECT_LT(sum / (pixels * 3), tolerance.meanDifference) << name << " looks different from its reference";
    EXPECT_LT(far / pixels, tolerance.farShare) << name << " has pixels far from its reference";
}

// Static, so the window outlives the single tests; skip_ carries the reason from the suite's setup
// to each test's skip message.
std::unique_ptr<engine::GlWindow> GameOnScreenTest::window_;
std::unique_ptr<engine::GlRenderer> GameOnScreenTest::renderer_;
std::string GameOnScreenTest::skip_;

void GameOnScreenTest::SetUpTestSuite() {
    const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    OpenGameRenderWindow(std::string("Burl ") + (suite ? suite->name() : "render test"), window_, renderer_, skip_);
}

void GameOnScreenTest::TearDownTestSuite() { CloseRenderWindow(window_, renderer_); }

void GameOnScreenTest::SetUp() {
    if (!window_) GTEST_SKIP() << "no window: " << skip_;
    g_ = std::make_unique<GameHarness>(ConsentedLaunch());
    // A Harness sets engine::Screen from its options when built, so the window's own size has to
    // be applied afterwards.
    window_->UpdateScreenSize();
    ASSERT_TRUE(g_->RunUntilMenu());
    g_->StepSeconds(0.5);
}

void GameOnScreenTest::TearDown() {
    // A skipped test never made a game, hence the check.
    if (g_) g_->h().engine().SetRenderHook({});
    g_.reset();
}

void GameOnScreenTest::DrawFrames(int frames) {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    // The hook stays only for these frames, so later stepping does not draw. The size is read once
    // per call and captured by value.
    g_->h().engine().SetRenderHook([w, h](engine::Scene& s) { renderer_->Render(s, w, h); });
    g_->h().StepFrames(frames);
    g_->h().engine().SetRenderHook({});
}

}  // namespace burltest
#endif  // BURL_HAVE_GL
