/*
 * Keeps the preferences in memory and copies them to and from one text item in the browser's
 * storage. The constructor reads the item once; from then on lookups and changes work on values_
 * alone, and Save writes the whole map back. Changes raise dirty_, so a Save with nothing new
 * returns without encoding or writing.
 */
#include "platform/web/LocalStoragePrefsBackend.h"

#include "platform/core/Log.h"
#include "platform/storage/PrefsRecord.h"
#include "platform/web/BrowserStorage.h"

namespace engine {

LocalStoragePrefsBackend::LocalStoragePrefsBackend(std::string item) : item_(std::move(item)) {
    auto text = BrowserStorage::Get(item_);
    if (!text) return;  // a first visit (or storage that cannot be read)
    std::string error;
    if (!PrefsRecord::Decode(*text, values_, error)) {
        // Kept for a look by hand; the game starts as on a first visit.
        BrowserStorage::Set(item_ + ".corrupt", *text);
        // With the item gone, the next visit does not meet the same unreadable text again.
        BrowserStorage::Remove(item_);
        Log::Warning("Stored preferences were unreadable (" + error + "); kept aside as " + item_ +
                     ".corrupt, starting fresh");
    }
}

std::optional<PrefValue> LocalStoragePrefsBackend::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void LocalStoragePrefsBackend::Set(const std::string& key, const PrefValue& value) {
    auto it = values_.find(key);
    // Setting an equal value is not a change and causes no rewrite.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

bool LocalStoragePrefsBackend::Has(const std::string& key) const { return values_.count(key) != 0; }

void LocalStoragePrefsBackend::Delete(const std::string& key) {
    // erase returns how many entries went, 0 or 1, so deleting an absent key asks for no write.
    if (values_.erase(key)) dirty_ = true;
}

void LocalStoragePrefsBackend::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool LocalStoragePrefsBackend::Save() {
    if (!dirty_) return true;
    if (!BrowserStorage::Set(item_, PrefsRecord::Encode(values_))) {
        if (!warnedUnsaved_)
            Log::Warning("The browser's storage refused the preferences (private window or full); they last "
                         "only this visit");
        warnedUnsaved_ = true;
        // dirty_ is still true here, so the next Save tries again even without a new change.
        return false;
    }
    dirty_ = false;
    return true;
}

std::vector<PrefEntry> LocalStoragePrefsBackend::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
}

}  // namespace engine
