#pragma once
#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Values that are settings rather than code (service identifiers, addresses, keys and salts), by
// name. They come from content/settings.json and then from an optional "settings.json" in the
// user's data folder, whose values override. Both are one JSON object of key -> value; keys that
// begin with "_" are notes and are skipped. Secrets are shipped as empty values the user fills in.
//
// A file that cannot be read or parsed (not a regular file, not one JSON object, nested too deep,
// a key twice) is logged as an error naming it and keeps the values read so far; the program treats
// it like bad content and does not start. Values are never logged. Main thread only.
class Settings {
public:
    Settings() = delete;

    static constexpr const char* kFileName = "settings.json";

    // Forgets every value, then reads contentDir/settings.json and, when it exists,
    // dataDir/settings.json. False when a file that exists could not be read.
    static bool Load(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir);
    // Merges the values of one JSON object read from the stream over the current ones; `fileName`
    // names it in errors. False (nothing merged) when it is not a JSON object.
    static bool LoadFromStream(std::istream& in, const std::string& fileName);

    // The text value of the key; `def` when the key is absent or its value is not a text (the
    // latter logged as an error naming the file and key).
    static std::string GetString(std::string_view key, std::string_view def = "");
    // True when the key holds a text that is not empty.
    static bool HasValue(std::string_view key);
    // Sets a value in memory only (tests, command-line overrides).
    static void SetString(std::string_view key, std::string_view value);
    // Forgets every value.
    static void Clear();

private:
    struct Entry {
        nlohmann::json value;
        std::string file;
    };
    static bool LoadFile(const std::filesystem::path& path, bool required);
    static std::map<std::string, Entry, std::less<>> s_values;
};
