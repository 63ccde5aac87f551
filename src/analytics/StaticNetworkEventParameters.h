#pragma once
// How the device reaches the internet, refreshed every second by the SDK's
// internet watch and read into every analytics record.
namespace Kelm::Analytics {

struct StaticNetworkEventParameters {
    static inline bool IsConnectedToInternet = false;
    static inline bool IsConnectedViaWifi = false;
};

}  // namespace Kelm::Analytics
