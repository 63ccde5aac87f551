/*
 * Stamps each event with the current time and hands it to the backend's Deliver while collection
 * is on, and makes the installation id when the preferences hold none.
 */
#include "platform/services/AnalyticsService.h"

#include <random>

#include "platform/core/Time.h"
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
        std::random_device rd;
        std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
        static const char* hex = "0123456789abcdef";
        // The low four bits of each draw pick one digit, so a draw ending in binary 1010 adds 'a'.
        for (int i = 0; i < 32; ++i) id.push_back(hex[gen() & 15]);
        Prefs::SetString(kInstallationIdKey, id);
        Prefs::Save();
    }
    if (done) done(id);
}

}  // namespace engine
