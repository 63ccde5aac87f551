#pragma once
// Platform facts held as plain values: what the runners fill in from the
// machine they run on (ReadDesktop here, the page in the browser), and what
// tests set to play a given device. The defaults describe a side-loaded
// Android 13 phone (API level 33), 1080 x 1920 at 420 dpi, with Wi-Fi.
#include "platform/services/PlatformInfo.h"

namespace engine {

class DefaultPlatformInfo : public PlatformInfo {
public:
    // Sets the version and the debug flag from the build's macros; the setters can still override
    // both afterwards.
    DefaultPlatformInfo();

    std::optional<std::string> Locale() const override { return locale_; }
    std::optional<std::string> Carrier() const override { return carrier_; }
    std::string PackageName() const override { return packageName_; }
    std::optional<std::string> InstallerPackage() const override { return installer_; }
    int ApiLevel() const override { return apiLevel_; }
    std::string PlatformName() const override { return platformName_; }
    std::string OsName() const override { return osName_; }
    std::string OsVersion() const override { return osVersion_; }
    bool IsEditor() const override { return editor_; }
    int ScreenWidth() const override { return screenWidth_; }
    int ScreenHeight() const override { return screenHeight_; }
    float ScreenDpi() const override { return screenDpi_; }
    std::string AppVersion() const override { return appVersion_; }
    bool IsDebugBuild() const override { return debugBuild_; }
    void RequestAdvertisingId(std::function<void(std::string)> onAnswer) override;
    NetworkReachability Reachability() const override {
        return reachabilitySource_ ? reachabilitySource_() : reachability_;
    }

    void SetLocale(std::optional<std::string> v) { locale_ = std::move(v); }
    void SetCarrier(std::optional<std::string> v) { carrier_ = std::move(v); }
    void SetPackageName(std::string v) { packageName_ = std::move(v); }
    void SetInstallerPackage(std::optional<std::string> v) { installer_ = std::move(v); }
    void SetApiLevel(int v) { apiLevel_ = v; }
    void SetPlatformName(std::string v) { platformName_ = std::move(v); }
    void SetOs(std::string name, std::string version) {
        osName_ = std::move(name);
        osVersion_ = std::move(version);
    }
    // The operating system this program runs on (uname): its name and release,
    // and none of the Android-only facts (no carrier, no installer, API level 0).
    void ReadDesktop();
    void SetIsEditor(bool v) { editor_ = v; }
    void SetScreen(int width, int height, float dpi);
    void SetAppVersion(std::string v) { appVersion_ = std::move(v); }
    void SetIsDebugBuild(bool v) { debugBuild_ = v; }
    void SetAdvertisingId(std::string v) { advertisingId_ = std::move(v); }
    void SetReachability(NetworkReachability v) { reachability_ = v; }
    // Asked at every look instead of the value set (a watch of the real network); none to drop it.
    void SetReachabilitySource(std::function<NetworkReachability()> source) { reachabilitySource_ = std::move(source); }

private:
    std::optional<std::string> locale_ = std::string("en_US");
    std::optional<std::string> carrier_ = std::string();
    std::string packageName_ = "com.burl.woodcraft";
    std::optional<std::string> installer_ = std::string();
    int apiLevel_ = 33;
    std::string platformName_ = "android";
    std::string osName_ = "Android", osVersion_ = "13";
    bool editor_ = false;
    int screenWidth_ = 1080, screenHeight_ = 1920;
    float screenDpi_ = 420.0f;
    std::string appVersion_;
    bool debugBuild_ = false;
    std::string advertisingId_;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
    std::function<NetworkReachability()> reachabilitySource_;
};

}  // namespace engine
