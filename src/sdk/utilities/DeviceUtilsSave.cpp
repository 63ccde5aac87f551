/*
 * Keeps the store name in the platform's preferences under two separate keys, so writing one
 * leaves the other alone; DeviceUtils::StoreName chooses between them.
 */
#include "sdk/utilities/DeviceUtilsSave.h"

#include "platform/storage/Prefs.h"

std::string DeviceUtilsSave::StoreName() { return engine::Prefs::GetString("INSTALLED_STORENAME", ""); }
void DeviceUtilsSave::SetStoreName(const std::string& name) { engine::Prefs::SetString("INSTALLED_STORENAME", name); }
std::string DeviceUtilsSave::OldStoreName() { return engine::Prefs::GetString("BRASKLYTICS_STORENAME", ""); }
void DeviceUtilsSave::SetOldStoreName(const std::string& name) { engine::Prefs::SetString("BRASKLYTICS_STORENAME", name); }
