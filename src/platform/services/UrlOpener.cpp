/*
 * Checks that a link is a plain web address and records the accepted ones without opening them.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

namespace engine {

bool UrlOpener::IsWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://"))) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\'' || c == '`') return false;
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open a link that is not a web address");
        return false;
    }
    opened_.push_back(url);
    Log::Info("Open link " + url);
    return true;
}

}  // namespace engine
