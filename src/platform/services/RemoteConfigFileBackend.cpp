/*
 * Reads a JSON file and turns it into remote values in one synchronous pass. Fetch picks the
 * reader by where the file lives, then both routes share the same parsing. Each outcome calls done
 * once, before Fetch returns, so callers must be ready for the callback to run inside their own
 * call.
 */
#include "platform/services/RemoteConfigFileBackend.h"

#include "platform/core/InputLimits.h"
#include "platform/core/OutsideFile.h"
#include "platform/core/Resources.h"
#include "platform/services/RemoteConfigJson.h"

namespace engine {

RemoteConfigFileBackend RemoteConfigFileBackend::FromContent(std::string name) { return {std::move(name), true}; }
RemoteConfigFileBackend RemoteConfigFileBackend::FromPath(std::string path) { return {std::move(path), false}; }

std::string RemoteConfigFileBackend::Describe() const {
    // For example, "remote_config.json" in content gives "file content/remote_config.json"; a
    // user's path is shown unchanged.
    return std::string("file ") + (inContent_ ? "content/" : "") + location_;
}

void RemoteConfigFileBackend::Fetch(std::function<void(RemoteConfigFetchResult)> done) {
    std::optional<std::string> text;
    if (inContent_) {
        text = Resources::LoadText(location_);
    } else {
        // The user's file: a regular file within the remote settings' size, read
        // within the remote step's time, or refused with the reason.
        auto file = OutsideFile::Read(location_, InputLimits::kRemoteSettings.maxBytes);
        if (file.status != OutsideFile::Status::Ok) {
            done(RemoteConfigFetchResult::Failure("cannot read " + Describe() + " (" + file.error + ")"));
            return;
        }
        text = std::move(file.text);
    }
    // Only a content load can be empty here; the other route has already returned with its own
    // reason.
    if (!text) {
        done(RemoteConfigFetchResult::Failure("cannot read " + Describe()));
        return;
    }
    std::string error;
    // A value nested too deep is dropped alone with a warning, while malformed JSON fails the
    // whole fetch. "{}" succeeds with no values.
    auto values = RemoteConfigJson::Parse(*text, &error);
    if (!values) {
        done(RemoteConfigFetchResult::Failure(Describe() + ": " + error));
        return;
    }
    done(RemoteConfigFetchResult::Success(std::move(*values)));
}

}  // namespace engine
