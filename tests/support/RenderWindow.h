#pragma once
// What the tests that draw into a real window share: whether a window can be
// had at all, opening one with its renderer for a suite, keeping the last
// frame of a test to look at, and showing the whole game in a window for a
// few frames to read the picture back.
#ifdef BURL_HAVE_GL
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"

namespace burltest {

class GameHarness;

// Whether a window opens, by the rule the window runner follows: the offscreen
// driver only when SDL_VIDEODRIVER asks for it by name.
bool WindowAvailable();

// Opens a fixed-size window without vsync and a renderer in it. When the window
// does not open both stay empty; when the renderer fails it stays empty and the
// window stays open. `why` says what failed.
void OpenRenderWindow(const std::string& title, std::unique_ptr<engine::GlWindow>& window,
                      std::unique_ptr<engine::GlRenderer>& renderer, std::string& why);

// The same, with the renderer finding the game's pictures by name; with no
// renderer the window is closed too, so a suite that has neither skips.
void OpenGameRenderWindow(const std::string& title, std::unique_ptr<engine::GlWindow>& window,
                          std::unique_ptr<engine::GlRenderer>& renderer, std::string& why);

// The renderer before its window, then the screen back to its default size.
void CloseRenderWindow(std::unique_ptr<engine::GlWindow>& window, std::unique_ptr<engine::GlRenderer>& renderer);

// A suite that draws the whole game in one window it opens for all its tests:
// each test starts a consented game on the menu, half a second in; DrawFrames
// shows it on the window for a few frames. Skips when no window opens.
class GameOnScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    void DrawFrames(int frames = 2);

    static std::unique_ptr<engine::GlWindow> window_;
    static std::unique_ptr<engine::GlRenderer> renderer_;
    static std::string skip_;
    std::unique_ptr<GameHarness> g_;
};

// BURL_RENDER_TEST_SHOTS=<folder> keeps the last frame of the running test
// (w x h pixels of the back buffer) as <folder>/<suite>.<test>.png.
void KeepRenderTestShot(int w, int h);

// A picture read back from a PNG, RGBA from the top left.
struct Picture {
    int w = 0, h = 0;
    unsigned char* rgba = nullptr;

    Picture() = default;
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Share of the pixels in the box (fractions of the picture, from the top left)
    // within `tolerance` of the colour on every channel.
    double Share(float x0, float y0, float x1, float y1, int r, int g, int b, int tolerance = 24) const;
    // Share of the box that is neither the colour nor close to it: ink, edges, words.
    double Other(float x0, float y0, float x1, float y1, int r, int g, int b) const;
};

// Shows the game scene in a window for a few frames and reads the last one back
// from `path` (removed afterwards unless BURL_KEEP_SHOTS is set).
bool Shoot(GameHarness& g, const std::filesystem::path& path, Picture& picture);

// A block of the window's last frame, RGBA with its rows from the bottom.
struct ScreenBlock {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// The pixels of the frame's box (x, y from the bottom left), cut to the frame.
ScreenBlock ReadScreenBlock(int x, int y, int w, int h, int frameWidth, int frameHeight);

// How close a block must stay to its reference: the mean difference per colour
// channel, and the share of pixels where some channel is more than `far` off
// (edges may move by a level).
struct ReferenceTolerance {
    double meanDifference = 3.0;
    double farShare = 0.02;
    int far = 48;
};

// Whether BURL_UPDATE_REFERENCES asks for the references to be drawn again.
bool UpdatingReferences();

// Holds the block against tests/app/reference/<name>.png, or writes that file
// when the references are being drawn again (look at them before committing).
void ExpectLikeReference(const ScreenBlock& shown, const std::string& name, ReferenceTolerance tolerance = {});

}  // namespace burltest
#endif  // BURL_HAVE_GL
