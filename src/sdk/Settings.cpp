/*
 * Loads the settings record into one cached object on the first Instance() call and shortens
 * secrets for logging. g_loaded owns the object while _instance only points at it, so the two must
 * change together.
 */
#include "sdk/Settings.h"

#include <algorithm>
#include <memory>

#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsRecords.h"

namespace Kelm::Data {

Settings* Settings::_instance = nullptr;

namespace {
std::unique_ptr<Settings> g_loaded;

// A missing key leaves the default silently; a wrong type leaves it with a warning, so one bad
// field does not lose the rest.
template <typename V>
void Read(const nlohmann::json& j, const char* key, V& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<V>();
    } catch (const std::exception&) {
        engine::Log::Warning(std::string("KelmSettings: ") + key + " has the wrong type; its default is kept");
    }
}
}  // namespace

Settings* Settings::Instance() {
    if (_instance) return _instance;
    auto record = engine::SettingsRecords::Load("KelmSettings");
    // The miss is not remembered, so the next call tries to load again.
    if (!record) return nullptr;
    auto s = std::make_unique<Settings>();
    int level = 0;
    // Read as a number first: a value like 1e308 must not be converted to int unchecked.
    if (auto it = record->find("LogLevel"); it != record->end()) {
        // Both bounds fit in a 32-bit int, which the cast below relies on.
        double v = engine::InputLimits::NumberInRange("KelmSettings", "LogLevel", *it, -1e9, 1e9, 0.0);
        level = static_cast<int>(v);
    }
    // Clamped to the enum: 7 becomes 3 (Debug), -2 becomes 0 (Error).
    if (level < 0 || level > 3) level = level < 0 ? 0 : 3;
    s->LogLevel = static_cast<Components::LogLevel>(level);
    Read(*record, "AppsFlyerDevKey", s->AppsFlyerDevKey);
    Read(*record, "AppsFlyerAndroidAppId", s->AppsFlyerAndroidAppId);
    Read(*record, "AndroidBannerAdUnitId", s->AndroidBannerAdUnitId);
    Read(*record, "AndroidInterstitialAdUnitId", s->AndroidInterstitialAdUnitId);
    Read(*record, "AndroidRewardedVideoAdUnitId", s->AndroidRewardedVideoAdUnitId);
    Read(*record, "AndroidAOAdUnitId", s->AndroidAOAdUnitId);
    Read(*record, "AmazonAndroidAppId", s->AmazonAndroidAppId);
    Read(*record, "AmazonAndroidRewardedSlotId", s->AmazonAndroidRewardedSlotId);
    Read(*record, "MediationDebugger", s->MediationDebugger);
    Read(*record, "VostGameId", s->VostGameId);
    Read(*record, "GameName", s->GameName);
    Read(*record, "UsePushNotifications", s->UsePushNotifications);
    Read(*record, "UseCrossPromotion", s->UseCrossPromotion);
    Read(*record, "IosAppId", s->IosAppId);
    // Published only once every field is read.
    g_loaded = std::move(s);
    _instance = g_loaded.get();
    return _instance;
}

Settings* Settings::NullableInstance() { return _instance; }

void Settings::Reset() {
    _instance = nullptr;
    // Pointers and references got from Instance() dangle after this.
    g_loaded.reset();
}

std::string Masked(const std::string& secret) {
    if (secret.empty()) return "(empty)";
    // A third of the length caps the visible part: 7 characters show 2, while 12 or more show 4.
    return secret.substr(0, std::min<size_t>(4, secret.size() / 3)) + "... (" + std::to_string(secret.size()) +
           " characters)";
}

}  // namespace Kelm::Data
