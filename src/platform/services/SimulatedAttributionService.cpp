/*
 * Keeps one install id across runs and logs attribution calls with secrets masked. Init must
 * receive a non-empty key before Start will run; Start then loads or creates the id, and
 * AttributionId and LogAdRevenue depend on it having succeeded.
 */
#include "platform/services/SimulatedAttributionService.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/IdRandom.h"
#include "platform/storage/Prefs.h"

namespace engine {

std::string SimulatedAttributionService::Masked(const std::string& secret) {
    if (secret.empty()) return "(empty)";
    // Short values reveal at most a third: 7 characters show 7 / 3 = 2, and one or two show none.
    size_t shown = secret.size() >= 12 ? 4 : secret.size() / 3;
    return secret.substr(0, shown) + "... (" + std::to_string(secret.size()) + " characters)";
}

void SimulatedAttributionService::Init(const std::string& devKey, const std::string& appId) {
    initialised_ = !devKey.empty();
    Log::Info("[Attribution] init with dev key " + Masked(devKey) + " for app " + Masked(appId));
}

void SimulatedAttributionService::StartAdRevenue() { Log::Info("[Attribution] ad-revenue module started"); }

void SimulatedAttributionService::Start() {
    if (!initialised_) {
        Log::Warning("[Attribution] start refused: the SDK was not initialised with a key");
        return;
    }
    // A stored id is reused as it is; a new one is made and saved just when none is found.
    id_ = Prefs::GetString(kIdKey, "");
    if (id_.empty()) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Time::Now().time_since_epoch()).count();
        std::string digits;
        // The first digit is drawn from 1 to 9, so the 19-digit part has no leading zero.
        for (int i = 0; i < 19; ++i)
            digits.push_back(static_cast<char>('0' + (i == 0 ? 1 + IdRandom::Next() % 9 : IdRandom::Next() % 10)));
        id_ = std::to_string(ms) + "-" + digits;
        Prefs::SetString(kIdKey, id_);
        Prefs::Save();
    }
    started_ = true;
    Log::Info(std::string("[Attribution] started") + (debug_ ? " (debug)" : "") + ", install id " + Masked(id_));
}

std::optional<std::string> SimulatedAttributionService::AttributionId() const {
    // Before Start this is an engaged optional holding an empty string, so has_value() alone does
    // not tell a caller that an id exists.
    if (!started_) return std::string();
    return id_;
}

void SimulatedAttributionService::LogAdRevenue(const AdRevenueRecord& record) {
    // Revenue reported before Start is dropped without a log line.
    if (!started_) return;
    Log::Info("[Attribution] ad revenue " + std::to_string(record.revenue) + " " + record.currency + " from " +
              record.monetizationNetwork);
}

}  // namespace engine
