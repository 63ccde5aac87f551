#pragma once
// Picks the remote-configuration backend from the --remote-config value:
//   ""            the game's own file, remote_config.json in the content folder
//   "none"        unavailable (the dependency check fails; built-in defaults apply)
//   "http://..." / "https://..."  GET of a JSON object, 5 s time-out (needs http)
//   anything else a path to a local JSON file
#include <memory>
#include <string>

#include "platform/services/RemoteConfigService.h"

namespace engine {

class HttpClient;

std::unique_ptr<RemoteConfigService> MakeRemoteConfigService(const std::string& source, HttpClient* http);

}  // namespace engine
