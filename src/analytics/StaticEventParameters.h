#pragma once
// What every analytics record says about the application and the device.
// The application data is made once; the device data is read on every call.
#include <string>

#include "analytics/AppInfo.h"
#include "analytics/DeviceData.h"

namespace Kelm::Analytics {

struct StaticEventParameters {
    static const Analytics::AppInfo& AppInfo();
    static DeviceData Device();
    static const std::string& ProcessorType();
    static int ProcessorCount();
    static int ProcessorFrequency();  // MHz; 0 when the system does not say
    // Forget the application data made so far (a new launch in tests).
    static void Reset();
};

}  // namespace Kelm::Analytics
