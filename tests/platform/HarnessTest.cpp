// The test harness itself: fixed frames, waits, taps and presses as a scenario sees them.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/Harness.h"

namespace {

// A full-screen canvas with one button over the bottom half.
void BuildMenu(engine::Scene& s, int* clicks) {
    auto* canvasObject = s.CreateObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    s.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    auto* rt = engine::RectTransform::CreateObject(s, "Start", canvasObject->GetComponent<engine::RectTransform>());
    // Anchors from 0 to 1 across and 0 to 0.5 upwards, with no extra size, fill the lower half at
    // any canvas size. A tap at height 0.25 therefore hits the button and one at 0.75 misses.
    rt->SetAnchors({0, 0}, {1, 0.5f});
    rt->SetSizeDelta({0, 0});
    rt->gameObject()->AddComponent<engine::Image>();
    rt->gameObject()->AddComponent<engine::Button>()->onClick.Subscribe([clicks] { ++*clicks; });
}

}  // namespace

TEST(HarnessTest, StepsWholeFramesAndTimesOut) {
    burltest::Harness h;
    h.StepSeconds(1.0);
    EXPECT_EQ(engine::Time::frameCount(), 60);
    EXPECT_NEAR(engine::Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble(), 1.0, 1e-9) << "the manual clock moves with the frames";
    // Frames last 1/60 second, so a condition that never holds uses up 30 frames and takes the
    // count from 60 to 90. The next call stops at frame 100, as soon as its condition holds, long
    // before its five seconds are up.
    EXPECT_FALSE(h.RunUntil([] { return false; }, 0.5));
    EXPECT_EQ(engine::Time::frameCount(), 90);
    EXPECT_TRUE(h.RunUntil([] { return engine::Time::frameCount() >= 100; }, 5));
    EXPECT_EQ(engine::Time::frameCount(), 100);
}

TEST(HarnessTest, TapAndPressReachTheButtonOnlyWhereATapWould) {
    int clicks = 0;
    // The button keeps a pointer to clicks, so clicks is declared before the harness and outlives
    // it.
    burltest::Harness h({.build = [&](engine::Scene& s) { BuildMenu(s, &clicks); }});
    h.StepFrame();
    h.Tap({0.5f, 0.25f});
    EXPECT_EQ(clicks, 1);
    h.Tap({0.5f, 0.75f});
    EXPECT_EQ(clicks, 1) << "the top half has no button";
    EXPECT_TRUE(h.Press("Canvas/Start"));
    EXPECT_EQ(clicks, 2);
    // The group sits on the parent canvas, so Press must respect ancestors as well as the button
    // itself.
    h.Find("Canvas")->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(h.Press("Canvas/Start"));
    EXPECT_EQ(clicks, 2);
}

TEST(HarnessTest, EachRunStartsWithEmptyMemoryPreferences) {
    {
        // The inner block ends the first run before the second harness is built.
        burltest::Harness h;
        engine::Prefs::SetInt("Level_Count", 4);
        EXPECT_EQ(h.prefs().Entries().size(), 1u);
    }
    burltest::Harness h;
    EXPECT_FALSE(engine::Prefs::HasKey("Level_Count"));
}
