#pragma once
// Floor-price ("stepback") configuration records, decoded from JSON settings.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Kelm::Data::Responses::Stepback {

struct StepbackConfigThreshold {
    double Cpm = 0.0;
    std::int64_t Stepback = 0;
};

struct StepbackConfig {
    std::vector<std::string> BannerLatRestrictedNetworks;
    std::vector<std::string> InterstitialLatRestrictedNetworks;
    std::vector<std::string> RewardedLatRestrictedNetworks;
    std::vector<std::string> ExcludeNetworks;
    std::int32_t AdTimeout = 30;  // seconds
    std::vector<StepbackConfigThreshold> BannerCPMThresholds;
    std::vector<StepbackConfigThreshold> InterstitialCPMThresholds;
    std::vector<StepbackConfigThreshold> RewardedCPMThresholds;
    bool EnableLogging = false;
    bool IsUserLat = false;
};

// Missing fields keep their defaults; a field of the wrong type throws (the
// configuration store turns that into its failure value).
void from_json(const nlohmann::json& j, StepbackConfigThreshold& t);
void from_json(const nlohmann::json& j, StepbackConfig& c);

}  // namespace Kelm::Data::Responses::Stepback
