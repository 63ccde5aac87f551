#pragma once
// Facts about the device and the build that the SDK reads: locale, carrier,
// who installed the app, the platform's API level, the screen, the app's
// version, whether this is a debug build, the advertising id and how the
// internet is reachable. Calls never throw; a fact the platform could not
// give reads as nothing.
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class PlatformInfo {
public:
    virtual ~PlatformInfo() = default;

    virtual std::optional<std::string> Locale() const = 0;   // e.g. "en_US"
    virtual std::optional<std::string> Carrier() const = 0;  // SIM operator name
    virtual std::string PackageName() const = 0;
    // Package name of the store app that installed this one; "" when side-loaded,
    // nothing when the platform could not say.
    virtual std::optional<std::string> InstallerPackage() const = 0;
    virtual int ApiLevel() const = 0;              // Android's API level; 0 elsewhere
    virtual std::string PlatformName() const = 0;  // "android", "ios", "linux", "web", ...
    // The operating system as a person would name it ("Android", "Linux",
    // "Windows", or the browser's platform) and its version ("13", "6.1.0-18-amd64").
    virtual std::string OsName() const = 0;
    virtual std::string OsVersion() const = 0;
    virtual bool IsEditor() const = 0;             // running inside the development tools

    // The device's whole screen (the display a desktop window is on).
    virtual int ScreenWidth() const = 0;   // pixels
    virtual int ScreenHeight() const = 0;  // pixels
    virtual float ScreenDpi() const = 0;   // dots per inch; 0 when unknown

    virtual std::string AppVersion() const = 0;
    virtual bool IsDebugBuild() const = 0;

    // The device's advertising id; the answer comes on the main thread ("" when
    // the platform has none).
    virtual void RequestAdvertisingId(std::function<void(std::string)> onAnswer) = 0;

    virtual NetworkReachability Reachability() const = 0;
};

}  // namespace engine
