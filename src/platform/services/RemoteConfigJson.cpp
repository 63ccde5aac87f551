#include "platform/services/RemoteConfigJson.h"

#include <nlohmann/json.hpp>

#include "platform/core/InputLimits.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// One "key": value member of the outermost object, as spans of the text.
struct Member {
    std::string_view key;    // with its quotes
    std::string_view value;  // from its first to its last character
};

// Splits the outermost object into members without building a tree, so a
// value nested too deep to parse safely can be named and left out on its own.
// Nothing when the text is not an object at the top.
std::optional<std::vector<Member>> SplitMembers(std::string_view text) {
    std::vector<Member> out;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    };
    auto skipString = [&]() -> bool {  // text[i] == '"'
        for (++i; i < text.size(); ++i) {
            if (text[i] == '\\')
                ++i;
            else if (text[i] == '"') {
                ++i;
                return true;
            }
        }
        return false;
    };
    skipBlanks();
    if (i >= text.size() || text[i] != '{') return std::nullopt;
    ++i;
    while (true) {
        skipBlanks();
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '}') return out;
        if (text[i] == ',') {
            ++i;
            continue;
        }
        if (text[i] != '"') return std::nullopt;
        std::size_t keyStart = i;
        if (!skipString()) return std::nullopt;
        Member m;
        m.key = text.substr(keyStart, i - keyStart);
        skipBlanks();
        if (i >= text.size() || text[i] != ':') return std::nullopt;
        ++i;
        skipBlanks();
        std::size_t valueStart = i;
        int depth = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '"') {
                if (!skipString()) return std::nullopt;
                if (depth == 0) break;
                continue;
            }
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (depth == 0) break;  // the end of the outer object
                --depth;
                ++i;
                if (depth == 0) break;
                continue;
            }
            if (depth == 0 && c == ',') break;
            ++i;
        }
        std::size_t valueEnd = i;
        while (valueEnd > valueStart && (text[valueEnd - 1] == ' ' || text[valueEnd - 1] == '\t' ||
                                         text[valueEnd - 1] == '\n' || text[valueEnd - 1] == '\r'))
            --valueEnd;
        m.value = text.substr(valueStart, valueEnd - valueStart);
        out.push_back(m);
    }
}

void Add(std::map<std::string, std::string>& out, const std::string& key, const nlohmann::json& value) {
    if (value.is_null()) return;
    if (value.is_string())
        out[key] = value.get<std::string>();
    else
        out[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<std::map<std::string, std::string>> RemoteConfigJson::Parse(std::string_view text, std::string* error) {
    const JsonLimits& limits = InputLimits::kRemoteSettings;
    if (text.size() > limits.maxBytes) {
        if (error) *error = "more than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    if (text.find('\0') != std::string_view::npos) {  // the parser would stop there and take the rest as read
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    if (InputLimits::JsonDepth(text, limits.maxDepth) > limits.maxDepth) {
        // Too deep to take in one piece: keep the members that are not, and
        // name the ones left out.
        auto members = SplitMembers(text);
        if (!members) {
            if (error) *error = "not a JSON object of key -> value";
            return std::nullopt;
        }
        for (const auto& m : *members) {
            auto key = nlohmann::json::parse(m.key.begin(), m.key.end(), nullptr, false);
            if (!key.is_string()) {
                if (error) *error = "not valid JSON";
                return std::nullopt;
            }
            const std::string name = key.get<std::string>();
            if (InputLimits::JsonDepth(m.value, limits.maxDepth - 1) > limits.maxDepth - 1) {
                std::string shown(m.value.substr(0, 24));
                Log::Warning("RemoteConfig: the value of \"" + name + "\" (" + std::to_string(m.value.size()) +
                             " bytes, starting " + shown + "...) is nested deeper than " +
                             std::to_string(limits.maxDepth - 1) + " levels; the key is left out");
                continue;
            }
            auto value = nlohmann::json::parse(m.value.begin(), m.value.end(), nullptr, false);
            if (value.is_discarded()) {
                if (error) *error = "not valid JSON";
                return std::nullopt;
            }
            Add(out, name, value);
        }
        return out;
    }
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object of key -> value";
        return std::nullopt;
    }
    for (auto& [key, value] : j.items()) Add(out, key, value);
    return out;
}

}  // namespace engine
