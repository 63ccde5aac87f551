/*
 * Turns an ad format into readable text, with any value outside the four named ones, such as 7,
 * giving "7".
 */
#include "sdk/AdUnitType.h"

namespace Kelm::Ads {

std::string AdUnitTypeName(AdUnitType type) {
    switch (type) {
        case AdUnitType::Banner: return "Banner";
        case AdUnitType::Interstitial: return "Interstitial";
        case AdUnitType::Rewarded: return "Rewarded";
        case AdUnitType::AppOpen: return "AppOpen";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Kelm::Ads
