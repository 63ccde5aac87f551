/*
 * Steps an engine by hand and checks when components get their callbacks, when destroyed objects
 * really go, and how scene loads, transforms and time behave. Probe appends each callback to a
 * list owned by the test, while Publisher and Listener use outside flags to show whether one was
 * freed before the other's OnDestroy. A destroyed object stays until the next Step, but a scene
 * load outside a frame runs at once unless a hold is alive. Builders and the time scale are set
 * through static calls, so the tests that change them reset them before they end.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {
// Writes the name of each callback to a borrowed list, so the order of calls can be compared as a
// whole. The list must outlive the component: locals are destroyed in reverse order, which is why
// the tests declare it before the engine.
struct Probe : engine::Component {
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l) : log(l) {}
    void Awake() override { log->push_back("Awake"); }
    void OnEnable() override { log->push_back("OnEnable"); }
    void Start() override { log->push_back("Start"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void OnDisable() override { log->push_back("OnDisable"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
    void OnApplicationPause(bool p) override { log->push_back(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { log->push_back("Quit"); }
};
using Log = std::vector<std::string>;
}  // namespace

TEST(SceneTest, LifecycleOrderThroughAFrameAndDestroy) {
    Log log;  // outlives the engine, whose teardown still reports OnDestroy
    engine::Engine e;
    auto* go = e.scene().CreateObject("A");
    // On an active object, Awake and OnEnable run inside AddComponent; Start waits for the first
    // Step.
    go->AddComponent<Probe>(&log);
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
    e.Step(1.0 / 60);
    e.SetPaused(true);
    e.SetPaused(false);
    engine::WeakRef<engine::GameObject> ref(go);
    engine::Destroy(go);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    // The object is already queued to go, so this frame gives it no second Update or LateUpdate,
    // just OnDisable and then OnDestroy.
    e.Step(1.0 / 60);
    EXPECT_EQ(log, (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Pause", "Resume", "OnDisable",
                        "OnDestroy"}));
    EXPECT_EQ(e.scene().Find("A"), nullptr);
}

TEST(SceneTest, InactiveObjectWakesOnFirstActivationAndDisablesWithParent) {
    Log log;  // outlives the engine, whose teardown still reports OnDestroy
    engine::Engine e;
    auto* parent = e.scene().CreateObject("P");
    auto* child = e.scene().CreateObject("C", &parent->transform());
    // Switched off before the Probe is added, so even Awake is held back. The child's own active
    // flag is not touched; its parent alone keeps it asleep.
    parent->SetActive(false);
    child->AddComponent<Probe>(&log);
    e.Step(0.1);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    e.Step(0.1);
    // No Step follows, so OnDisable has to come from this call itself.
    parent->SetActive(false);
    EXPECT_EQ(log, (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable"}));
    // Find takes a path with slashes and also reaches inactive objects, as P is switched off by
    // now.
    EXPECT_EQ(e.scene().Find("P/C"), child);
}

TEST(SceneTest, WeakRefReadsNullAfterDestroy) {
    engine::Engine e;
    auto* go = e.scene().CreateObject("Blank");
    auto* child = e.scene().CreateObject("Border", &go->transform());
    engine::WeakRef<engine::GameObject> ref(child);
    // Only the parent is destroyed; the reference to the child shows that its subtree goes with
    // it.
    engine::Destroy(go);
    EXPECT_TRUE(ref);
    e.Step(0.1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

// A child destroyed with its parent and then taken off it before the frame ends
// (a strip clearing a mark that is already going) still goes, with what it holds.
TEST(SceneTest, WhatIsDestroyedGoesEvenIfMovedOutOfItsTreeFirst) {
    engine::Engine e;
    auto* strip = e.scene().CreateObject("Strip");
    auto* can = e.scene().CreateObject("Can", &strip->transform());
    auto* mark = e.scene().CreateObject("Mark", &can->transform());
    e.scene().CreateObject("Text", &mark->transform());
    const std::size_t before = e.scene().Objects().size();
    e.scene().Destroy(can);
    mark->transform().SetParent(nullptr, false);
    e.scene().Destroy(mark);  // already going: nothing more to queue
    engine::WeakRef<engine::GameObject> ref(mark);
    e.Step(0.1);
    EXPECT_FALSE(ref);
    // Can, Mark and Text go and Strip stays. Mark was queued twice but must count once, and Text,
    // never destroyed by name, leaves with Mark.
    EXPECT_EQ(e.scene().Objects().size(), before - 3);
    EXPECT_EQ(e.scene().FindByName("Text"), nullptr);
}

TEST(SceneTest, ReloadKeepsSurvivorsAndRebuilds) {
    engine::Engine e;
    int builds = 0;
    engine::SceneManager::ClearBuilders();
    // The builder captures a local by reference, so it has to be cleared before the test returns.
    engine::SceneManager::RegisterBuilder(0, [&](engine::Scene& s) {
        ++builds;
        s.CreateObject("Level");
    });
    engine::SceneManager::LoadScene(0);
    auto* sdk = e.scene().CreateObject("Sdk");
    engine::DontDestroyOnLoad(sdk);
    auto* oldLevel = e.scene().Find("Level");
    engine::WeakRef<engine::GameObject> oldRef(oldLevel);
    e.Step(0.1);
    engine::SceneManager::LoadScene(0);  // outside a frame: at once
    EXPECT_EQ(builds, 2);
    // The old level is gone without a Step, so oldLevel dangles from here on and only the weak
    // reference may be asked about it.
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(e.scene().Find("Sdk"), sdk);
    EXPECT_NE(e.scene().Find("Level"), nullptr);
    engine::SceneManager::ClearBuilders();
}

TEST(SceneTest, TransformWorldPoseFollowsParent) {
    engine::Engine e;
    auto* p = e.scene().CreateObject("P");
    auto* c = e.scene().CreateObject("C", &p->transform());
    p->transform().SetLocalPosition({1, 2, 3});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    c->transform().SetLocalPosition({0, 0, 1});
    // A quarter turn about y carries the child's local +z onto world +x, so its offset (0, 0, 1)
    // becomes (1, 0, 0), and added to the parent's (1, 2, 3) gives (2, 2, 3).
    engine::Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(w.z, 3, 1e-5);
    // Passing true keeps the world pose: with no parent left, local x changes from 0 to the world
    // value 2.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().localPosition().x, 2, 1e-5);
    engine::Vec3 eul = p->transform().localEulerAngles();
    EXPECT_NEAR(eul.y, 90, 1e-3);
}

TEST(SceneTest, TimeScaleAndFrameCount) {
    engine::Engine e;
    engine::Time::SetTimeScale(0.5f);
    e.Step(0.2);
    // The step of 0.2 is scaled by 0.5 to give 0.1, while the unscaled delta keeps the full 0.2.
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.2f);
    EXPECT_EQ(engine::Time::frameCount(), 1);
    engine::Time::SetTimeScale(1.0f);
}

namespace {
// A manager that lets go of another object's event when it is destroyed.
struct Publisher : engine::Component {
    // Points outside the component, so the flag can still be read once the component is freed.
    bool* freed;
    explicit Publisher(bool* f) : freed(f) {}
    ~Publisher() override { *freed = true; }
};
struct Listener : engine::Component {
    Publisher* publisher = nullptr;
    bool* publisherFreed = nullptr;
    bool* report = nullptr;
    // Reads the outside flag and not the publisher, so the answer is well defined even if the
    // publisher has been freed already.
    void OnDestroy() override { *report = *publisherFreed; }
};
}  // namespace

// A scene that goes (reload or teardown) calls every OnDestroy before it frees
// anything, whatever the order its objects were made in.
TEST(SceneTest, OnDestroyAtUnloadFindsEveryOtherObjectStillThere) {
    // The second flag starts at true, the failing value, so the test also fails if OnDestroy is
    // never called.
    bool publisherFreed = false, freedWhenListenerLeft = true;
    {
        engine::Engine e;
        engine::SceneManager::ClearBuilders();
        engine::SceneManager::RegisterBuilder(0, [&](engine::Scene& s) {
            // The reload frees the first Publisher, which sets the flag; each build clears it
            // again for the new pair.
            publisherFreed = false;
            // Made before the Listener, so freeing objects one by one in creation order would be
            // caught.
            auto* pub = s.CreateObject("Publisher")->AddComponent<Publisher>(&publisherFreed);
            auto* lis = s.CreateObject("Listener")->AddComponent<Listener>();
            lis->publisher = pub;
            lis->publisherFreed = &publisherFreed;
            lis->report = &freedWhenListenerLeft;
        });
        engine::SceneManager::LoadScene(0);
        engine::SceneManager::LoadScene(0);  // reload
        EXPECT_FALSE(freedWhenListenerLeft);
        // Set back to the failing value, so that the teardown has to prove itself apart from the
        // reload.
        freedWhenListenerLeft = true;
        engine::SceneManager::ClearBuilders();
    }  // teardown
    EXPECT_FALSE(freedWhenListenerLeft);
    EXPECT_TRUE(publisherFreed);
}

// A load asked for from a click outside a frame waits until the click is delivered.
TEST(SceneTest, ALoadDuringAHoldRunsWhenTheLastHoldEnds) {
    engine::Engine e;
    int builds = 0;
    engine::SceneManager::ClearBuilders();
    engine::SceneManager::RegisterBuilder(0, [&](engine::Scene&) { ++builds; });
    engine::SceneManager::LoadScene(0);
    ASSERT_EQ(builds, 1);
    {
        // Holds nest: when the inner one ends the outer is still alive, so the load stays pending
        // and builds is still 1. The end of the outer hold runs the load itself, with no Step,
        // which makes it 2.
        const engine::SceneManager::HoldLoads outer;
        {
            const engine::SceneManager::HoldLoads inner;
            engine::SceneManager::LoadScene(0);
        }
        EXPECT_EQ(builds, 1);
        EXPECT_TRUE(engine::SceneManager::HasPendingLoad());
    }
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(engine::SceneManager::HasPendingLoad());
    engine::SceneManager::ClearBuilders();
}
