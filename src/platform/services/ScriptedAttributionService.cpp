/*
 * Keeps the last key and app id given, counts Init and Start calls, and marks the service started.
 */
#include "platform/services/ScriptedAttributionService.h"

namespace engine {

void ScriptedAttributionService::Init(const std::string& devKey, const std::string& appId) {
    devKey_ = devKey;
    appId_ = appId;
    ++initCalls_;
}

void ScriptedAttributionService::Start() {
    ++startCalls_;
    started_ = true;
}

}  // namespace engine
