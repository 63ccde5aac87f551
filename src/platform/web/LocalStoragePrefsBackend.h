#pragma once
// The stored preferences of the browser build: every key in one JSON record
// under one localStorage item ("burl.prefs" by default), so a flush lands
// whole or not at all and a reload finds what the last flush left.
//
// We weighed one item per key: a flush would then be many writes, and a tab
// closed halfway would leave half of it. One record costs rewriting all keys
// on every flush, which for the game's few kilobytes is nothing.
//
// The record's text is PrefsRecord's. A record that cannot be read is
// kept aside under "<item>.corrupt" and the game starts fresh; storage that
// cannot be written (a private window, a full quota) leaves the flush pending
// and the values in memory for this visit, said once in the log.
#include <map>
#include <string>

#include "platform/storage/PrefsBackend.h"

namespace engine {

class LocalStoragePrefsBackend : public PrefsBackend {
public:
    static constexpr const char* kDefaultItem = "burl.prefs";

    explicit LocalStoragePrefsBackend(std::string item = kDefaultItem);

    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    bool Has(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    std::vector<PrefEntry> Entries() const override;

private:
    std::string item_;
    std::map<std::string, PrefValue> values_;
    bool dirty_ = false;
    bool warnedUnsaved_ = false;
};

}  // namespace engine
