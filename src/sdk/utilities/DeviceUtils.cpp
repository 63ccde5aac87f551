/*
 * Works out which store the game was installed from, which platform it runs on and how it is
 * connected. StoreName tries its static cache, then the two saved names, and last has
 * GetInstalledStoreName ask the platform for the installer package, which MapInstaller turns into
 * a store name. IsAppLive judges that same name through ParseMarketName. The platform service
 * comes from SdkServices, so it must be in place before the first detection.
 */
#include "sdk/utilities/DeviceUtils.h"

#include "platform/core/Log.h"
#include "platform/services/PlatformInfo.h"
#include "sdk/SdkServices.h"
#include "sdk/utilities/DeviceUtilsSave.h"
#include "sdk/utilities/MarketName.h"

namespace Utilities::Utils {

std::string DeviceUtils::GetRuntimePlatform() {
    auto& p = Kelm::Core::SdkServices::Platform();
    if (p.IsEditor()) return "editor";
    std::string name = p.PlatformName();
    if (name == "ios" || name == "android") return name;
    return "editor";
}

std::string DeviceUtils::StoreName() {
    if (!storeName_.empty()) return storeName_;
    storeName_ = DeviceUtilsSave::OldStoreName();
    if (storeName_.empty()) storeName_ = DeviceUtilsSave::StoreName();
    if (storeName_.empty()) {
        // A failed detection gives "Unknown", not an empty string, so it is saved like a real
        // store name and later launches don't ask for the installer again.
        storeName_ = GetInstalledStoreName();
        DeviceUtilsSave::SetStoreName(storeName_);
    }
    return storeName_;
}

// Clears the name in memory but not the saved keys, so the next StoreName call reads the save
// before it would detect anything.
void DeviceUtils::ResetCache() {
    storeName_.clear();
    lastConnectivity = "Unknown";
}

std::string DeviceUtils::GetConnectivity() {
    switch (Kelm::Core::SdkServices::Platform().Reachability()) {
        case engine::NetworkReachability::NotReachable: lastConnectivity = "Offline"; break;
        case engine::NetworkReachability::ViaCarrierDataNetwork: lastConnectivity = "Network"; break;
        case engine::NetworkReachability::ViaLocalAreaNetwork: lastConnectivity = "Wifi"; break;
        default: lastConnectivity = "Unknown"; break;
    }
    return lastConnectivity;
}

bool DeviceUtils::IsAppLive() {
    std::string name = StoreName();
    if (name.empty()) return false;
    MarketName market = ParseMarketName(name);
    // An installer that MapInstaller doesn't list arrives here as Unknown, so such an install
    // counts as not live.
    return market != MarketName::TestFlight && market != MarketName::Unknown;
}

std::string DeviceUtils::MapInstaller(const std::string& installer) {
    if (installer == "com.android.vending") return "GooglePlay";
    if (installer == "com.amazon.venezia") return "AmazonAppStore";
    if (installer == "com.sec.android.app.samsungapps") return "SamsungGalaxyAppsStore";
    if (installer == "com.huawei.appmarket") return "HuaweiAppGallery";
    return "Unknown";
}

std::string DeviceUtils::GetInstalledStoreName() {
    auto& p = Kelm::Core::SdkServices::Platform();
    try {
        engine::Log::Info("PackageName - " + p.PackageName());
        int api = p.ApiLevel();
        engine::Log::Info("API_LEVEL - " + std::to_string(api));
        std::string installer;
        auto answer = p.InstallerPackage();
        // The API level changes the log text and nothing else; without an answer the installer
        // stays empty and MapInstaller gives "Unknown".
        if (api < 30) {
            if (!answer || answer->empty()) engine::Log::Info("InstallerPackageName couldn't found");
        } else if (!answer) {
            engine::Log::Info("InstallSourceInfo couldn't found");
        } else if (answer->empty()) {
            engine::Log::Info("InstallingPackageName couldn't found");
        }
        if (answer) installer = *answer;
        engine::Log::Info("Installer Name - " + installer);
        std::string store = MapInstaller(installer);
        engine::Log::Info(store);
        return store;
    } catch (const std::exception& e) {
        engine::Log::Error(
            std::string("Exception - [PlatformInfo.GetInstalledStoreName] returned NULL trying to get installer "
                        "package name,\n") +
            e.what());
        return "Unknown";
    }
}

}  // namespace Utilities::Utils
