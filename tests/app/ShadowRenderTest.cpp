// The piece's shadow on the table, drawn in a window: there on a device judged
// fast, gone once a slow device's verdict switches shadows off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/math/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/services/RemoteConfigService.h"
#include "support/GameHarness.h"
#include "support/RenderWindow.h"
#include "support/StageDriver.h"

namespace {

using engine::Vec3;

class ShadowRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { burltest::OpenGameRenderWindow("Burl shadow test", window_, renderer_, skip_); }
    static void TearDownTestSuite() { burltest::CloseRenderWindow(window_, renderer_); }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no window: " << skip_;
    }

    // Loads the game on a device that runs at fps through a two-second remote
    // step (so the meter judges it), and starts the first level: the blank on
    // the board, drawn without the screens' words.
    std::unique_ptr<burltest::GameHarness> LoadAt(int fps) {
        burltest::GameHarnessOptions o = burltest::ConsentedLaunch();
        o.fixedDt = 1.0 / fps;
        o.remoteValues.reset();
        auto g = std::make_unique<burltest::GameHarness>(o);
        window_->UpdateScreenSize();
        g->StepSeconds(2.0);
        g->remote().Answer(engine::RemoteConfigFetchResult::Success({}));
        EXPECT_TRUE(g->RunUntilMenu(2.0));
        g->game()->StartGameplay();
        g->StepSeconds(1.0);
        g->h().Find("Canvas")->SetActive(false);
        return g;
    }

    void Draw(burltest::GameHarness& g) {
        const int w = window_->drawableWidth(), h = window_->drawableHeight();
        g.h().engine().SetRenderHook([w, h](engine::Scene& s) { renderer_->Render(s, w, h); });
        g.h().StepFrames(2);
        g.h().engine().SetRenderHook({});
    }

    // Mean brightness of a small square round the screen point of a world point on the table.
    static double BrightnessAt(const Vec3& world) {
        const Vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
        const auto block = burltest::ReadScreenBlock(static_cast<int>(p.x) - 4, static_cast<int>(p.y) - 4, 9, 9,
                                                     engine::Screen::width(), engine::Screen::height());
        double sum = 0;
        for (std::size_t i = 0; i + 3 < block.rgba.size(); i += 4) sum += block.rgba[i] + block.rgba[i + 1] + block.rgba[i + 2];
        return sum / (3.0 * static_cast<double>(block.rgba.size() / 4));
    }

    static std::unique_ptr<engine::GlWindow> window_;
    static std::unique_ptr<engine::GlRenderer> renderer_;
    static std::string skip_;
};

std::unique_ptr<engine::GlWindow> ShadowRender::window_;
std::unique_ptr<engine::GlRenderer> ShadowRender::renderer_;
std::string ShadowRender::skip_;

TEST_F(ShadowRender, ASlowVerdictTakesThePiecesShadowAway) {
    // On the table just in front of the blank's near edge (the blank is 1 x 1, 0.2 thick,
    // its bottom on the table at -0.1), where its shadow falls; and further out, where none does.
    const Vec3 inShadow{0.0f, -0.1f, -0.54f}, outside{0.0f, -0.1f, -0.95f};
    double shaded[2] = {0, 0}, open[2] = {0, 0};
    int drawn[2] = {0, 0};
    const int fps[2] = {60, 20};  // judged fast, judged slow (the threshold is 40)
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(std::to_string(fps[run]) + " frames a second");
        auto g = LoadAt(fps[run]);
        EXPECT_EQ(engine::Engine::Current()->ShadowsEnabled(), run == 0);
        Draw(*g);
        drawn[run] = renderer_->shadowsDrawn();
        shaded[run] = BrightnessAt(inShadow);
        open[run] = BrightnessAt(outside);
        burltest::KeepRenderTestShot(window_->drawableWidth(), window_->drawableHeight());
    }
    EXPECT_GT(drawn[0], 0);
    EXPECT_EQ(drawn[1], 0);
    // The table in front of the piece is darker on the fast device than on the slow one;
    // the open table looks the same on both.
    EXPECT_LT(shaded[0], shaded[1] - 10.0) << shaded[0] << " against " << shaded[1];
    EXPECT_NEAR(open[0], open[1], 2.0);
}

}  // namespace
