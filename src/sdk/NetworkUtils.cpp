/*
 * Compares the platform's current reachability with the local-area value, so any other answer
 * gives false.
 */
#include "sdk/NetworkUtils.h"

#include "platform/services/PlatformInfo.h"
#include "sdk/SdkServices.h"

namespace Kelm::Internal::Utils {

bool NetworkUtils::IsConnectedViaWifi() {
    return Core::SdkServices::Platform().Reachability() == engine::NetworkReachability::ViaLocalAreaNetwork;
}

}  // namespace Kelm::Internal::Utils
