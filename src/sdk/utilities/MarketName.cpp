/*
 * Turns a store name into its enum value by searching a small fixed table.
 */
#include "sdk/utilities/MarketName.h"

namespace Utilities::Utils {

MarketName ParseMarketName(const std::string& name) {
    static const struct {
        const char* text;
        MarketName value;
    } kNames[] = {{"AppStore", MarketName::AppStore},
                  {"TestFlight", MarketName::TestFlight},
                  {"GooglePlay", MarketName::GooglePlay},
                  {"HuaweiAppGallery", MarketName::HuaweiAppGallery},
                  {"AmazonAppStore", MarketName::AmazonAppStore},
                  {"SamsungGalaxyAppsStore", MarketName::SamsungGalaxyAppsStore},
                  {"Unknown", MarketName::Unknown}};
    // The match is exact, so "googleplay" gives Unknown; a new store needs a row here as well as
    // its enum value.
    for (const auto& n : kNames)
        if (name == n.text) return n.value;
    return MarketName::Unknown;
}

}  // namespace Utilities::Utils
