#pragma once
// Whether the internet is reachable through the local-area network (Wi-Fi).
namespace Kelm::Internal::Utils {

class NetworkUtils {
public:
    static bool IsConnectedViaWifi();
};

}  // namespace Kelm::Internal::Utils
