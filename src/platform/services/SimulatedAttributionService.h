#pragma once
// The attribution SDK as the desktop build has it: started with the developer
// key and app id, it gives this install an attribution id in the SDK's usual
// shape (install time in ms, a dash, 19 digits) that is kept in the stored
// preferences, and it logs what it is asked without ever writing a key or an
// id in full.
#include <string>

#include "platform/services/AttributionService.h"

namespace engine {

class SimulatedAttributionService : public AttributionService {
public:
    static constexpr const char* kIdKey = "Attribution.InstallId";

    void Init(const std::string& devKey, const std::string& appId) override;
    void SetDebug(bool debug) override { debug_ = debug; }
    void StartAdRevenue() override;
    void SetAdRevenueDebug(bool debug) override { adRevenueDebug_ = debug; }
    void Start() override;
    bool IsStarted() const override { return started_; }
    std::optional<std::string> AttributionId() const override;
    void LogAdRevenue(const AdRevenueRecord& record) override;

    // "abcd... (22 characters)"
    static std::string Masked(const std::string& secret);

private:
    bool initialised_ = false, started_ = false, debug_ = false, adRevenueDebug_ = false;
    std::string id_;
};

}  // namespace engine
