/*
 * Maps ad unit types to the names used in events, and line-item names to ad unit types.
 */
#include "analytics/StringUtils.h"

namespace Kelm::Internal::Utils {

std::string StringUtils::GetAdType(Ads::AdUnitType type) {
    switch (type) {
        case Ads::AdUnitType::Banner: return "banner";
        case Ads::AdUnitType::Interstitial: return "interstitial";
        case Ads::AdUnitType::Rewarded: return "rewarded";
        default: return "";
    }
}

std::optional<Ads::AdUnitType> StringUtils::ParseLineItemAdType(const std::string& text) {
    // Matches are exact, so the lower-case names from GetAdType are not accepted here; the two
    // methods are not inverses.
    if (text == "BANNER") return Ads::AdUnitType::Banner;
    if (text == "INTERSTITIAL") return Ads::AdUnitType::Interstitial;
    if (text == "REWARDED_VIDEO") return Ads::AdUnitType::Rewarded;
    return std::nullopt;
}

}  // namespace Kelm::Internal::Utils
