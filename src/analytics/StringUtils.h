#pragma once
// Ad-type names as the analytics events spell them.
#include <optional>
#include <string>

#include "sdk/AdUnitType.h"

namespace Kelm::Internal::Utils {

struct StringUtils {
    // "banner", "interstitial", "rewarded"; "" for any other type.
    static std::string GetAdType(Ads::AdUnitType type);
    // The line-item reports' "BANNER", "INTERSTITIAL", "REWARDED_VIDEO"; nothing for anything else.
    static std::optional<Ads::AdUnitType> ParseLineItemAdType(const std::string& text);
};

}  // namespace Kelm::Internal::Utils
