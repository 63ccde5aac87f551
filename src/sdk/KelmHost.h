#pragma once
// What the SDK's own parts (the ad service, the analytics) ask of the SDK
// object. The object (`Kelm`) sits above them, since its start-up brings them
// up, so they reach it through this face. Current() is the object if one
// exists; Obtain() makes it first while an engine runs, as Kelm::Instance()
// does. Both answer null when no SDK object is linked into the program.
//
// The lookups are filled in by the file that defines the object, once, when
// the program loads. Rejected: setting them from the app, because the SDK
// boots without the app in tools and tests.
#include <optional>
#include <string>

#include "sdk/AdUnitType.h"

namespace Kelm::Core {

class KelmCommandBuffer;

class KelmHost {
public:
    virtual ~KelmHost() = default;

    // Throws std::invalid_argument("Invalid Ad Unit") for a value outside the enum.
    virtual std::string GetAdUnitId(Ads::AdUnitType type) const = 0;
    virtual std::optional<std::string> GetAppsFlyerId() = 0;
    virtual void InitAppsFlyer() = 0;
    virtual KelmCommandBuffer& GetCommandBuffer() = 0;
    virtual void ShowInfoDialogPanel(const std::string& message) = 0;
    // The rate-us prompt hands the player to the store's review sheet here.
    virtual void StartAndroidReview() = 0;

    static KelmHost* Current();
    static KelmHost* Obtain();

    using Lookup = KelmHost* (*)();
    static void SetLookups(Lookup current, Lookup obtain);
};

}  // namespace Kelm::Core
