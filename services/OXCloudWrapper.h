#pragma once
#include <map>
#include <string>

// The player's cloud-save switch and the key set of the last downloaded cloud record.
class OXCloudWrapper {
public:
    OXCloudWrapper() = delete;

    static constexpr const char* kCloudEnabledKey = "iCloudEnabled";

    // The switch, kept in the plain integer "iCloudEnabled" (1 on; absent or anything else off).
    static bool CloudEnabled();
    // Writes the switch there (1 or 0).
    static void SetCloudEnabled(bool enabled);

    // The float under the key in the downloaded record; the default when the record has no such
    // key or its text does not parse as a float.
    static float GetFloat(const std::string& key, float defaultValue);
    // Replaces the downloaded record (key -> decimal text).
    static void SetDownloadedRecord(std::map<std::string, std::string> record);
    static const std::map<std::string, std::string>& DownloadedRecord() { return s_record; }

private:
    static std::map<std::string, std::string> s_record;
};
