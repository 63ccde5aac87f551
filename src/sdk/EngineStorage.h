#pragma once
// The SDK's view of the stored preferences: every write and delete is flushed
// to disk at once, so an SDK value survives a crash right after it was set.
#include <string>

#include "sdk/AutoSingleton.h"

namespace Kelm::Internal::Storage {

class EngineStorage : public Components::AutoSingleton<EngineStorage> {
public:
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    bool HasKey(const std::string& key) const;
    void Delete(const std::string& key);

private:
    friend class Components::AutoSingleton<EngineStorage>;
    EngineStorage() = default;
};

}  // namespace Kelm::Internal::Storage
