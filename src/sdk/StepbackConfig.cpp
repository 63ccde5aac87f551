/*
 * Decodes stepback settings field by field over the defaults already in the target. The library
 * finds these overloads by their name, and also uses the threshold one for each element of the
 * three threshold lists.
 */
#include "sdk/StepbackConfig.h"

namespace Kelm::Data::Responses::Stepback {
namespace {
// An explicit null counts as missing, so a null AdTimeout stays 30.
template <typename V>
void Field(const nlohmann::json& j, const char* key, V& out) {
    if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<V>();
}
}  // namespace

void from_json(const nlohmann::json& j, StepbackConfigThreshold& t) {
    Field(j, "Cpm", t.Cpm);
    Field(j, "Stepback", t.Stepback);
}

void from_json(const nlohmann::json& j, StepbackConfig& c) {
    // Looking up a key in an array or string finds nothing, so without this check such input would
    // pass as all defaults.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a stepback configuration is an object", &j);
    Field(j, "BannerLatRestrictedNetworks", c.BannerLatRestrictedNetworks);
    Field(j, "InterstitialLatRestrictedNetworks", c.InterstitialLatRestrictedNetworks);
    Field(j, "RewardedLatRestrictedNetworks", c.RewardedLatRestrictedNetworks);
    Field(j, "ExcludeNetworks", c.ExcludeNetworks);
    Field(j, "AdTimeout", c.AdTimeout);
    Field(j, "BannerCPMThresholds", c.BannerCPMThresholds);
    Field(j, "InterstitialCPMThresholds", c.InterstitialCPMThresholds);
    Field(j, "RewardedCPMThresholds", c.RewardedCPMThresholds);
    Field(j, "EnableLogging", c.EnableLogging);
    Field(j, "IsUserLat", c.IsUserLat);
}

}  // namespace Kelm::Data::Responses::Stepback
