/*
 * Checks the value rules of Image fill settings and the selection rules of Toggle and ToggleGroup.
 * The image tests need no scene, while the toggle tests use the UI fixture and switch toggles both
 * from code and by taps. MakeToggle writes each change event into one shared log, so tests can
 * check the order of events and also that none was sent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using engine::FillMethod;
using engine::Image;
using engine::Toggle;
using engine::ToggleGroup;
using engine::Vec2;

namespace {

TEST(ImageTest, FillAmountIsClampedToZeroOne) {
    struct Case {
        float in, want;
    };
    // NaN needs a rule of its own, as it compares false with both limits and would slip through a
    // plain clamp; here it has to become 0.
    const Case cases[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.5f, 1}, {std::nanf(""), 0},
                          {INFINITY, 1}, {-INFINITY, 0}};
    Image img;
    for (const auto& c : cases) {
        img.SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(img.fillAmount(), c.want) << "in " << c.in;
    }
}

TEST(ImageTest, FillOriginStaysValidForTheMethod) {
    Image img;
    img.SetFillMethod(FillMethod::Radial360);
    img.SetFillOrigin(3);
    EXPECT_EQ(img.fillOrigin(), 3);
    img.SetFillMethod(FillMethod::Horizontal);  // only left / right exist
    // Changing the method resets an origin that no longer exists to 0, whereas setting one out of
    // range goes to the nearest valid value: 3 became 0 here, but 5 becomes 1 below.
    EXPECT_EQ(img.fillOrigin(), 0);
    img.SetFillOrigin(5);
    EXPECT_EQ(img.fillOrigin(), 1);
    img.SetFillOrigin(-2);
    EXPECT_EQ(img.fillOrigin(), 0);
}

class ToggleTest : public uitest::UiFixture {
protected:
    Toggle* MakeToggle(const std::string& name, Vec2 at, ToggleGroup* group) {
        auto* rt = Box(name, nullptr, at, {100, 100});
        rt->gameObject()->AddComponent<Image>();
        auto* t = rt->gameObject()->AddComponent<Toggle>();
        // Subscribing before the toggle joins its group means that events caused by joining are
        // logged too. The name is captured by value because the callback outlives this call.
        t->onValueChanged.Subscribe([this, name](bool on) { log.push_back(name + (on ? "+" : "-")); });
        if (group) t->SetGroup(group);
        return t;
    }
    std::vector<std::string> log;
};

TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
    auto* group = e.scene().CreateObject("Tabs")->AddComponent<ToggleGroup>();
    auto* a = MakeToggle("a", {0, 0}, group);
    auto* b = MakeToggle("b", {200, 0}, group);
    auto* c = MakeToggle("c", {400, 0}, group);

    a->SetIsOn(true);
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(c->isOn());
    // The old toggle reports off before the new one reports on, and joining the group logged
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+"}));

    // Switching off the last one is refused without an event, by code and by a tap.
    log.clear();
    b->SetIsOn(false);
    Tap({250, 50});
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(log.empty());

    // A tap on another one moves the selection.
    Tap({450, 50});
    EXPECT_TRUE(c->isOn());
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{c});

    // This call may leave the group with nothing selected, unlike switching off a single toggle.
    // EnsureValidState then restores the rule by picking the first member.
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    group->EnsureValidState();
    EXPECT_TRUE(a->isOn());
}

TEST_F(ToggleTest, SwitchOffAllowedAndInactiveMembersDoNotCount) {
    auto* group = e.scene().CreateObject("Group")->AddComponent<ToggleGroup>();
    group->SetAllowSwitchOff(true);
    auto* a = MakeToggle("a", {0, 0}, group);
    auto* b = MakeToggle("b", {200, 0}, group);
    a->SetIsOn(true);
    Tap({50, 50});
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());

    // A hidden toggle keeps its own state and is left alone by the group.
    b->SetIsOn(true);
    b->gameObject()->SetActive(false);
    a->SetIsOn(true);
    // Both are on now, which is allowed because only toggles on active objects take part in the
    // selection.
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{a});

    // Joining while on turns the others off; a destroyed member leaves the group.
    b->gameObject()->SetActive(true);
    b->SetGroup(nullptr);
    b->SetGroup(group);
    EXPECT_FALSE(a->isOn());
    e.scene().DestroyImmediate(b->gameObject());
    // Toggles lists members whether they are on or off, so a is still there although it was just
    // switched off.
    EXPECT_EQ(group->Toggles(), std::vector<Toggle*>{a});
}

TEST_F(ToggleTest, CheckmarkFollowsTheState) {
    auto* t = MakeToggle("t", {0, 0}, nullptr);
    auto* mark = Panel("Mark", t->GetComponent<engine::RectTransform>(), {0, 0}, {10, 10});
    t->SetGraphic(mark);
    // Assigning the graphic applies the current state at once, so the mark is hidden without
    // waiting for a change.
    EXPECT_FALSE(mark->enabled());
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->enabled());
    EXPECT_TRUE(log.empty());
}

}  // namespace
