/*
 * Keeps typed entries in memory and tracks which keys differ from storage. Setters and deletes
 * update the maps and mark keys as changed; Save() turns those marks into one ChangeSet for the
 * subclass's WriteChanges() and drops them once it succeeds. The load methods fill the same maps
 * without marking anything.
 */
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <utility>

namespace engine {

// The pointer refers into the map, so it is good only until that entry is erased. Null covers both
// an absent key and an unreadable one.
const PreferenceStore::Value* PreferenceStore::Find(const std::string& key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
    const Value* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : def;
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
    const Value* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
    const Value* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : def;
}

// Shared by the three setters; the argument's exact type picks the variant alternative and so the
// entry's type.
void PreferenceStore::Set(const std::string& key, Value value) {
    m_unreadableKeys.erase(key);
    m_entries.insert_or_assign(key, std::move(value));
    m_changedKeys.insert(key);
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PreferenceStore::HasKey(const std::string& key) const {
    return Find(key) != nullptr || m_unreadableKeys.count(key) > 0;
}

bool PreferenceStore::IsReadable(const std::string& key) const { return Find(key) != nullptr; }

// A key that is in neither container leaves no mark, so deleting it does not make the store dirty.
void PreferenceStore::DeleteKey(const std::string& key) {
    const bool unreadable = m_unreadableKeys.erase(key) > 0;
    if (m_entries.erase(key) > 0 || unreadable) m_changedKeys.insert(key);
}

void PreferenceStore::DeleteAll() {
    m_entries.clear();
    m_unreadableKeys.clear();
    // Earlier marks are pointless once everything goes. SetInt("a", 1), DeleteAll(), SetInt("b",
    // 2) saves as deleteAll plus the single change "b".
    m_changedKeys.clear();
    m_deleteAllPending = true;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size() + m_unreadableKeys.size());
    for (const auto& [key, value] : m_entries) keys.push_back(key);
    keys.insert(keys.end(), m_unreadableKeys.begin(), m_unreadableKeys.end());
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool PreferenceStore::Dirty() const { return m_deleteAllPending || !m_changedKeys.empty(); }

bool PreferenceStore::Save() {
    if (!Dirty()) return true;
    ChangeSet changes;
    changes.deleteAll = m_deleteAllPending;
    changes.changes.reserve(m_changedKeys.size());
    for (const std::string& key : m_changedKeys) {
        const Value* value = Find(key);
        // A marked key without an entry was deleted, which is passed on as an empty value.
        changes.changes.push_back(Change{key, value ? std::optional<Value>(*value) : std::nullopt});
    }
    if (!WriteChanges(changes)) {
        // Nothing here sets this back, and the marks stay in place for a retry.
        m_saveFailed = true;
        return false;
    }
    m_changedKeys.clear();
    m_deleteAllPending = false;
    return true;
}

void PreferenceStore::LoadEntry(const std::string& key, Value value) {
    m_unreadableKeys.erase(key);
    m_entries.insert_or_assign(key, std::move(value));
}

void PreferenceStore::LoadUnreadableEntry(const std::string& key) {
    // The readable entry wins whichever of the two was loaded first.
    if (!m_entries.count(key)) m_unreadableKeys.insert(key);
}

} // namespace engine
