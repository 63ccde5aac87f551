/*
 * Answers a settings lookup from an in-memory override or, failing that, the JSON file, then lays
 * any patch over the result. Overrides and patches sit in two maps behind one mutex. Load copies
 * its entries under the lock and does the file reading and parsing after releasing it.
 */
#include "platform/services/SettingsRecords.h"

#include <cctype>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::map<std::string, std::optional<nlohmann::json>> g_overrides;
std::map<std::string, nlohmann::json> g_patches;

// The name becomes part of a file path, so separators and dots must not pass: "../x" fails at its
// first character. The cast matters because isalnum is undefined for negative char values.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}
}  // namespace

std::optional<nlohmann::json> SettingsRecords::Load(const std::string& name) {
    std::optional<nlohmann::json> record;
    nlohmann::json patch;
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_patches.find(name); it != g_patches.end()) patch = it->second;
        if (auto it = g_overrides.find(name); it != g_overrides.end()) {
            record = it->second;
            // An entry holding nothing hides the record, so neither the file nor a patch can bring
            // it back; a name with no entry goes on to the file.
            if (!record) return std::nullopt;
        }
    }
    if (!record) {
        if (!IsPlainName(name)) {
            Log::Error("Settings record name refused: " + name);
            return std::nullopt;
        }
        auto text = Resources::LoadText("settings/" + name + ".json");
        if (!text) return std::nullopt;
        try {
            record = nlohmann::json::parse(*text);
        } catch (const std::exception& e) {
            Log::Error("Settings record " + name + " is not valid JSON: " + e.what());
            return std::nullopt;
        }
        if (!record->is_object()) {
            Log::Error("Settings record " + name + " is not a JSON object");
            return std::nullopt;
        }
    }
    // The merge is shallow: patch {"a":{"x":5}} over {"a":{"x":1,"y":2}} leaves {"a":{"x":5}}.
    // With no patch stored, the value is null and this is skipped.
    if (patch.is_object())
        for (auto& [key, value] : patch.items()) (*record)[key] = value;
    return record;
}

void SettingsRecords::SetOverride(const std::string& name, std::optional<nlohmann::json> record) {
    std::lock_guard lock(g_mutex);
    g_overrides[name] = std::move(record);
}

void SettingsRecords::SetPatch(const std::string& name, nlohmann::json patch) {
    std::lock_guard lock(g_mutex);
    g_patches[name] = std::move(patch);
}

void SettingsRecords::ClearOverrides() {
    std::lock_guard lock(g_mutex);
    g_overrides.clear();
    g_patches.clear();
}

}  // namespace engine
