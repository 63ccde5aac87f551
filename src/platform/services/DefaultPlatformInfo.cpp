/*
 * Fills in platform facts from the build and the running machine, replacing the phone defaults set
 * in the class. The constructor settles only the version and the debug flag; ReadDesktop later
 * overwrites the system facts but leaves locale, package name and screen as they were.
 */
#include "platform/services/DefaultPlatformInfo.h"

#include <algorithm>
#include <cctype>

#include "platform/core/MainThread.h"

#ifndef _WIN32
#include <sys/utsname.h>
#endif

#ifndef BURL_VERSION
#define BURL_VERSION "0.0.0"
#endif

namespace engine {

DefaultPlatformInfo::DefaultPlatformInfo() : appVersion_(BURL_VERSION) {
#ifdef NDEBUG
    debugBuild_ = false;
#else
    debugBuild_ = true;
#endif
}

void DefaultPlatformInfo::SetScreen(int width, int height, float dpi) {
    screenWidth_ = width;
    screenHeight_ = height;
    screenDpi_ = dpi;
}

void DefaultPlatformInfo::ReadDesktop() {
#ifndef _WIN32
    utsname u{};
    if (uname(&u) == 0) {
        std::string system = u.sysname;
        std::string lower = system;
        // Taking unsigned char matters: tolower is undefined for negative char values. "Linux"
        // becomes "linux".
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        platformName_ = lower;
        osName_ = system;
        osVersion_ = u.release;
    } else {
        platformName_ = "unknown";
        osName_ = "Unknown";
        osVersion_ = "";
    }
#else
    platformName_ = "windows";
    osName_ = "Windows";
    osVersion_ = "";
#endif
    apiLevel_ = 0;
    // Empty means known to have none; nullopt would mean the platform could not say.
    carrier_ = std::string();
    installer_ = std::string();
}

void DefaultPlatformInfo::RequestAdvertisingId(std::function<void(std::string)> onAnswer) {
    if (!onAnswer) return;
    // The id is copied now, so a later SetAdvertisingId does not alter this answer, and the task
    // never touches this object.
    MainThread::Post([onAnswer = std::move(onAnswer), id = advertisingId_] { onAnswer(id); });
}

}  // namespace engine
