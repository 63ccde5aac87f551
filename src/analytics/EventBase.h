#pragma once
// The envelope of a record for the publisher's server channel: who, on what
// device, in which app, when, plus the record's own data entries. Each record
// type (events/) adds its entries in its constructor. Building one reads the
// device and the user record and writes about eighteen texts; records are
// made for level steps and ad impressions, not every frame.
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/AppInfo.h"
#include "analytics/DeviceData.h"
#include "analytics/EventParameter.h"

namespace Kelm::Analytics {

class EventBase {
public:
    virtual ~EventBase() = default;

    const std::string& Id() const { return _id; }
    std::int64_t Time() const { return _time; }  // ms since the Unix epoch at construction
    const std::string& EventType() const { return eventType_; }
    const std::string& UserId() const { return userId_; }
    std::int64_t FirstEventTimestamp() const { return firstEventTimestamp_; }
    const DeviceData& Device() const { return device_; }
    const AppInfo& App() const { return app_; }
    const std::string& Platform() const { return _platform; }

    std::vector<EventParameter> EventData;       // in the order appended
    std::vector<EventParameter> UserProperties;  // in the order set

    void AppendData(EventParameter parameter) { EventData.push_back(std::move(parameter)); }
    // The value of a data entry or user property, or null.
    const std::string* Data(const std::string& key) const;
    const std::string* UserProperty(const std::string& key) const;

protected:
    explicit EventBase(std::string eventType);

private:
    void SetUserProperties();

    std::string _id;
    std::int64_t _time = 0;
    std::string eventType_;
    std::string userId_;
    std::int64_t firstEventTimestamp_ = 0;
    DeviceData device_;
    AppInfo app_;
    std::string _platform;
};

}  // namespace Kelm::Analytics
