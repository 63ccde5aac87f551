#pragma once
// The stores an install can come from.
#include <string>

namespace Utilities::Utils {

enum class MarketName {
    AppStore = 0,
    TestFlight = 1,
    GooglePlay = 2,
    HuaweiAppGallery = 3,
    AmazonAppStore = 4,
    SamsungGalaxyAppsStore = 5,
    Unknown = 6
};

// The enum from its name ("GooglePlay"); Unknown for anything else.
MarketName ParseMarketName(const std::string& name);

}  // namespace Utilities::Utils
