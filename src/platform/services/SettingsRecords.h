#pragma once
// Settings records: authored JSON objects in content/settings/<name>.json,
// loaded by name ("KelmSettings", "UserConsentSettings", ...). A record that
// is absent, unreadable or not a JSON object loads as nothing (the reason is
// logged once per load). Tests and the command line can put a record in place
// of the file, or hide one, without touching the content folder.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class SettingsRecords {
public:
    static std::optional<nlohmann::json> Load(const std::string& name);

    // From now on Load(name) answers `record` (nothing: the record is missing).
    static void SetOverride(const std::string& name, std::optional<nlohmann::json> record);
    // Values merged over the loaded record's top-level keys (e.g. a probe address from a flag).
    static void SetPatch(const std::string& name, nlohmann::json patch);
    static void ClearOverrides();
};

}  // namespace engine
