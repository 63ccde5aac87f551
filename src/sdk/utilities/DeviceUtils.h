#pragma once
// Install store and platform names for the analytics records. The store name
// is detected once (from the installer package) and remembered in the save's
// device keys; an older stored name wins over both.
#include <string>

namespace Utilities::Utils {

class DeviceUtils {
public:
    static std::string GetDevicePlatform() { return "android"; }
    static std::string GetRuntimePlatform();  // "ios", "android" or "editor"
    static std::string StoreName();
    static std::string GetConnectivity();  // "Offline", "Network", "Wifi" or "Unknown"
    static bool IsAppLive();
    // Detects the store from the installer package and logs how it got there.
    static std::string GetInstalledStoreName();
    static std::string MapInstaller(const std::string& installer);

    static inline std::string lastConnectivity = "Unknown";
    static void ResetCache();  // forget the cached store name (a new launch in tests)

private:
    static inline std::string storeName_;
};

}  // namespace Utilities::Utils
