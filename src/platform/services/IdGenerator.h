#pragma once
// Time-ordered 64-bit ids (session ids and the like).
//
// Layout, high to low: 1 zero sign bit, 41 bits of milliseconds since
// 2020-01-01T00:00:00Z (good until 2089), 10 bits of generator id, 12 bits of
// sequence within the millisecond. Time comes from the engine clock
// (Time::Now()), or from the clock given at construction.
//
// Ids from one generator are strictly increasing. When the clock stands still
// (a manual clock in tests) or more than 4096 ids are asked for in one
// millisecond, the generator runs ahead of the clock by a millisecond instead
// of waiting; when the clock goes back, it carries on from the last time used.
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/core/Clock.h"

namespace engine {

class IdGenerator {
public:
    static constexpr int kTimestampBits = 41;
    static constexpr int kGeneratorBits = 10;
    static constexpr int kSequenceBits = 12;
    static constexpr std::int64_t kEpochUnixMs = 1577836800000;  // 2020-01-01T00:00:00Z

    // generatorId is kept to its low 10 bits.
    explicit IdGenerator(int generatorId = 0, std::shared_ptr<Clock> clock = nullptr);

    std::int64_t NextId();  // thread-safe

    int GeneratorId() const { return generatorId_; }

    static std::int64_t TimestampMsOf(std::int64_t id);  // ms since the epoch above
    static std::int64_t UnixMsOf(std::int64_t id);
    static int GeneratorIdOf(std::int64_t id);
    static int SequenceOf(std::int64_t id);

private:
    std::int64_t NowMs() const;

    int generatorId_;
    std::shared_ptr<Clock> clock_;  // null: the engine clock
    std::mutex mutex_;
    std::int64_t lastMs_ = -1;
    std::int64_t sequence_ = 0;
};

}  // namespace engine
