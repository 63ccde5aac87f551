#ifdef BURL_HAVE_GL
#include "app/WindowRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "support/RenderWindow.h"

namespace {

// An engine with a camera at the screen's start-up size, and its log captured,
// for one window run; the screen goes back to its start-up size afterwards.
struct OneRun {
    OneRun() {
        engine::Screen::Reset();
        game.scene().CreateObject("Camera")->AddComponent<engine::Camera>();
        engine::Log::AddSink(log);
    }
    ~OneRun() {
        engine::Log::RemoveSink(log);
        engine::Screen::Reset();
    }
    engine::Engine game;
    std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
};

// The window opens on its own thread while the game loads: the game's Screen
// stays as it was until the run takes the window over; the loading side gets
// its turn first; the first frame and the first menu frame are logged once each.
TEST(WindowOpeningRenderTest, OpensBesideTheLoadingAndLogsTheFirstFrames) {
    const bool available = burltest::WindowAvailable();
    OneRun one;
    const int loadingWidth = engine::Screen::width(), loadingHeight = engine::Screen::height();
    burl::WindowRun run;
    run.opening = burl::StartOpeningWindow();
    ASSERT_NE(run.opening, nullptr);
    // Long enough for the window to be open on most machines; the game's Screen must not move.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(engine::Screen::width(), loadingWidth);
    EXPECT_EQ(engine::Screen::height(), loadingHeight);
    int whileOpeningCalls = 0;
    run.whileOpening = [&](const std::function<bool()>& windowReady) {
        ++whileOpeningCalls;
        EXPECT_EQ(engine::Time::frameCount(), 0) << "before the first frame";
        ASSERT_TRUE(static_cast<bool>(windowReady));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!windowReady() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(windowReady());
    };
    run.showsMenu = [] { return engine::Time::frameCount() >= 3; };
    run.shouldStop = [] { return engine::Time::frameCount() >= 5; };
    const int result = burl::RunInWindow(one.game, run);
    run.opening.reset();

    EXPECT_EQ(whileOpeningCalls, 1);
    if (!available) {
        EXPECT_EQ(result, burl::kWindowUnavailable);
        EXPECT_EQ(engine::Time::frameCount(), 0) << "nothing runs without a window";
        return;
    }
    std::string said;
    for (const auto& line : one.log->Lines()) said += line.text + "\n";
    ASSERT_EQ(result, burl::kWindowRunDone) << said;
    EXPECT_EQ(engine::Time::frameCount(), 5);
    EXPECT_EQ(engine::Screen::width(), 540) << "the window's drawable size, once taken over";
    EXPECT_EQ(engine::Screen::height(), 960);
    const std::regex firstFrame(R"(First frame presented \d+ ms after launch)");
    const std::regex menu(R"(Menu shown \d+ ms after launch)");
    int firstAt = -1, menuAt = -1, firsts = 0, menus = 0, index = 0;
    for (const auto& line : one.log->Lines()) {
        if (std::regex_match(line.text, firstFrame)) {
            ++firsts;
            firstAt = index;
        }
        if (std::regex_match(line.text, menu)) {
            ++menus;
            menuAt = index;
        }
        ++index;
    }
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(menus, 1);
    EXPECT_LT(firstAt, menuAt);
}

// Once SDL's video is up, the game's first frames run while the window's
// context and renderer are still on their way: paced like frames on screen,
// each followed by its turn for pictures, and the window then carries on from
// there; what waits for the first screens runs once, after the menu frame.
TEST(WindowOpeningRenderTest, FirstFramesRunAheadOfTheWindowPacedLikeShownOnes) {
    if (!burltest::WindowAvailable()) GTEST_SKIP() << "no window";
    OneRun one;
    std::vector<float> aheadDt;
    std::vector<int> aheadFrames;
    int firstShownFrame = -1, afterFirstCalls = 0;
    burl::WindowRun run;
    run.opening = burl::StartOpeningWindow();
    ASSERT_NE(run.opening, nullptr);
    run.betweenFramesAhead = [&](const std::function<bool()>& stop) {
        aheadDt.push_back(engine::Time::unscaledDeltaTime());
        aheadFrames.push_back(engine::Time::frameCount());
        ASSERT_TRUE(static_cast<bool>(stop));
    };
    run.onceStarted = [&] {
        ++afterFirstCalls;
        firstShownFrame = engine::Time::frameCount();
    };
    run.showsMenu = [] { return true; };  // the first frame shown is the menu
    run.shouldStop = [&] { return firstShownFrame > 0 && engine::Time::frameCount() >= firstShownFrame + 2; };
    ASSERT_EQ(burl::RunInWindow(one.game, run), burl::kWindowRunDone);
    run.opening.reset();
    EXPECT_EQ(afterFirstCalls, 1);
    if (aheadFrames.empty()) GTEST_SKIP() << "the window was ready before a frame could run ahead of it";
    for (std::size_t i = 0; i < aheadFrames.size(); ++i) EXPECT_EQ(aheadFrames[i], static_cast<int>(i) + 1);
    EXPECT_EQ(firstShownFrame, static_cast<int>(aheadFrames.size()) + 1) << "the window goes on from the frames ahead";
    // Each frame ahead begins a frame's time after the one before it and is stepped by the time it took.
    for (std::size_t i = 0; i < aheadDt.size(); ++i) EXPECT_GE(aheadDt[i], 1.0f / 60.0f - 1e-4f) << "frame " << i + 1;
}

// A run whose end comes among the frames run ahead shows that last frame as it
// is: one frame asked for is one frame run, and it is presented.
TEST(WindowOpeningRenderTest, ARunThatEndsAheadOfTheWindowShowsItsLastFrame) {
    if (!burltest::WindowAvailable()) GTEST_SKIP() << "no window";
    OneRun one;
    burl::WindowRun run;
    run.opening = burl::StartOpeningWindow();
    int ahead = 0;
    run.betweenFramesAhead = [&](const std::function<bool()>&) { ++ahead; };
    run.shouldStop = [] { return engine::Time::frameCount() >= 1; };
    ASSERT_EQ(burl::RunInWindow(one.game, run), burl::kWindowRunDone);
    run.opening.reset();
    EXPECT_EQ(engine::Time::frameCount(), 1);
    EXPECT_EQ(ahead, 0) << "the last frame ahead has no pictures' turn after it";
    int presented = 0;
    for (const auto& line : one.log->Lines())
        if (line.text.rfind("First frame presented ", 0) == 0) ++presented;
    EXPECT_EQ(presented, 1);
}

}  // namespace
#endif  // BURL_HAVE_GL
