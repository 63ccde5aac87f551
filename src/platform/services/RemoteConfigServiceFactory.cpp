#include "platform/services/RemoteConfigServiceFactory.h"

#include "platform/services/RemoteConfigFileBackend.h"
#include "platform/services/RemoteConfigHttpBackend.h"
#include "platform/services/RemoteConfigUnavailableBackend.h"

namespace engine {

std::unique_ptr<RemoteConfigService> MakeRemoteConfigService(const std::string& spec, HttpClient* http) {
    std::unique_ptr<RemoteConfigBackend> backend;
    if (spec.empty())
        backend = std::make_unique<RemoteConfigFileBackend>(RemoteConfigFileBackend::FromContent("remote_config.json"));
    else if (spec == "none")
        backend = std::make_unique<RemoteConfigUnavailableBackend>();
    else if (spec.rfind("http://", 0) == 0 || spec.rfind("https://", 0) == 0)
        backend = std::make_unique<RemoteConfigHttpBackend>(spec, http);
    else
        backend = std::make_unique<RemoteConfigFileBackend>(RemoteConfigFileBackend::FromPath(spec));
    return std::make_unique<RemoteConfigService>(std::move(backend));
}

}  // namespace engine
