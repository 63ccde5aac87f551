/*
 * Answers device questions from the platform service that SdkServices supplies. The screen test is
 * split in two, so the four-argument form judges the given numbers alone and the short form feeds
 * it the current ones.
 */
#include "sdk/DeviceUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/services/PlatformInfo.h"
#include "sdk/SdkServices.h"

namespace Kelm::Internal::Utils {

bool DeviceUtils::IsTablet(int widthPx, int heightPx, float dpi, const std::string& platform) {
    if (std::max(widthPx, heightPx) < 800) return false;
    if (platform != "android" && platform != "ios") return false;
    if (!(dpi > 0.0f)) return false;  // unknown density: no size in inches to judge by
    double w = widthPx / static_cast<double>(dpi), h = heightPx / static_cast<double>(dpi);
    // A 1600x2560 screen at 320 dpi is 5 by 8 inches, about 9.4 across, so it counts; 1080x2400 at
    // 480 dpi gives about 5.5 and does not.
    return std::sqrt(w * w + h * h) >= 6.5;
}

bool DeviceUtils::IsTablet() {
    auto& p = Core::SdkServices::Platform();
    return IsTablet(p.ScreenWidth(), p.ScreenHeight(), p.ScreenDpi(), p.PlatformName());
}

std::optional<std::string> DeviceUtils::GetLocale() { return Core::SdkServices::Platform().Locale(); }
std::optional<std::string> DeviceUtils::GetCarrier() { return Core::SdkServices::Platform().Carrier(); }

void DeviceUtils::RequestAuthorizationTracking(
    const std::function<void(Scripts::Internal::iOS::TrackingAuthorizationStatus)>& callback) {
    // The answer is delivered before this call returns.
    if (callback) callback(Scripts::Internal::iOS::TrackingAuthorizationStatus::NOT_DETERMINED);
}

}  // namespace Kelm::Internal::Utils
