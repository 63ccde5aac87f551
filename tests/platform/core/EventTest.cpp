/*
 * Pins down how engine::Event treats its list of listeners, above all when a listener changes that
 * list during an Invoke: removals count at once, additions wait for the next raise.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

using engine::Event;
using engine::EventHandle;

TEST(EventTest, CallsInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> calls;
    // Each entry holds both the argument and the listener's place, so Invoke(3) gives 31 and then
    // 32.
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
    EXPECT_EQ(e.SubscriberCount(), 2u);
}

TEST(EventTest, UnsubscribeDuringCallSkipsLaterListenerInThatCall) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only
    // during Invoke, once it has been assigned.
    EventHandle second;
    e.Subscribe([&] {
        calls.push_back("first");
        e.Unsubscribe(second);
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, SubscribeDuringCallTakesEffectNextRaise) {
    Event<> e;
    int added = 0;
    bool once = false;
    e.Subscribe([&] {
        if (!once) {
            once = true;
            e.Subscribe([&] { ++added; });
        }
    });
    e.Invoke();
    EXPECT_EQ(added, 0);
    e.Invoke();
    EXPECT_EQ(added, 1);
}

TEST(EventTest, SelfUnsubscribeAndClearDuringCall) {
    Event<> e;
    int a = 0, b = 0;
    EventHandle self;
    self = e.Subscribe([&] {
        ++a;
        e.Unsubscribe(self);
    });
    e.Subscribe([&] {
        ++b;
        e.Clear();
    });
    e.Subscribe([&] { FAIL() << "cleared listener must not run"; });
    e.Invoke();
    // The list is empty by now, so a and b both stay at 1.
    e.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(e.SubscriberCount(), 0u);
}
