/*
 * Reads the whole file, parses it and calls done before Fetch returns. inContent_ selects between
 * the resource loader and a plain disk read; both end in the same optional text, so the checks
 * after it are shared, and failures carry the name that Describe gives.
 */
#include "platform/services/RemoteConfigFileBackend.h"

#include <fstream>
#include <sstream>

#include "platform/core/Resources.h"
#include "platform/services/RemoteConfigJson.h"

namespace engine {

RemoteConfigFileBackend RemoteConfigFileBackend::FromContent(std::string name) { return {std::move(name), true}; }
RemoteConfigFileBackend RemoteConfigFileBackend::FromPath(std::string path) { return {std::move(path), false}; }

std::string RemoteConfigFileBackend::Describe() const {
    return std::string("file ") + (inContent_ ? "content/" : "") + location_;
}

void RemoteConfigFileBackend::Fetch(std::function<void(RemoteConfigFetchResult)> done) {
    std::optional<std::string> text;
    if (inContent_) {
        text = Resources::LoadText(location_);
    } else {
        std::ifstream in(location_, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
    }
    // On the disk path, a file that opens but is empty still yields a set text and goes on to the
    // parser.
    if (!text) {
        done(RemoteConfigFetchResult::Failure("cannot read " + Describe()));
        return;
    }
    std::string error;
    auto values = RemoteConfigJson::Parse(*text, &error);
    if (!values) {
        done(RemoteConfigFetchResult::Failure(Describe() + ": " + error));
        return;
    }
    done(RemoteConfigFetchResult::Success(std::move(*values)));
}

}  // namespace engine
