#ifdef BURL_HAVE_GL
#include "app/WindowRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "support/RenderWindow.h"

using burltest::WindowAvailable;

namespace {

// Asks the engine to quit on its third frame, as closing the window would.
class QuitOnThirdFrame : public engine::Component {
public:
    void Update() override {
        if (++frames == 3) engine::Engine::Current()->RequestQuit();
    }
    int frames = 0;
};

TEST(WindowRunnerRenderTest, RunsFramesUntilToldAndWritesTheLastOne) {
    const bool available = WindowAvailable();
    engine::Engine e;
    auto* cameraObject = e.scene().CreateObject("Camera");
    cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color(1, 0, 0));
    const auto path =
        std::filesystem::temp_directory_path() / ("burl_window_" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);

    auto log = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(log);
    int result = burl::RunWindowed(e, [] { return engine::Time::frameCount() >= 5; }, path.string());
    if (available && result == burl::kWindowUnavailable) {
        // A display busy with other test programs has been seen to refuse one window
        // right after the probe's; a second refusal is a real failure.
        for (const auto& line : log->Lines()) std::fprintf(stderr, "first try: %s\n", line.text.c_str());
        result = burl::RunWindowed(e, [] { return engine::Time::frameCount() >= 5; }, path.string());
    }
    engine::Log::RemoveSink(log);
    if (!available) {
        EXPECT_EQ(result, burl::kWindowUnavailable);
        EXPECT_EQ(engine::Time::frameCount(), 0) << "nothing runs without a window";
        EXPECT_FALSE(std::filesystem::exists(path));
        return;
    }
    EXPECT_EQ(result, burl::kWindowRunDone);
    EXPECT_EQ(engine::Time::frameCount(), 5);
    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, engine::Screen::width());
    EXPECT_EQ(h, engine::Screen::height());
    EXPECT_EQ(png[0], 255);
    EXPECT_EQ(png[1], 0);
    stbi_image_free(png);
    std::filesystem::remove(path);

    // Without a stop condition the run ends when the engine is asked to quit.
    auto* quitter = e.scene().CreateObject("Quitter")->AddComponent<QuitOnThirdFrame>();
    EXPECT_EQ(burl::RunWindowed(e, {}), burl::kWindowRunDone);
    EXPECT_EQ(quitter->frames, 3);
    engine::Screen::Reset();
}

}  // namespace
#endif  // BURL_HAVE_GL
