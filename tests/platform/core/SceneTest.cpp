#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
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
};
}  // namespace

TEST(SceneTest, LifecycleOrder) {
    engine::Engine e;
    std::vector<std::string> log;
    auto* go = e.scene().CreateObject("A");
    go->AddComponent<Probe>(&log);
    e.Step(1.0 / 60);
    go->SetActive(false);
    engine::Destroy(go);
    e.Step(1.0 / 60);
    std::vector<std::string> want{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"};
    EXPECT_EQ(log, want);
}
