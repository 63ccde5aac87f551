#pragma once
// Remote values from a local JSON file, answered at once. The default game
// file is "remote_config.json" in the content folder; the command line may
// name any other file.
#include <string>

#include "platform/services/RemoteConfigBackend.h"

namespace engine {

class RemoteConfigFileBackend : public RemoteConfigBackend {
public:
    // A name inside the content folder.
    static RemoteConfigFileBackend FromContent(std::string name);
    // A path on disk chosen by the user.
    static RemoteConfigFileBackend FromPath(std::string path);

    RemoteConfigDependencyStatus CheckDependencies() override { return RemoteConfigDependencyStatus::Available; }
    void Fetch(std::function<void(RemoteConfigFetchResult)> done) override;
    std::string Describe() const override;

    const std::string& location() const { return location_; }
    bool inContent() const { return inContent_; }

private:
    RemoteConfigFileBackend(std::string location, bool inContent) : location_(std::move(location)), inContent_(inContent) {}
    std::string location_;
    bool inContent_;
};

}  // namespace engine
