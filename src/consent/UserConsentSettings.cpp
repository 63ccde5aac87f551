/*
 * Builds the consent settings from a JSON record, starting from the defaults in the class and
 * overwriting one field at a time. A missing, null or unusable entry leaves its default in place,
 * so one bad value doesn't cost the rest of the record.
 */
#include "consent/UserConsentSettings.h"

#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"
#include "platform/services/PlatformInfo.h"
#include "platform/services/SettingsRecords.h"
#include "sdk/SdkServices.h"

namespace PellamSDK::UserConsent {
namespace {
template <typename V>
void Read(const nlohmann::json& j, const char* key, V& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    // get throws on a type mismatch before out is assigned, which is what keeps the default.
    try {
        out = it->get<V>();
    } catch (const std::exception&) {
        engine::Log::Warning(std::string("[Pellam User Consent Manager] Settings: ") + key +
                             " has the wrong type; its default is kept");
    }
}
// A whole number within [min, max]; anything else (a fraction, 1e308, a text) keeps the default.
void ReadInt(const nlohmann::json& j, const char* key, int& out, int min, int max) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    // Passes the current value of out as the fallback, so the default comes from the class.
    out = engine::InputLimits::IntInRange("UserConsentSettings", key, *it, min, max, out);
}
}  // namespace

std::unique_ptr<UserConsentSettings> UserConsentSettings::Load() {
    auto record = engine::SettingsRecords::Load("UserConsentSettings");
    if (!record) return nullptr;
    auto s = std::make_unique<UserConsentSettings>();
    Read(*record, "isCmpEnabled", s->isCmpEnabled);
    Read(*record, "ignoreCMPDate", s->ignoreCMPDate);
    Read(*record, "termsLink", s->termsLink);
    Read(*record, "privacyLink", s->privacyLink);
    Read(*record, "companyName", s->companyName);
    Read(*record, "companyLogo", s->companyLogo);
    Read(*record, "sharkLogo", s->sharkLogo);
    Read(*record, "popupWindowTemplate", s->popupWindowTemplate);
    // Day and month are checked separately, so 31 February 2023 passes; mktime later normalises it
    // to 3 March.
    ReadInt(*record, "cmpDay", s->cmpDay, 1, 31);
    ReadInt(*record, "cmpMonth", s->cmpMonth, 1, 12);
    ReadInt(*record, "cmpYear", s->cmpYear, 1970, 9999);
    Read(*record, "probeUrl", s->probeUrl);
    return s;
}

bool UserConsentSettings::IgnoreCmpDate() const {
    return ignoreCMPDate || Kelm::Core::SdkServices::Platform().IsDebugBuild();
}

}  // namespace PellamSDK::UserConsent
