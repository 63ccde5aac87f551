#pragma once
// Preferences that live only as long as the process; what tests use.
#include <map>

#include "platform/storage/PrefsBackend.h"

namespace engine {

class MemoryPrefsBackend : public PrefsBackend {
public:
    std::optional<PrefValue> Get(const std::string& key) const override;
    void Set(const std::string& key, const PrefValue& value) override;
    bool Has(const std::string& key) const override;
    void Delete(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    std::vector<PrefEntry> Entries() const override;

    int SaveCount() const { return saveCount_; }  // how many times Save was called

private:
    std::map<std::string, PrefValue> values_;
    int saveCount_ = 0;
};

}  // namespace engine
