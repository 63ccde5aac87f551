#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "support/StageDriver.h"

namespace {

engine::Rect ScreenRectOf(burltest::GameHarness& g, const std::string& path) {
    return g.h().Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
}

// On a phone with a notch and a home bar the menu's top and bottom rows and the
// coin counter keep clear of them, while its background still fills the screen;
// the rows follow when the insets change (a turn of the phone, a browser bar).
TEST(SafeAreaScenario, TheMenuKeepsItsRowsClearOfTheInsetsAndItsBackgroundFull) {
    burltest::GameHarnessOptions launch = burltest::ConsentedLaunch();
    launch.screenWidth = 540;
    launch.screenHeight = 1170;
    burltest::GameHarness g(launch);
    ASSERT_TRUE(g.RunUntilMenu());
    g.StepSeconds(0.5);
    const float h = 1170.0f;
    const char* const top[] = {"Canvas/MenuPanel/SettingsButton", "Canvas/MenuPanel/RestartButton", "Canvas/GoldPanel"};
    const char* const bottom[] = {"Canvas/MenuPanel/BrushBadge", "Canvas/MenuPanel/WoodBadge"};
    const float settingsTopBefore = ScreenRectOf(g, top[0]).yMax();

    for (float inset : {47.0f, 20.0f}) {
        engine::Screen::SetSafeAreaInsets({0.0f, inset, 0.0f, inset * 0.75f});
        g.StepFrames(2);
        for (const char* path : top) EXPECT_LE(ScreenRectOf(g, path).yMax(), h - inset + 0.5f) << path << " " << inset;
        for (const char* path : bottom)
            EXPECT_GE(ScreenRectOf(g, path).yMin(), inset * 0.75f - 0.5f) << path << " " << inset;
        const engine::Rect back = ScreenRectOf(g, "Canvas/MenuPanel/Background");
        EXPECT_NEAR(back.yMin(), 0.0f, 0.5f) << inset;
        EXPECT_NEAR(back.yMax(), h, 0.5f) << inset;
        EXPECT_NEAR(back.width, 540.0f, 0.5f) << inset;
    }
    // Without insets everything is where it was.
    engine::Screen::SetSafeAreaInsets({});
    g.StepFrames(2);
    EXPECT_NEAR(ScreenRectOf(g, top[0]).yMax(), settingsTopBefore, 0.01f);
}

}  // namespace
