#pragma once
// Where the player is, as far as the publisher's server has told us; empty on
// a fresh install (nothing fills it in this build).
#include <string>

namespace Kelm::Analytics {

struct GeoLocation {
    std::string Continent;
    std::string Country;
    std::string Region;
    std::string City;
    bool operator==(const GeoLocation&) const = default;
};

}  // namespace Kelm::Analytics
