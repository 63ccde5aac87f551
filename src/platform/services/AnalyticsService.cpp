/*
 * Stamps events with the current time for the backend's Deliver, and keeps one random installation
 * id in the preferences.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/core/Time.h"
#include "platform/services/IdRandom.h"
#include "platform/storage/Prefs.h"

namespace engine {

void AnalyticsService::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (!collectionEnabled_) {
        ++dropped_;
        return;
    }
    AnalyticsEvent event{name, std::move(parameters), Time::Now()};
    Deliver(event);
}

void AnalyticsService::GetAnalyticsInstanceId(std::function<void(std::string)> done) {
    std::string id = Prefs::GetString(kInstallationIdKey, "");
    if (id.empty()) {
        // Not a secret, just a stable random name for this install.
        id = IdRandom::Hex(32);
        Prefs::SetString(kInstallationIdKey, id);
        // Saved before done runs, so the caller is not handed an id that the next launch would
        // replace.
        Prefs::Save();
    }
    if (done) done(id);
}

}  // namespace engine
