#pragma once
// Reads the remote-values document shared by the file and HTTP backends: one
// JSON object of key -> value. Strings are taken as they are, numbers and
// booleans as their JSON text, null is skipped. A value nested deeper than
// the remote-settings limit (InputLimits) is left out with a warning naming
// its key; the other keys still count.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class RemoteConfigJson {
public:
    // Nothing (and the reason in error) when the text is not one JSON object.
    static std::optional<std::map<std::string, std::string>> Parse(std::string_view text, std::string* error);
};

}  // namespace engine
