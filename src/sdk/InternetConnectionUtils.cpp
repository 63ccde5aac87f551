/*
 * Reduces the platform's reachability report to yes or no, where anything but NotReachable counts
 * as connected.
 */
#include "sdk/InternetConnectionUtils.h"

#include "platform/services/PlatformInfo.h"
#include "sdk/SdkServices.h"

namespace Kelm::Internal::Utils {

bool InternetConnectionUtils::IsConnected() {
    return Core::SdkServices::Platform().Reachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace Kelm::Internal::Utils
