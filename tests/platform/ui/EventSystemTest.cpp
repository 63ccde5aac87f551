/*
 * Sends queued touches through a UI scene and counts clicks to find out which widget received
 * them. Every test begins with one button, and many add an overlay whose button covers the same
 * rectangle, so a tap at their shared centre shows by the counter that rises which of the two won.
 * Queued input takes effect when the engine steps. The counters are running totals within a test,
 * so an unchanged number means that the last tap did not reach that button.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRaycaster.h"

using engine::Button;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

namespace {

class EventSystemTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The rectangle spans 100 to 500 across and 100 to 300 up, so its centre is {300, 200},
        // the point most tests tap.
        below = MakeButton("Below", nullptr, {100, 100}, {400, 200}, &belowClicks);
    }
    // An overlay panel over the button, with its own button and a canvas group.
    void AddOverlay(bool withBackground = false) {
        // The panel fills the screen but has no graphic of its own unless a background is asked
        // for; without one, only its button can be hit.
        auto* panel = Box("Overlay", nullptr, {0, 0}, {1080, 1920});
        if (withBackground) panel->gameObject()->AddComponent<engine::Image>();
        group = panel->gameObject()->AddComponent<CanvasGroup>();
        overlayButton = MakeButton("OverlayButton", panel, {100, 100}, {400, 200}, &overlayClicks);
    }

    Button* below = nullptr;
    int belowClicks = 0;
    CanvasGroup* group = nullptr;
    Button* overlayButton = nullptr;
    int overlayClicks = 0;
};

TEST_F(EventSystemTest, TapClicksAndAMissDoesNot) {
    Tap({300, 200});
    EXPECT_EQ(belowClicks, 1);
    // x = 700 is beyond the button's edge at 500.
    Tap({700, 200});
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(EventSystemTest, TopmostWidgetTakesThePress) {
    AddOverlay();
    Tap({300, 200});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(belowClicks, 0);

    // Sibling order decides: move the lower button's object to the end and it is on top.
    below->transform().SetAsLastSibling();
    Tap({300, 200});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(overlayClicks, 1);

    // A second canvas with a higher sorting order beats anything in the first one.
    auto* popupObject = e.scene().CreateObject("Popup");
    auto* popup = popupObject->AddComponent<engine::Canvas>();
    int popupClicks = 0;
    MakeButton("PopupButton", popupObject->GetComponent<engine::RectTransform>(), {250, 150}, {100, 100},
               &popupClicks);
    popup->SetSortingOrder(5);
    // Both canvases get an order so that the comparison is explicit: 5 loses to 10, then 11 beats
    // it with nothing else changed.
    canvas->SetSortingOrder(10);
    Tap({300, 200});
    EXPECT_EQ(popupClicks, 0);
    popup->SetSortingOrder(11);
    Tap({300, 200});
    EXPECT_EQ(popupClicks, 1);
}

TEST_F(EventSystemTest, GroupNotBlockingLetsThePressThrough) {
    AddOverlay();
    group->SetBlocksRaycasts(false);
    // Alpha is not what opens the way: a group that is invisible but still blocks takes the
    // pointer.
    group->SetAlpha(0);
    Tap({300, 200});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(overlayClicks, 0);
}

TEST_F(EventSystemTest, NonInteractableGroupBlocksButDoesNotClick) {
    AddOverlay();
    // Blocking stays on, so the overlay button is still found first and uses up the press; it does
    // not fall through to the button below.
    group->SetInteractable(false);
    Tap({300, 200});
    EXPECT_EQ(overlayClicks, 0);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_FALSE(overlayButton->IsInteractable());
    EXPECT_TRUE(EventSystem::IsPointerOverUIElement({300, 200}));
}

TEST_F(EventSystemTest, InactiveDisabledAndTransparentWidgetsAreSkipped) {
    AddOverlay();
    auto* overlayImage = overlayButton->GetComponent<engine::Image>();

    // Each part switches off one thing, taps, and switches it back on, so the next part starts
    // from the same state and belowClicks shows its effect alone.
    overlayButton->gameObject()->SetActive(false);
    Tap({300, 200});
    EXPECT_EQ(belowClicks, 1);
    overlayButton->gameObject()->SetActive(true);

    overlayImage->SetEnabled(false);  // nothing left to hit on the overlay button
    Tap({300, 200});
    EXPECT_EQ(belowClicks, 2);
    overlayImage->SetEnabled(true);

    overlayImage->SetRaycastTarget(false);
    Tap({300, 200});
    EXPECT_EQ(belowClicks, 3);
    overlayImage->SetRaycastTarget(true);

    // A disabled button still has its image: it takes the press and nothing clicks.
    overlayButton->SetEnabled(false);
    Tap({300, 200});
    EXPECT_EQ(belowClicks, 3);
    EXPECT_EQ(overlayClicks, 0);
    overlayButton->SetEnabled(true);

    // The canvas holds both buttons, so with it off not even the lower one is found.
    canvas->SetEnabled(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUIElement({300, 200}));
    canvas->SetEnabled(true);
    // The overlay button clicks again, which shows that every switch above was really restored.
    Tap({300, 200});
    EXPECT_EQ(overlayClicks, 1);
}

TEST_F(EventSystemTest, LabelOnAButtonPassesThePressToTheButton) {
    // The label is as large as the button and lies in front of it, so the tapped point is inside
    // both.
    auto* label = Box("Label", below->GetComponent<engine::RectTransform>(), {0, 0}, {400, 200});
    label->gameObject()->AddComponent<engine::Text>()->SetText("Start");
    Tap({300, 200});
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameWidget) {
    int otherClicks = 0;
    MakeButton("Other", nullptr, {600, 100}, {300, 200}, &otherClicks);

    Input::QueuePress({300, 200});
    // The press is held across frames here, since IsPressed can be read only between steps.
    Step();
    EXPECT_TRUE(below->IsPressed());
    Input::QueueMove({700, 200});  // slid onto the other button (less than a drag, no scroll view)
    Step();
    EXPECT_FALSE(below->IsPressed());
    Input::QueueRelease({700, 200});
    Step();
    // The press began on one button and ended on the other, so neither may count it as a click.
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(otherClicks, 0);

    // Off and back on before lifting still clicks.
    Input::QueuePress({300, 200});
    Step();
    Input::QueueMove({900, 900});
    Step();
    // The finger returns to a different point of the button; what matters is the widget, not the
    // exact position.
    Input::QueueMove({310, 210});
    Step();
    EXPECT_TRUE(below->IsPressed());
    Input::QueueRelease({310, 210});
    Step();
    EXPECT_EQ(belowClicks, 1);
    EXPECT_FALSE(below->IsPressed());
}

TEST_F(EventSystemTest, SameFrameTapClicksOnceAndCanceledTouchDoesNot) {
    int downs = 0, ups = 0;
    below->onPointerDown.Subscribe([&] { ++downs; });
    below->onPointerUp.Subscribe([&] { ++ups; });
    Input::QueuePress({300, 200});
    Input::QueueRelease({300, 200});
    // Both events are queued for one frame but are handed out over two: the press now, the release
    // and the click on the next step.
    Step();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(belowClicks, 0);
    Step();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(belowClicks, 1);
    // Further frames with no input must not repeat the click.
    Step(3);
    EXPECT_EQ(belowClicks, 1);

    Input::QueuePress({300, 200});
    Step();
    Input::CancelAllTouches();
    Step(2);
    // The second pointer-up shows that a cancelled touch still lets go of the widget; just the
    // click is left out.
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(EventSystemTest, PausingTheAppLetsGoOfHeldWidgetsWithoutAClick) {
    Input::QueuePress({300, 200});
    Step();
    EXPECT_TRUE(below->IsPressed());
    e.SetPaused(true);
    // A step during the pause is what lets the widgets see the cancelled touch.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
    EXPECT_FALSE(below->IsPressed());
    e.SetPaused(false);
    // This release belongs to a touch that has already been cancelled, so it must not turn into a
    // click after resuming.
    Input::QueueRelease({300, 200});
    Step(2);
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(EventSystemTest, HeldButtonReadsPressedOnlyWhileInteractable) {
    Input::QueuePress({300, 200}, 4);
    Step();
    EXPECT_TRUE(below->IsPressed());
    below->SetInteractable(false);
    // Read without a step in between: the change shows at once, not on the next frame.
    EXPECT_FALSE(below->IsPressed());
    // The finger is still down when the button turns interactable (hold-to-cut).
    below->SetInteractable(true);
    Step();
    EXPECT_TRUE(below->IsPressed());
    Input::QueueRelease({300, 200}, 4);
    Step();
    EXPECT_FALSE(below->IsPressed());
}

TEST_F(EventSystemTest, PointerOverUiAnswersPerFinger) {
    AddOverlay(true);
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);  // a hidden panel
    Input::QueuePress({300, 200}, 0);
    // This point is outside the button but inside the overlay, so the answer for finger 1 depends
    // on the panel alone.
    Input::QueuePress({800, 1500}, 1);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));  // no such finger
    EXPECT_TRUE(EventSystem::IsPointerOverUIElement());     // the oldest finger is finger 0
    // Alpha is still 0 and the group still not interactable, so blocking alone decides whether the
    // pointer counts as over the UI.
    group->SetBlocksRaycasts(true);                          // shown again: covers the whole screen
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
}

TEST_F(EventSystemTest, PressFiresLikeAClickOnlyWhenATapCould) {
    // The click happens inside the call, so the counter is checked with no step in between.
    EXPECT_TRUE(EventSystem::Press(below));
    EXPECT_EQ(belowClicks, 1);

    below->SetInteractable(false);
    EXPECT_FALSE(EventSystem::Press(below));
    below->SetInteractable(true);

    AddOverlay();  // the overlay button sits exactly on top
    EXPECT_FALSE(EventSystem::Press(below));
    group->SetBlocksRaycasts(false);
    EXPECT_TRUE(EventSystem::Press(below));
    EXPECT_EQ(belowClicks, 2);
    EXPECT_FALSE(EventSystem::Press(overlayButton));  // not blocking: a tap goes through it
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_FALSE(EventSystem::Press(overlayButton));
    // With the overlay gone, the refusals that follow can only come from the lower button itself
    // or from the event system.
    group->transform().gameObject()->SetActive(false);

    // Moved off the screen, or scaled to nothing.
    auto* rt = below->GetComponent<engine::RectTransform>();
    rt->SetAnchoredPosition({1200, 100});
    EXPECT_FALSE(EventSystem::Press(below));
    rt->SetAnchoredPosition({100, 100});
    below->transform().SetLocalScale(Vec3(0));
    EXPECT_FALSE(EventSystem::Press(below));
    below->transform().SetLocalScale(Vec3(1));

    // Without an event system no tap reaches any widget.
    events->SetEnabled(false);
    EXPECT_FALSE(EventSystem::Press(below));
    events->SetEnabled(true);
    EXPECT_TRUE(EventSystem::Press(below));
    // Just the three calls that returned true have clicked; a refused press must leave the counter
    // alone.
    EXPECT_EQ(belowClicks, 3);
    EXPECT_EQ(overlayClicks, 0);
}

TEST_F(EventSystemTest, PressFindsAnUncoveredPartOfAPartlyCoveredButton) {
    // A badge over the button's centre only.
    Panel("Badge", nullptr, {250, 150}, {100, 100});
    EXPECT_TRUE(EventSystem::Press(below));
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(EventSystemTest, RaycastListsEverythingUnderThePointTopmostFirst) {
    auto* back = Panel("Back", nullptr, {0, 0}, {1080, 1920});
    // Created last, the panel would lie in front of the button; as first sibling it lies behind,
    // which makes it the second hit.
    back->transform().SetAsFirstSibling();
    auto hits = engine::UIRaycaster::RaycastAll(e.scene(), {300, 200});
    // Stops the test here if the count is wrong, so the two indexes below stay within the list.
    ASSERT_EQ(hits.size(), 2u);
    // The hit holds the button's graphic and not the button component, so the two are compared
    // through their game object.
    EXPECT_EQ(hits[0].graphic->gameObject(), below->gameObject());
    EXPECT_EQ(hits[1].graphic, back);
}

}  // namespace
