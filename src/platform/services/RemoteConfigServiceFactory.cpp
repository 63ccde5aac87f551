/*
 * Builds a remote-configuration service around the one backend that the source text selects, and
 * hands both to the caller as a single owned object.
 */
#include "platform/services/RemoteConfigServiceFactory.h"

#include "platform/services/RemoteConfigFileBackend.h"
#include "platform/services/RemoteConfigHttpBackend.h"
#include "platform/services/RemoteConfigUnavailableBackend.h"

namespace engine {

std::unique_ptr<RemoteConfigService> MakeRemoteConfigService(const std::string& source, HttpClient* http) {
    std::unique_ptr<RemoteConfigBackend> backend;
    if (source.empty())
        backend = std::make_unique<RemoteConfigFileBackend>(RemoteConfigFileBackend::FromContent("remote_config.json"));
    else if (source == "none")
        backend = std::make_unique<RemoteConfigUnavailableBackend>();
    else if (source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0)
        backend = std::make_unique<RemoteConfigHttpBackend>(source, http);
    else
        backend = std::make_unique<RemoteConfigFileBackend>(RemoteConfigFileBackend::FromPath(source));
    return std::make_unique<RemoteConfigService>(std::move(backend));
}

}  // namespace engine
