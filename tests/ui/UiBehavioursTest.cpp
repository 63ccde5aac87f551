/*
 * Checks small UI behaviours by themselves, on a bare harness without the game. A test creates
 * objects and components by hand, sets their public fields, steps frames and reads the components
 * back; where timing matters it picks the frame length, so the expected values can be worked out.
 * The panel test logs hooks and events into one list to prove their order, and the animation tests
 * also look at how a stop or restart resets things.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"
#include "game/BaseUIPanel.h"
#include "ui/ButtonAnim.h"
#include "ui/ImageSequenceWidget.h"
#include "game/LittleStarTween.h"
#include "ui/TimedUpdateRunner.h"
#include "ui/UnlockImageScript.h"

namespace {
using burltest::Harness;
using burltest::HarnessOptions;

// A panel that writes down the order of its hooks and events.
class RecordingPanel : public BaseUIPanel {
public:
    std::vector<std::string>* out = nullptr;

protected:
    void OnShowPanel() override {
        BaseUIPanel::OnShowPanel();
        // The state at the time of the call goes into the text, so the log also proves that the
        // flag changes before the hook runs. out must be set before the first show or hide.
        out->push_back(IsShown() ? "show(shown)" : "show(hidden)");
    }
    void OnHidePanel() override {
        BaseUIPanel::OnHidePanel();
        out->push_back(IsShown() ? "hide(shown)" : "hide(hidden)");
    }
};

TEST(BaseUIPanel, ShowAndHideSetTheFlagRunTheHookThenRaiseTheEventAndKeepThePanelActive) {
    Harness h;
    auto* o = h.scene().CreateObject("Panel");
    auto* group = o->AddComponent<engine::CanvasGroup>();
    auto* panel = o->AddComponent<RecordingPanel>();
    std::vector<std::string> log;
    panel->out = &log;
    panel->canvasGroup = group;
    panel->OnPanelShown.Subscribe([&] { log.push_back("shown"); });
    panel->OnPanelHidden.Subscribe([&] { log.push_back("hidden"); });

    panel->HidePanel();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_TRUE(o->activeSelf());
    panel->ShowPanel();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_EQ(log, (std::vector<std::string>{"hide(hidden)", "hidden", "show(shown)", "shown"}));
}

class TimedUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        runner = h.scene().CreateObject("Runner")->AddComponent<TimedUpdateRunner>();
        h.StepFrame();
    }
    HarnessOptions Options() {
        HarnessOptions o;
        // A quarter second is exact in binary floating point, so the collected times can be
        // compared with == below. The function touches no member, as it runs while the fixture is
        // still being built.
        o.fixedDt = 0.25;
        return o;
    }
    Harness h{Options()};
    TimedUpdateRunner* runner = nullptr;
};

TEST_F(TimedUpdate, UpdatesFromTheNextFrameCappedAtTheDurationThenCompletesOnce) {
    ASSERT_EQ(TimedUpdateRunner::Instance(), runner);
    std::vector<float> ts;
    int completed = 0;
    // Frames of 0.25 s give 0.25, 0.5 and then 0.75, which is capped to 0.6; no update comes
    // inside the call itself. The five frames run past the end, so a second completion would be
    // counted.
    runner->UpdateForSeconds(0.6f, [&](float t) { ts.push_back(t); }, [&] { ++completed; });
    EXPECT_TRUE(ts.empty());
    h.StepFrames(2);
    EXPECT_EQ(completed, 0);
    h.StepFrames(3);
    EXPECT_EQ(ts, (std::vector<float>{0.25f, 0.5f, 0.6f}));
    EXPECT_EQ(completed, 1);
}

TEST_F(TimedUpdate, AStoppedUpdateNeitherUpdatesNorCompletes) {
    int updates = 0, completed = 0;
    auto handle = runner->UpdateForSeconds(1.0f, [&](float) { ++updates; }, [&] { ++completed; });
    h.StepFrame();
    runner->Stop(handle);
    // Six more frames make 1.5 s, well past the 1 s duration, so a stop that only delayed the end
    // would show.
    h.StepFrames(6);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(UnlockImageScript, DrawsUnlockedOverTotalAndTheShare) {
    Harness h;
    auto* o = h.scene().CreateObject("Badge");
    auto* badge = o->AddComponent<UnlockImageScript>();
    badge->unlockTxt = h.scene().CreateObject("Text")->AddComponent<engine::Text>();
    badge->unlockFillImage = h.scene().CreateObject("Fill")->AddComponent<engine::Image>();
    badge->SetTextAndFillAmount(12, 3);
    EXPECT_EQ(badge->unlockTxt->text(), "3/12");
    EXPECT_FLOAT_EQ(badge->unlockFillImage->fillAmount(), 0.25f);
    // A kind it does not know redraws what it holds.
    badge->type = 7;
    badge->totalNumber = 8;
    badge->unlockedNumber = 2;
    badge->SetNumbers();
    EXPECT_EQ(badge->unlockTxt->text(), "2/8");
    // A total of zero has to give an empty bar, not the result of dividing zero by zero.
    badge->SetTextAndFillAmount(0, 0);
    EXPECT_FLOAT_EQ(badge->unlockFillImage->fillAmount(), 0.0f);
}

TEST(ButtonAnim, PulsesBetweenItsScaleAndTheScaledOneAndRestartsWhenEnabledAgain) {
    HarnessOptions ho;
    ho.fixedDt = 0.05;
    Harness h(ho);
    auto* o = h.scene().CreateObject("Button");
    o->transform().SetLocalScale({2.0f, 2.0f, 3.0f});
    auto* anim = o->AddComponent<ButtonAnim>();
    anim->speed = 1.0f;
    anim->scaleFactor = 1.1f;  // set before it wakes
    h.StepFrame();
    // 2.0 times 1.1; z starts at 3.0 and has to stay there, as only x and y pulse.
    EXPECT_FLOAT_EQ(anim->endScale.x, 2.2f);
    float highest = 0.0f, lowest = 10.0f;
    bool fell = false;
    for (int i = 0; i < 40; ++i) {
        h.StepFrame();
        const engine::Vec3 s = o->transform().localScale();
        EXPECT_FLOAT_EQ(s.y, s.x);
        EXPECT_FLOAT_EQ(s.z, 3.0f);
        highest = std::max(highest, s.x);
        // The low point is looked for only after the scale has been near the peak and turned back;
        // otherwise the starting scale of 2.0 would pass as a completed pulse.
        if (highest > 2.19f && s.x < highest) fell = true;
        if (fell) lowest = std::min(lowest, s.x);
    }
    EXPECT_NEAR(highest, 2.2f, 0.06f);
    EXPECT_TRUE(fell);
    EXPECT_NEAR(lowest, 2.0f, 0.06f);
    o->SetActive(false);
    EXPECT_FALSE(anim->isActive);
    o->SetActive(true);
    EXPECT_TRUE(anim->isRising);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 2.0f);
}

TEST(ImageSequenceWidget, ShowsOnePicturePerFrameTimeAndLoops) {
    HarnessOptions ho;
    ho.fixedDt = 0.05;
    Harness h(ho);
    auto* o = h.scene().CreateObject("Seq");
    // Kept inactive while the fields are set, so that switching it on starts the sequence with the
    // pictures and the rate in place.
    o->SetActive(false);
    auto* image = o->AddComponent<engine::Image>();
    auto* seq = o->AddComponent<ImageSequenceWidget>();
    seq->spriteSet = {"a", "b", "c"};
    seq->framesPerSecond = 10.0f;  // 0.1 s a picture, 0.3 s a loop
    o->SetActive(true);
    EXPECT_TRUE(seq->IsPlaying());
    std::string shown;
    for (int i = 0; i < 12; ++i) {
        h.StepFrame();
        shown += image->sprite();
    }
    // At 0.05 s a frame each picture lasts two frames, and twelve frames make two loops.
    EXPECT_EQ(shown, "aabbccaabbcc");
    seq->Stop();
    h.StepFrames(3);
    EXPECT_EQ(image->sprite(), "c");
    seq->Play();
    // Index -1 stands before the first picture, so the next frame starts at "a" and not where Stop
    // left off.
    EXPECT_EQ(seq->currentSpriteIndex, -1);
    h.StepFrame();
    EXPECT_EQ(image->sprite(), "a");
}

TEST(LittleStarTween, TwinklesAndStopsBackAtItsStartingLook) {
    HarnessOptions ho;
    ho.fixedDt = 0.05;
    Harness h(ho);
    auto* o = h.scene().CreateObject("Star");
    o->SetActive(false);
    auto* image = o->AddComponent<engine::Image>();
    auto* star = o->AddComponent<LittleStarTween>();
    star->initialAlpha = 255.0f;
    star->endAlpha = 51.0f;
    star->fadeLoopDuration = 0.5f;
    star->initialScale = 1.0f;
    star->endScale = 2.0f;
    star->scaleDuration = 0.5f;
    star->rotate360 = true;
    star->rotation360Speed = 1.0f;
    o->SetActive(true);
    h.StepFrame();
    star->StartAnim();
    h.StepSeconds(0.25);
    // Alpha is given from 0 to 255: 255 is 1.0 and 51 is 0.2, so half of the 0.5 s way is 0.6. At
    // 0.75 s the star is half-way back and shows the same values.
    EXPECT_NEAR(image->alpha(), 0.6f, 0.06f);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 0.06f);
    h.StepSeconds(0.5);  // on the way back
    EXPECT_NEAR(image->alpha(), 0.6f, 0.06f);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 0.06f);
    EXPECT_GT(std::abs(o->transform().localEulerAngles().z), 1.0f);
    star->StopAnim();
    h.StepFrames(2);
    EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.0f);
    EXPECT_NEAR(o->transform().localEulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
