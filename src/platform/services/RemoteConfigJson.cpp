#include "platform/services/RemoteConfigJson.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<std::map<std::string, std::string>> RemoteConfigJson::Parse(std::string_view text, std::string* error) {
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object of key -> value";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (auto& [key, value] : j.items()) {
        if (value.is_null()) continue;
        if (value.is_string())
            out[key] = value.get<std::string>();
        else
            out[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return out;
}

}  // namespace engine
