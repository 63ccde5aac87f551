/*
 * Feeds touches, mouse moves and keys into the static input queue and checks what each frame then
 * reads. Queued events stay invisible until a frame begins, which turns them into a phase for each
 * finger and into down, held and up states for keys and the mouse button. At most one press or
 * release of the same finger or key lands per frame, so a fast tap is spread over several frames
 * and not lost. Most tests begin frames directly through the fixture; one does it through an
 * engine to check the order within a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameSystems.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Input state is static, so it is cleared on both sides of each test; otherwise a finger left down
// would show up in the next one.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { engine::frame::ResetInput(); }
    void TearDown() override { engine::frame::ResetInput(); }
    // Begins an input frame without an engine: queued events are promoted and the one-frame states
    // of the previous frame expire.
    static void Frame() { engine::frame::BeginInput(); }
};

TEST_F(InputTest, TapQueuedInOneFrameShowsBeganThenEndedThenNothing) {
    Input::QueuePress({100, 200});
    Input::QueueRelease({100, 200});

    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // Nothing new was queued; the release has waited for this frame because the press took the
    // previous one.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The touch is still listed as Ended in this frame, but the button already reads as not held.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, HeldFingerReadsStationaryOrMovedWithDelta) {
    Input::QueuePress({10, 10}, 3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves before one frame fold into one Moved frame with the whole delta.
    Input::QueueMove({15, 10}, 3);
    Input::QueueMove({20, 30}, 3);
    Frame();
    auto t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(20, 30));
    // The delta is measured from the position of the last frame, not from the last move: (20, 30)
    // - (10, 10) = (10, 20).
    EXPECT_EQ(t.deltaPosition, Vec2(10, 20));
    EXPECT_EQ(t.fingerId, 3);

    // A "move" to the same spot is no movement.
    Input::QueueMove({20, 30}, 3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::QueueRelease({25, 30}, 3);
    Frame();
    // A release at a new spot reads Ended and not Moved, yet still carries the last movement: 25 -
    // 20 = 5 in x.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(25, 30));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 0));
}

// Both presses use the default finger, so the second must wait until the first touch has ended and
// left the list. The three queued events therefore take three frames.
TEST_F(InputTest, PressReleasePressInOneFrameGivesTwoTouchesInTurn) {
    Input::QueuePress({1, 1});
    Input::QueueRelease({1, 1});
    Input::QueuePress({50, 50});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(1, 1));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 50));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, TwoFingersListOldestFirstAndMouseFollowsTheWholeHand) {
    // Finger 1 goes down before finger 0, so that order by age and order by id give different
    // lists.
    Input::QueuePress({10, 10}, 1);
    Frame();
    Input::QueuePress({90, 90}, 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // the button was already down
    // The pointer stays with the oldest finger; the second press does not pull it away.
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));
    // FindTouch looks up by finger id and not by list index: finger 0 sits at index 1 here. An id
    // that is not down gives null.
    ASSERT_NE(Input::FindTouch(0), nullptr);
    EXPECT_EQ(Input::FindTouch(0)->position, Vec2(90, 90));
    EXPECT_EQ(Input::FindTouch(7), nullptr);

    Input::QueueRelease({10, 10}, 1);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));  // finger 0 still holds
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Finger 1 was still listed as Ended in the last frame. Once it drops out, finger 0 is the
    // oldest and the pointer jumps to it.
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition(), Vec2(90, 90));
    Input::QueueRelease({90, 90}, 0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, CancelGivesCanceledOnceAndDropsQueuedEvents) {
    Input::QueuePress({5, 5}, 0);
    Input::QueuePress({6, 6}, 1);
    Frame();
    // This move is dropped as well, which is why the canceled touch below still reads (5, 5) and
    // not (7, 7).
    Input::QueueMove({7, 7}, 0);
    Input::QueuePress({8, 8}, 2);  // never lands: dropped by the cancel
    Input::CancelAllTouches();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(5, 5));
    // A cancel counts as the button going up, so code that waits for the release is not left
    // hanging.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // A stale release after the cancel has nothing to end.
    Input::QueueRelease({5, 5}, 0);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, OutOfRangeTouchAndOtherMouseButtonsAreHarmless) {
    // With no touches even index 0 is out of range. The result is a placeholder with finger id -1
    // and phase Canceled, so callers may read it without checking the count.
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Canceled);
    Input::QueuePress({1, 1});
    Frame();
    // Touches stand in for button 0 only; the other buttons stay up while a finger is down.
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(2));
}

TEST_F(InputTest, HoverMoveOfTheMouseMovesThePointerOnly) {
    // No finger is down, so the move has no touch to change and only the pointer position takes
    // it.
    Input::QueueMove({300, 400});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vec2(300, 400));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeyTappedBetweenFramesReadsDownThenUp) {
    Input::QueueKeyDown(KeyCode::Space);
    Input::QueueKeyUp(KeyCode::Space);
    // Only the second event of a key waits. This press comes after both Space events in the queue,
    // yet it lands in the first frame.
    Input::QueueKeyDown(KeyCode::A);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    // Key repeat of a held key is not a second press.
    Input::QueueKeyDown(KeyCode::A);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // None and Count read as not held, even while A is down.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

TEST_F(InputTest, EngineFramesPromoteInputAndANewEngineStartsClean) {
    // Samples the input from inside Update. The starting values, -1 and Canceled, cannot be
    // mistaken for the expected results if Update does not run.
    struct Reader : engine::Component {
        TouchPhase seen = TouchPhase::Canceled;
        int count = -1;
        void Update() override {
            count = Input::touchCount();
            if (count > 0) seen = Input::GetTouch(0).phase;
        }
    };
    {
        engine::Engine e;
        auto* r = e.scene().CreateObject("R")->AddComponent<Reader>();
        Input::QueuePress({1, 2});
        // The step must begin input before it updates components; otherwise the reader would see
        // no touch in this frame.
        e.Step(1.0 / 60);
        EXPECT_EQ(r->count, 1);
        EXPECT_EQ(r->seen, TouchPhase::Began);
    }
    // The finger was still down when the first engine went away. The count of 0 below shows that
    // the held touch does not leak into the next engine.
    engine::Engine e2;
    engine::frame::BeginInput();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(ScreenTest, SizeAndDensityRejectNonsense) {
    // Screen values are static too, so the test starts from the defaults and restores them at the
    // end.
    engine::Screen::Reset();
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
    // Sizes below one are raised to one, which keeps a division by width or height defined.
    engine::Screen::SetSize(0, -5);
    EXPECT_EQ(engine::Screen::width(), 1);
    EXPECT_EQ(engine::Screen::height(), 1);
    float dpi = engine::Screen::dpi();
    // Bad densities are ignored and not clamped: the earlier value stays after both the negative
    // number and the NaN.
    engine::Screen::SetDpi(-1);
    engine::Screen::SetDpi(std::nanf(""));
    EXPECT_EQ(engine::Screen::dpi(), dpi);
    engine::Screen::SetDpi(160);
    EXPECT_EQ(engine::Screen::dpi(), 160);
    engine::Screen::Reset();
}

}  // namespace
