#pragma once
// Whether the platform says the internet is reachable by any means (no request is made).
namespace Kelm::Internal::Utils {

class InternetConnectionUtils {
public:
    static bool IsConnected();
};

}  // namespace Kelm::Internal::Utils
