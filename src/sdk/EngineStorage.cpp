/*
 * Wraps the engine's preference store for the SDK. Each setter and Delete changes the value and
 * then calls Save, while the reads go straight to Prefs and keep no copy here.
 */
#include "sdk/EngineStorage.h"

#include "platform/storage/Prefs.h"

namespace Kelm::Internal::Storage {

void EngineStorage::SetString(const std::string& key, const std::string& value) {
    engine::Prefs::SetString(key, value);
    // Save has to follow the change; run first, it would leave this value out of the flush.
    engine::Prefs::Save();
}
void EngineStorage::SetInt(const std::string& key, int value) {
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
}
void EngineStorage::SetFloat(const std::string& key, float value) {
    engine::Prefs::SetFloat(key, value);
    engine::Prefs::Save();
}
std::string EngineStorage::GetString(const std::string& key, const std::string& def) const {
    return engine::Prefs::GetString(key, def);
}
int EngineStorage::GetInt(const std::string& key, int def) const { return engine::Prefs::GetInt(key, def); }
float EngineStorage::GetFloat(const std::string& key, float def) const { return engine::Prefs::GetFloat(key, def); }
bool EngineStorage::HasKey(const std::string& key) const { return engine::Prefs::HasKey(key); }
void EngineStorage::Delete(const std::string& key) {
    engine::Prefs::DeleteKey(key);
    engine::Prefs::Save();
}

}  // namespace Kelm::Internal::Storage
