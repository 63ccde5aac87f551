/*
 * Checks that ids from IdGenerator pack the clock's milliseconds, a generator id and a sequence
 * number, and that they keep rising. Each test runs on a ManualClock, so time moves only when the
 * test moves it. Ids are taken with NextId and split again by the static decoders.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/services/IdGenerator.h"

using engine::IdGenerator;
using engine::ManualClock;
using namespace std::chrono;

namespace {

system_clock::time_point At(std::int64_t unixMs) { return system_clock::time_point(milliseconds(unixMs)); }

TEST(IdGeneratorTest, LayoutCarriesClockTimeGeneratorAndSequence) {
    const std::int64_t t = 1798761600123;  // 2027-01-01 00:00:00.123 UTC
    auto clock = std::make_shared<ManualClock>(At(t));
    IdGenerator gen(5, clock);
    std::int64_t a = gen.NextId();
    std::int64_t b = gen.NextId();
    EXPECT_GT(a, 0);
    EXPECT_EQ(IdGenerator::UnixMsOf(a), t);
    EXPECT_EQ(IdGenerator::GeneratorIdOf(a), 5);
    EXPECT_EQ(IdGenerator::SequenceOf(a), 0);
    EXPECT_EQ(IdGenerator::SequenceOf(b), 1);
    // 0.002 s moves the clock on by 2 ms, and a new millisecond starts the sequence again at 0.
    clock->Advance(0.002);
    std::int64_t c = gen.NextId();
    EXPECT_EQ(IdGenerator::UnixMsOf(c), t + 2);
    EXPECT_EQ(IdGenerator::SequenceOf(c), 0);
    EXPECT_EQ(IdGenerator(1024 + 3, clock).GeneratorId(), 3);  // kept to 10 bits
}

TEST(IdGeneratorTest, UsesTheEngineClockByDefault) {
    engine::Time::SetClock(std::make_shared<ManualClock>(At(1798761600000)));
    IdGenerator gen;
    EXPECT_EQ(IdGenerator::UnixMsOf(gen.NextId()), 1798761600000);
    EXPECT_EQ(IdGenerator::GeneratorIdOf(gen.NextId()), 0);
    // The clock in Time is shared by the whole process, so the manual one must not stay behind for
    // later tests.
    engine::Time::SetClock(nullptr);
}

// Frozen clock, more ids than one millisecond holds, and a clock set back:
// the ids keep rising every time.
TEST(IdGeneratorTest, StrictlyIncreasingWhateverTheClockDoes) {
    auto clock = std::make_shared<ManualClock>(At(1798761600000));
    IdGenerator gen(0, clock);
    std::int64_t last = gen.NextId();
    auto expectRising = [&](int n) {
        for (int i = 0; i < n; ++i) {
            std::int64_t id = gen.NextId();
            // ASSERT_GT leaves only the lambda, so the test body goes on after a failure here.
            ASSERT_GT(id, last);
            last = id;
        }
    };
    // At 4096 ids a millisecond, 10001 ids need three millisecond values, so the time inside the
    // ids has to run ahead of the frozen clock.
    expectRising(10000);  // > 4096 in one frozen millisecond
    EXPECT_GT(IdGenerator::UnixMsOf(last), 1798761600000);
    clock->SetDate(At(1798761500000));  // 100 s back
    expectRising(100);
    // This is 100 s past the start, beyond any time borrowed above, so ids follow the clock again.
    clock->SetDate(At(1798761700000));
    expectRising(1);
    EXPECT_EQ(IdGenerator::UnixMsOf(last), 1798761700000);
}

TEST(IdGeneratorTest, UniqueAcrossThreads) {
    IdGenerator gen(1, std::make_shared<ManualClock>(At(1798761600000)));
    constexpr int kThreads = 4, kEach = 5000;
    // Sized before the threads start: each thread then appends to its own inner vector, and only
    // the generator is shared.
    std::vector<std::vector<std::int64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) ids[t].push_back(gen.NextId());
        });
    for (auto& th : threads) th.join();
    std::set<std::int64_t> all;
    for (auto& v : ids) {
        for (size_t i = 1; i < v.size(); ++i) ASSERT_GT(v[i], v[i - 1]);
        all.insert(v.begin(), v.end());
    }
    // A set drops duplicates, so a single repeated id would leave fewer than 20000.
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
}

}  // namespace
