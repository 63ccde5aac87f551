#pragma once
// What every ad unit of the SDK shares: the unit id, whether it reloads by
// itself, and the back-off between failed loads (ln(failures + 1) seconds, so
// 0 after a success, 0.69 s after one failure, 1.39 s after three).
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

namespace Kelm::Ads {

class AdBase {
public:
    virtual ~AdBase();
    AdBase(const AdBase&) = delete;
    AdBase& operator=(const AdBase&) = delete;

    engine::Event<> OnAdLoaded;
    engine::Event<> OnAdFailed;

    virtual void Request() {}

    // Stops any pending delayed request, resets the retry count and lets go of
    // the SDK's notices. The unit does nothing more afterwards.
    void Destroy();

    const std::string& adUnit() const { return _adUnit; }
    int retryCount() const { return _retryCount; }
    bool autoFetch() const { return _autoFetch; }
    // A delayed request is waiting.
    bool IsBackoffPending() const;

protected:
    AdBase(std::string adUnit, bool autoFetch);

    void StartBackoff();
    void ResetBackoff();
    virtual void UnregisterEvents() {}

    bool _autoFetch = false;
    std::string _adUnit;
    bool _isLoaded = false;
    int _retryCount = 0;
    engine::RoutineHandle _runner;

private:
    engine::Routine Backoff(double delay);
    // Every delayed request still alive. A new back-off leaves an older one
    // running (its request finds the unit busy and does nothing), but all of
    // them must stop when the unit goes, or they would call into a dead unit.
    std::vector<engine::RoutineHandle> pending_;
    bool destroyed_ = false;
};

}  // namespace Kelm::Ads
