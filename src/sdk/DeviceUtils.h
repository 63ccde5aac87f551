#pragma once
// Device facts for the analytics records: tablet or phone, locale, carrier.
// The iOS-only calls answer what an Android build answers (nothing, false, 0,
// "") so callers need no platform switches. No call throws.
#include <functional>
#include <optional>
#include <string>

#include "sdk/TrackingAuthorizationStatus.h"

namespace Kelm::Internal::Utils {

class DeviceUtils {
public:
    // A phone or iOS/Android device whose larger side is at least 800 px and whose
    // diagonal is at least 6.5 inches.
    static bool IsTablet();
    static bool IsTablet(int widthPx, int heightPx, float dpi, const std::string& platform);
    static std::optional<std::string> GetLocale();   // e.g. "en_US"; nothing when the platform fails
    static std::optional<std::string> GetCarrier();  // SIM operator; nothing when the platform fails
    static long long GetFreeDiskspace() { return -1; }
    static long long GetTotalDiskspace() { return -1; }
    static bool HasUserAllowedPushNotifications() { return false; }
    static int GetAuthorizationTrackingStatus() { return 0; }
    static void RequestAuthorizationTracking(
        const std::function<void(Scripts::Internal::iOS::TrackingAuthorizationStatus)>& callback);
    static bool IsIos14() { return false; }
    static bool IsIos145() { return false; }
    static std::string GetIDFA() { return ""; }
    static bool IsiOSDarkMode() { return true; }
    // iOS and store helpers that have nothing to do on Android.
    static void GoToTrackingSettings() {}
    static void LaunchFakeTrackingNativePopup(const std::string&, const std::string&) {}
    static void LaunchFakeTrackingNativePopupV2(const std::string&, const std::string&, const std::string&) {}
    static void LaunchInAppBrowser(const std::string&) {}
    static void UpdateConversionValue(int) {}
    static void LaunchAppStore(const std::string&) {}
    static void FacebookSetAdvertiserTrackingEnabled(bool) {}
    static void HandleLog(const std::string&, const std::string&, int) {}
};

}  // namespace Kelm::Internal::Utils
