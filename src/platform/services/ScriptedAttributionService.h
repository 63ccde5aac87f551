/*
 * Stores what the game passes to the attribution SDK in plain fields that the getters hand back.
 * Calls take effect at once, with no answer posted for a later frame. Settings keep their latest
 * value, while Init and Start are counted and revenue records pile up in call order. Start does
 * not check that Init came first, so a test of that order has to look at the counts itself.
 */
#pragma once
// An attribution SDK that records what it is told; its id is whatever the test sets.
#include <vector>

#include "platform/services/AttributionService.h"

namespace engine {

class ScriptedAttributionService : public AttributionService {
public:
    // nullopt: the SDK gives no id (it failed); "" : no id yet.
    void SetAttributionId(std::optional<std::string> id) { attributionId_ = std::move(id); }

    void Init(const std::string& devKey, const std::string& appId) override;
    void SetDebug(bool debug) override { debug_ = debug; }
    void StartAdRevenue() override { adRevenueStarted_ = true; }
    void SetAdRevenueDebug(bool debug) override { adRevenueDebug_ = debug; }
    void Start() override;
    bool IsStarted() const override { return started_; }
    std::optional<std::string> AttributionId() const override { return attributionId_; }
    void LogAdRevenue(const AdRevenueRecord& record) override { revenue_.push_back(record); }

    const std::string& DevKey() const { return devKey_; }
    const std::string& AppId() const { return appId_; }
    int InitCalls() const { return initCalls_; }
    int StartCalls() const { return startCalls_; }
    bool Debug() const { return debug_; }
    bool AdRevenueStarted() const { return adRevenueStarted_; }
    bool AdRevenueDebug() const { return adRevenueDebug_; }
    const std::vector<AdRevenueRecord>& RevenueRecords() const { return revenue_; }

private:
    // Starts as an empty string rather than nullopt, so a fresh service reports "no id yet" and
    // not a failed SDK.
    std::optional<std::string> attributionId_ = std::string();
    std::string devKey_, appId_;
    int initCalls_ = 0, startCalls_ = 0;
    bool debug_ = false, adRevenueStarted_ = false, adRevenueDebug_ = false, started_ = false;
    std::vector<AdRevenueRecord> revenue_;
};

}  // namespace engine
