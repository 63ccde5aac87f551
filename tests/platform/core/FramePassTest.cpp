#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

using Log = std::vector<std::string>;

// Logs its passes under a name; optional hooks run inside Start / Update.
struct Named : engine::Component {
    Log* log;
    std::string name;
    std::function<void()> onStart, onUpdate;
    Named(Log* l, std::string n) : log(l), name(std::move(n)) {}
    void Start() override {
        log->push_back(name + ".Start");
        if (onStart) onStart();
    }
    void Update() override {
        log->push_back(name + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { log->push_back(name + ".Late"); }
    void OnDisable() override { log->push_back(name + ".OnDisable"); }
};

// No per-frame work: leaves Update and LateUpdate alone.
struct Quiet : engine::Component {
    int starts = 0;
    void Start() override { ++starts; }
};

Log Only(const Log& log, const std::string& suffix) {
    Log out;
    for (const auto& s : log)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(s);
    return out;
}

}  // namespace

// Passes run objects in creation order and each object's components in the
// order they were added, also when a component joins an older object later.
TEST(FramePassTest, OrderIsObjectCreationThenAttachOrder) {
    Log log;
    engine::Engine e;
    auto* first = e.scene().CreateObject("First");
    auto* second = e.scene().CreateObject("Second");
    second->AddComponent<Named>(&log, "s1");
    first->AddComponent<Named>(&log, "f1");
    e.Step(1.0 / 60);
    first->AddComponent<Named>(&log, "f2");  // joins the older object after s1 existed
    log.clear();
    e.Step(1.0 / 60);
    EXPECT_EQ(log, (Log{"f2.Start", "f1.Update", "f2.Update", "s1.Update", "f1.Late", "f2.Late", "s1.Late"}));
}

// What a component changes while a pass runs: objects switched on ahead of the
// running one are called in the same pass, ones switched off are not, ones
// behind it wait, and components added during a pass wait for the next frame.
TEST(FramePassTest, ChangesDuringAPassTakeEffectOnlyAhead) {
    Log log;
    engine::Engine e;
    auto* early = e.scene().CreateObject("Early");
    auto* driver = e.scene().CreateObject("Driver");
    auto* later = e.scene().CreateObject("Later");
    auto* doomed = e.scene().CreateObject("Doomed");
    auto* e1 = early->AddComponent<Named>(&log, "early");
    auto* d = driver->AddComponent<Named>(&log, "driver");
    later->AddComponent<Named>(&log, "later");
    doomed->AddComponent<Named>(&log, "doomed");
    e.Step(1.0 / 60);  // everything started
    later->SetActive(false);
    e1->SetEnabled(false);
    bool done = false;
    d->onUpdate = [&] {
        if (done) return;
        done = true;
        later->SetActive(true);   // ahead: updated this pass
        e1->SetEnabled(true);     // behind: next frame
        doomed->SetActive(false);  // ahead: skipped
        auto* fresh = e.scene().CreateObject("Fresh");
        fresh->AddComponent<Named>(&log, "fresh");  // starts next frame
    };
    log.clear();
    e.Step(1.0 / 60);
    EXPECT_EQ(Only(log, ".Update"), (Log{"driver.Update", "later.Update"}));
    EXPECT_EQ(Only(log, ".Late"), (Log{"early.Late", "driver.Late", "later.Late"}));
    log.clear();
    e.Step(1.0 / 60);
    EXPECT_EQ(Only(log, ".Start"), (Log{"fresh.Start"}));
    EXPECT_EQ(Only(log, ".Update"), (Log{"early.Update", "driver.Update", "later.Update", "fresh.Update"}));
}

// A component started from another's Start waits for the next frame's starts,
// and a component destroyed by one ahead of it in the pass is not called.
TEST(FramePassTest, StartsAddedDuringStartsAndDestroysDuringUpdates) {
    Log log;
    engine::Engine e;
    auto* a = e.scene().CreateObject("A")->AddComponent<Named>(&log, "a");
    auto* victim = e.scene().CreateObject("Victim")->AddComponent<Named>(&log, "victim");
    a->onStart = [&] { e.scene().CreateObject("B")->AddComponent<Named>(&log, "b"); };
    e.Step(1.0 / 60);
    EXPECT_EQ(Only(log, ".Start"), (Log{"a.Start", "victim.Start"}));
    EXPECT_EQ(Only(log, ".Update"), (Log{"a.Update", "victim.Update"}));
    a->onUpdate = [&] { engine::Destroy(victim); };
    log.clear();
    e.Step(1.0 / 60);
    EXPECT_EQ(Only(log, ".Start"), (Log{"b.Start"}));
    EXPECT_EQ(Only(log, ".Update"), (Log{"a.Update", "b.Update"}));
    EXPECT_EQ(e.scene().FindByName("Victim")->GetComponent<Named>(), nullptr);
}

// activeInHierarchy is cached: it must follow SetActive on any ancestor and
// re-parenting under an inactive or active parent, and the passes with it.
TEST(FramePassTest, ActivityFollowsAncestorsAndReparenting) {
    Log log;
    engine::Engine e;
    auto* closed = e.scene().CreateObject("Closed");
    closed->SetActive(false);
    auto* open = e.scene().CreateObject("Open");
    auto* mid = e.scene().CreateObject("Mid", &open->transform());
    auto* leaf = e.scene().CreateObject("Leaf", &mid->transform());
    leaf->AddComponent<Named>(&log, "leaf");
    e.Step(1.0 / 60);
    ASSERT_TRUE(leaf->activeInHierarchy());

    mid->transform().SetParent(&closed->transform());
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    log.clear();
    e.Step(1.0 / 60);
    EXPECT_EQ(log, Log{});

    closed->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    open->SetActive(false);
    EXPECT_TRUE(leaf->activeInHierarchy()) << "no longer under Open";
    mid->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetActive(true);
    log.clear();
    e.Step(1.0 / 60);
    EXPECT_EQ(log, (Log{"leaf.Update", "leaf.Late"}));
}

// Components without per-frame work still start once and keep no place in the
// passes; a quiet component beside a busy one changes nothing for the busy one.
TEST(FramePassTest, QuietComponentsStartOnceAndStayOut) {
    Log log;
    engine::Engine e;
    auto* o = e.scene().CreateObject("O");
    auto* quiet = o->AddComponent<Quiet>();
    o->AddComponent<Named>(&log, "busy");
    for (int i = 0; i < 3; ++i) e.Step(1.0 / 60);
    EXPECT_EQ(quiet->starts, 1);
    EXPECT_EQ(Only(log, ".Update").size(), 3u);
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    e.Step(1.0 / 60);
    EXPECT_EQ(quiet->starts, 1);
}

namespace {
struct Interface {
    virtual ~Interface() = default;
    virtual int Id() const = 0;
};
struct Base : engine::Component {
    int base = 1;
};
struct Derived : Base {
    int derived = 2;
};
// The Component part is not first in memory: look-ups must still find the right address.
struct Mixed : Interface, Derived {
    int Id() const override { return 7; }
};
}  // namespace

// Look-ups by type find a class's own and base types, across classes that share
// a base, and through a second base class, at the right address every time.
TEST(FramePassTest, LookupsByTypeFindBasesAndCrossCasts) {
    engine::Engine e;
    auto* o = e.scene().CreateObject("O");
    auto* quiet = o->AddComponent<Quiet>();
    auto* mixed = o->AddComponent<Mixed>();
    auto* derived = o->AddComponent<Derived>();
    for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
        EXPECT_EQ(o->GetComponent<Quiet>(), quiet);
        EXPECT_EQ(o->GetComponent<Base>(), static_cast<Base*>(mixed));
        EXPECT_EQ(o->GetComponent<Derived>(), static_cast<Derived*>(mixed));
        ASSERT_NE(o->GetComponent<Interface>(), nullptr);
        EXPECT_EQ(o->GetComponent<Interface>(), static_cast<Interface*>(mixed));
        EXPECT_EQ(o->GetComponent<Interface>()->Id(), 7);
        EXPECT_EQ(o->GetComponents<Base>(), (std::vector<Base*>{mixed, derived}));
        EXPECT_EQ(o->GetComponent<Mixed>()->derived, 2);
    }
    engine::Destroy(mixed);
    e.Step(1.0 / 60);
    EXPECT_EQ(o->GetComponent<Base>(), static_cast<Base*>(derived));
    EXPECT_EQ(o->GetComponent<Interface>(), nullptr);
}
