#pragma once
// The name of the store the game was installed from, as the device utilities
// detected it (the old key first, then the current one).
#include <string>

class DeviceUtilsSave {
public:
    static std::string StoreName();  // "INSTALLED_STORENAME"; empty when absent
    static void SetStoreName(const std::string& name);
    static std::string OldStoreName();  // "BRASKLYTICS_STORENAME"; empty when absent
    static void SetOldStoreName(const std::string& name);
};
