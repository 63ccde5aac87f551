/*
 * Keeps preferences in an in-memory map, where setting a key replaces both its value and its type.
 */
#include "platform/storage/MemoryPrefsBackend.h"

namespace engine {

std::optional<PrefValue> MemoryPrefsBackend::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}
void MemoryPrefsBackend::Set(const std::string& key, const PrefValue& value) { values_[key] = value; }
bool MemoryPrefsBackend::Has(const std::string& key) const { return values_.count(key) != 0; }
void MemoryPrefsBackend::Delete(const std::string& key) { values_.erase(key); }
void MemoryPrefsBackend::DeleteAll() { values_.clear(); }
// Nothing is written anywhere; the call is counted and reports success.
bool MemoryPrefsBackend::Save() {
    ++saveCount_;
    return true;
}
// Returns copies in key order, as std::map iterates, so later changes do not affect the list.
std::vector<PrefEntry> MemoryPrefsBackend::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (auto& [k, v] : values_) out.push_back({k, v});
    return out;
}

}  // namespace engine
