/*
 * Packs a millisecond time, a generator number and a counter into one 64-bit id, and unpacks them
 * again with the same shifts and masks. NextId reads the clock through NowMs, then updates lastMs_
 * and sequence_ under the mutex; the static readers touch no shared state.
 */
#include "platform/services/IdGenerator.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Time.h"

namespace engine {
namespace {
constexpr std::int64_t kSequenceMask = (std::int64_t{1} << IdGenerator::kSequenceBits) - 1;
constexpr std::int64_t kGeneratorMask = (std::int64_t{1} << IdGenerator::kGeneratorBits) - 1;
constexpr std::int64_t kTimestampMask = (std::int64_t{1} << IdGenerator::kTimestampBits) - 1;
constexpr int kTimestampShift = IdGenerator::kGeneratorBits + IdGenerator::kSequenceBits;
}  // namespace

// The mask also folds negative numbers into range: -1 becomes 1023.
IdGenerator::IdGenerator(int generatorId, std::shared_ptr<Clock> clock)
    : generatorId_(static_cast<int>(generatorId & kGeneratorMask)), clock_(std::move(clock)) {}

std::int64_t IdGenerator::NowMs() const {
    using namespace std::chrono;
    auto now = clock_ ? clock_->Now() : Time::Now();
    std::int64_t unixMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    return std::clamp<std::int64_t>(unixMs - kEpochUnixMs, 0, kTimestampMask);
}

std::int64_t IdGenerator::NextId() {
    // The clock is read before the lock, so a thread may arrive with an older time than lastMs_;
    // it then takes the counting branch and the order still holds.
    std::int64_t now = NowMs();
    std::lock_guard lock(mutex_);
    if (now > lastMs_) {
        lastMs_ = now;
        sequence_ = 0;
    } else if (++sequence_ > kSequenceMask) {
        // Out of numbers for this millisecond (or the clock stands still or went
        // back): borrow the next millisecond rather than block.
        ++lastMs_;
        sequence_ = 0;
    }
    // With time 1, generator 1 and sequence 0 this gives 4194304 + 4096 = 4198400.
    return ((lastMs_ & kTimestampMask) << kTimestampShift) | (static_cast<std::int64_t>(generatorId_) << kSequenceBits) |
           sequence_;
}

std::int64_t IdGenerator::TimestampMsOf(std::int64_t id) { return (id >> kTimestampShift) & kTimestampMask; }
std::int64_t IdGenerator::UnixMsOf(std::int64_t id) { return TimestampMsOf(id) + kEpochUnixMs; }
int IdGenerator::GeneratorIdOf(std::int64_t id) { return static_cast<int>((id >> kSequenceBits) & kGeneratorMask); }
int IdGenerator::SequenceOf(std::int64_t id) { return static_cast<int>(id & kSequenceMask); }

}  // namespace engine
