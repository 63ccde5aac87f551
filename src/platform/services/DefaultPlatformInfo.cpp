/*
 * Fills in the facts that depend on the build and answers the advertising id request later through
 * the main-thread queue, so the caller never gets its answer inside the call.
 */
#include "platform/services/DefaultPlatformInfo.h"

#include "platform/core/MainThread.h"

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

void DefaultPlatformInfo::RequestAdvertisingId(std::function<void(std::string)> onAnswer) {
    if (!onAnswer) return;
    // The id is copied now; a SetAdvertisingId before the queue drains does not change this
    // answer.
    MainThread::Post([onAnswer = std::move(onAnswer), id = advertisingId_] { onAnswer(id); });
}

}  // namespace engine
