#pragma once
// The analytics service: events with typed parameters, the data-collection
// switch (off while the player has not consented), and the installation id.
// Backends decide where events go (memory for tests, a JSON-lines file).
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsTypes.h"

namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Preference key of the installation id made at first use.
    static constexpr const char* kInstallationIdKey = "Analytics.InstallationId";

    // Sends one event; while collection is off the event is dropped.
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {});

    // Off: new events are dropped and a backend that sends holds what it queued earlier;
    // on again: it sends those.
    void SetAnalyticsCollectionEnabled(bool enabled) {
        bool changed = enabled != collectionEnabled_;
        collectionEnabled_ = enabled;
        if (changed) OnCollectionSwitched(enabled);
    }
    bool IsAnalyticsCollectionEnabled() const { return collectionEnabled_; }

    // The installation id (made once per install and kept in the preferences);
    // answered on the main thread before the call returns.
    void GetAnalyticsInstanceId(std::function<void(std::string)> done);

    int DroppedCount() const { return dropped_; }  // events dropped while collection was off

protected:
    virtual void Deliver(const AnalyticsEvent& event) = 0;
    // After the collection switch changed; backends that hold queued events resume here.
    virtual void OnCollectionSwitched(bool /*enabled*/) {}

private:
    bool collectionEnabled_ = true;
    int dropped_ = 0;
};

}  // namespace engine
