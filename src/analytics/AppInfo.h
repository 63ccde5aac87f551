#pragma once
// The application as every analytics record describes it; made once per run.
#include <string>

namespace Kelm::Analytics {

struct AppInfo {
    std::string Id;             // bundle id
    std::string AppVersion;
    std::string EngineVersion;
    std::string SdkVersion;     // the SDK's own version ("6.0.0")
    std::string VostGameId;     // the publisher's id of this game
};

}  // namespace Kelm::Analytics
