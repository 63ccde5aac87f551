#pragma once
// Where Prefs keeps its keys. Reads and writes go to an in-memory view at once;
// Save() makes everything written since the last Save durable in one step.
// Backends are not thread-safe on their own: the Prefs facade serialises calls.
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/PrefValue.h"

namespace engine {

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, const PrefValue& value) = 0;
    virtual bool Has(const std::string& key) const = 0;
    virtual void Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Flushes pending writes; true when they landed (or there was nothing to do).
    // On failure nothing of the flush lands and the writes stay pending.
    virtual bool Save() = 0;
    // Every key with its value, sorted by key.
    virtual std::vector<PrefEntry> Entries() const = 0;
};

}  // namespace engine
