#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FrameCost.h"
#include "platform/core/GameObject.h"

namespace {

using engine::FrameCostTally;

struct SpreadCase {
    const char* name;
    std::vector<double> microseconds;  // the frames, in any order
    double p50, p99, max;              // expected, µs
};

// The spread is kept in buckets about 2 % wide: a percentile may come out up to
// one bucket high, never low, and never above the dearest frame.
TEST(FrameCostTest, PercentilesComeFromTheFramesToTheBucketsPrecision) {
    std::vector<double> oneToHundred;
    for (int i = 100; i >= 1; --i) oneToHundred.push_back(i);
    std::vector<double> mostlyCheap(990, 5.0);
    for (int i = 0; i < 10; ++i) mostlyCheap.push_back(3000.0);
    std::vector<double> oneStall(999, 8.0);
    oneStall.push_back(25000.0);
    const SpreadCase cases[] = {
        {"one frame", {40.0}, 40.0, 40.0, 40.0},
        {"1 to 100 µs", oneToHundred, 50.0, 99.0, 100.0},
        {"1 % of frames stall", mostlyCheap, 5.0, 5.0, 3000.0},
        {"one stall in a thousand", oneStall, 8.0, 8.0, 25000.0},
        {"under a microsecond", {0.2, 0.5, 0.9}, 0.9, 0.9, 0.9},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameCostTally t;
        for (double us : c.microseconds) t.Add(us * 1e-6);
        EXPECT_EQ(t.frames(), static_cast<long long>(c.microseconds.size()));
        EXPECT_DOUBLE_EQ(t.max(), c.max * 1e-6);
        for (auto [share, want] : {std::pair{0.5, c.p50}, std::pair{0.99, c.p99}}) {
            const double got = t.Percentile(share) * 1e6;
            EXPECT_GE(got, want * 0.9999) << "p" << share * 100;
            EXPECT_LE(got, std::max(want * 1.021, 1.0)) << "p" << share * 100;
            EXPECT_LE(got, c.max * 1.0000001) << "p" << share * 100;
        }
        EXPECT_DOUBLE_EQ(t.Percentile(1.0), t.max());
    }
    EXPECT_EQ(FrameCostTally().Percentile(0.5), 0.0);
}

TEST(FrameCostTest, AVeryLongOrBrokenFrameStillCounts) {
    FrameCostTally t;
    t.Add(3600.0);  // beyond the last bucket
    t.Add(-1.0);    // a clock that went back counts as free
    EXPECT_EQ(t.frames(), 2);
    EXPECT_DOUBLE_EQ(t.max(), 3600.0);
    EXPECT_DOUBLE_EQ(t.Percentile(1.0), 3600.0);
    EXPECT_LE(t.Percentile(0.5), 1e-6);
}

// A component that burns a known time in each pass shows up in that pass's part.
class Busy : public engine::Component {
public:
    double updateSeconds = 0, lateSeconds = 0;
    void Update() override { Spin(updateSeconds); }
    void LateUpdate() override { Spin(lateSeconds); }

private:
    static void Spin(double s) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};

TEST(FrameCostTest, EachStepTimesItsLogicLayoutAndDrawing) {
    engine::Engine e;
    auto* busy = e.scene().CreateObject("Busy")->AddComponent<Busy>();
    busy->updateSeconds = 0.002;
    busy->lateSeconds = 0.001;
    e.SetRenderHook([](engine::Scene&) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
        while (std::chrono::steady_clock::now() < until) {
        }
    });
    e.Step(1.0 / 60);
    const engine::FrameCost c = e.lastFrameCost();
    EXPECT_GE(c.logic, 0.002);
    EXPECT_GE(c.layout, 0.001);
    EXPECT_GE(c.draw, 0.003);
    EXPECT_DOUBLE_EQ(c.total(), c.logic + c.layout + c.draw);
    // The spinning is processor time of this thread (a busy machine can only take some away).
    EXPECT_GT(c.cpu, 0.0);
    EXPECT_LE(c.cpu, c.total() + 0.001);
}

}  // namespace
