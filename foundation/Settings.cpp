/*
 * Keeps one process-wide table of named JSON values, each with the file it came from. Load empties
 * the table and merges the content file, then the user's file, through LoadFile and
 * LoadFromStream; a later value replaces an earlier one of the same key. The readers only look
 * into that table, so before Load they find nothing but what SetString put there, and Load drops
 * that too.
 */
#include "foundation/Settings.h"

#include <sstream>
#include <utility>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

std::map<std::string, Settings::Entry, std::less<>> Settings::s_values;

bool Settings::Load(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir) {
    Clear();
    bool ok = LoadFile(contentDir / kFileName, true);
    // LoadFile stands left of && so that the user's file is read even when the content file
    // failed.
    if (!dataDir.empty()) ok = LoadFile(dataDir / kFileName, false) && ok;
    return ok;
}

bool Settings::LoadFile(const std::filesystem::path& path, bool required) {
    std::error_code ec;
    // exists() follows links, so a link whose target is gone reads as absent; the second test
    // sends it on to the read instead of passing over it silently.
    if (!std::filesystem::exists(path, ec) && !std::filesystem::is_symlink(path, ec)) {
        if (required) engine::Log::Warning("Settings: " + path.string() + " is missing; every setting is empty");
        return !required;
    }
    std::string text;
    if (std::string why; !engine::DataFile::Read(path, engine::DataFile::kMaxJsonBytes, text, why)) {
        engine::Log::Error("Settings: cannot read " + path.string() + ": " + why + "; its values are ignored");
        return false;
    }
    std::istringstream in(std::move(text));
    return LoadFromStream(in, path.string());
}

bool Settings::LoadFromStream(std::istream& in, const std::string& fileName) {
    nlohmann::json doc;
    std::string why;
    // An empty reason here means that the text parsed but its top level is, say, an array.
    if (!engine::DataFile::ReadJson(in, doc, why) || !doc.is_object()) {
        engine::Log::Error("Settings: " + fileName + (why.empty() ? " is not a JSON object" : ": " + why) +
                           "; its values are ignored");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;
        s_values[it.key()] = Entry{std::move(it.value()), fileName};
    }
    return true;
}

std::string Settings::GetString(std::string_view key, std::string_view def) {
    auto it = s_values.find(key);
    if (it == s_values.end()) return std::string(def);
    if (!it->second.value.is_string()) {
        engine::Log::Error("Settings: " + it->second.file + ": " + std::string(key) + ": expected a text");
        return std::string(def);
    }
    return it->second.value.get<std::string>();
}

bool Settings::HasValue(std::string_view key) {
    // Unlike GetString, a value of another type gives false without an error.
    auto it = s_values.find(key);
    return it != s_values.end() && it->second.value.is_string() && !it->second.value.get<std::string>().empty();
}

void Settings::SetString(std::string_view key, std::string_view value) {
    s_values[std::string(key)] = Entry{nlohmann::json(std::string(value)), "(set in code)"};
}

void Settings::Clear() { s_values.clear(); }
