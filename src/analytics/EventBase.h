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
    const std::string& EventType() const { return _eventType; }
    const std::string& UserId() const { return _userId; }
    std::int64_t FirstEventTimestamp() const { return _firstEventTimestamp; }
    const DeviceData& Device() const { return _device; }
    const AppInfo& App() const { return _app; }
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
    std::string _eventType;
    std::string _userId;
    std::int64_t _firstEventTimestamp = 0;
    DeviceData _device;
    AppInfo _app;
    std::string _platform;
};

}  // namespace Kelm::Analytics
