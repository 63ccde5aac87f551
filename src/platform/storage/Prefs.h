#pragma once
// The player's stored preferences: small int, float and string values by key.
//
// Writes are visible to readers at once; Save() flushes them (one transaction
// on the SQLite backend). A key keeps the type it was last written with, and
// reading it as another type returns the caller's default. Calls may come from
// any thread; they are serialised here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/PrefsBackend.h"

namespace engine {

class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Flushes every write since the last Save; true when it landed.
    static bool Save();

    // The stored value with its type, or nothing.
    static std::optional<PrefValue> Get(const std::string& key);
    // Every key with type and value, sorted by key.
    static std::vector<PrefEntry> Entries();
    // All preferences as one JSON object {"key": value, ...}, keys sorted; ints
    // and floats as numbers, strings as strings (bad UTF-8 replaced by U+FFFD).
    // indent < 0 gives one line.
    static std::string ToJson(int indent = -1);

    // The default is a fresh memory backend; null puts a fresh one back.
    static void SetBackend(std::shared_ptr<PrefsBackend> backend);
    static std::shared_ptr<PrefsBackend> Backend();
};

}  // namespace engine
