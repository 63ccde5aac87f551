#pragma once
// The attribution SDK: started with the developer key and the app id, it
// gives the install an attribution id and takes ad-revenue records.
#include <map>
#include <optional>
#include <string>

namespace engine {

struct AdRevenueRecord {
    std::string monetizationNetwork;  // the network that showed the ad
    std::string mediationNetwork;     // the mediation SDK that picked it
    double revenue = 0.0;             // in `currency`
    std::string currency = "USD";
    std::map<std::string, std::string> extra;  // e.g. {"AdUnitID": ...}
};

class AttributionService {
public:
    virtual ~AttributionService() = default;

    virtual void Init(const std::string& devKey, const std::string& appId) = 0;
    virtual void SetDebug(bool debug) = 0;
    // The ad-revenue module, started before the SDK itself.
    virtual void StartAdRevenue() = 0;
    virtual void SetAdRevenueDebug(bool debug) = 0;
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
    // The install's attribution id; nothing when the SDK cannot give one.
    virtual std::optional<std::string> AttributionId() const = 0;
    virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace engine
