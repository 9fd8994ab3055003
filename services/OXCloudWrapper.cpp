/*
 * Keeps the cloud switch in the player preferences but the downloaded record in a static map,
 * which is empty until SetDownloadedRecord fills it.
 */
#include "services/OXCloudWrapper.h"

#include "foundation/PlayerPrefsWrapper.h"

std::map<std::string, std::string> OXCloudWrapper::s_record;

bool OXCloudWrapper::CloudEnabled() { return PlayerPrefsWrapper::GetInt(kCloudEnabledKey, 0) == 1; }

void OXCloudWrapper::SetCloudEnabled(bool enabled) { PlayerPrefsWrapper::SetInt(kCloudEnabledKey, enabled ? 1 : 0); }

float OXCloudWrapper::GetFloat(const std::string& key, float defaultValue) {
    auto it = s_record.find(key);
    if (it == s_record.end()) return defaultValue;
    return PlayerPrefsWrapper::ParseFloat(it->second, defaultValue);
}

// The whole map is replaced, not merged: a key missing from the new record makes GetFloat return
// its default again.
void OXCloudWrapper::SetDownloadedRecord(std::map<std::string, std::string> record) { s_record = std::move(record); }
