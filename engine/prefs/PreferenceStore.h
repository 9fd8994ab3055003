#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A key-value store of typed entries (int, float, text), the game's one place for settings and
// progress.
//
// Reads always see the latest writes: every entry is kept in memory. Nothing reaches storage until
// Save(), which writes every change made since the last successful save in one go; a store
// backed by a file makes that one transaction, so after a crash each key holds either its value
// from before the save or its value from after it.
//
// Each entry has exactly one type, the type of its last write. A read with another type's getter
// gives the caller's default (GetInt on a float entry returns the default); HasKey is true whatever
// the type.
//
// An entry found in storage that cannot be read (damaged, of an unknown type) is present all the
// same: HasKey is true, Keys() lists it, and every getter gives the caller's default. Callers that
// set up defaults for absent keys therefore never write over it; writing or deleting the key
// replaces it.
//
// Subclasses decide where changes go by implementing WriteChanges(). Not thread-safe: use it from
// the main thread.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The stored value, or `def` when the key is absent or holds another type.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    // Stores the value under the key, replacing any entry of any type.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // True when the key holds an entry of any type, readable or not.
    bool HasKey(const std::string& key) const;
    // True when the key holds an entry that a getter of its type reads (false when absent or
    // unreadable).
    bool IsReadable(const std::string& key) const;
    // Removes the key; nothing happens when it is absent.
    void DeleteKey(const std::string& key);
    // Removes every entry.
    void DeleteAll();

    // Every key, unreadable entries' included, in ascending byte order.
    std::vector<std::string> Keys() const;
    // True when there are changes since the last successful Save().
    bool Dirty() const;

    // Writes every change since the last successful save. True when they are stored (or there
    // was nothing to store). On failure an error is logged, nothing is half-written, and the
    // changes stay pending so a later Save() can retry.
    bool Save();
    // True once a Save() of this store has failed, even when a later one stored everything.
    bool SaveHasFailed() const { return m_saveFailed; }

protected:
    PreferenceStore() = default;

    using Value = std::variant<int, float, std::string>;

    // One key's change: its new value, or none when it was deleted.
    struct Change {
        std::string key;
        std::optional<Value> value;
    };

    // Everything to write on a save. When `deleteAll` is set, every stored entry goes first and
    // `changes` then holds only keys written after that.
    struct ChangeSet {
        bool deleteAll = false;
        std::vector<Change> changes;
    };

    // Stores the changes all together or not at all. Returns false (having logged why) when
    // nothing was stored.
    virtual bool WriteChanges(const ChangeSet& changes) = 0;

    // Puts an entry read from storage into memory without marking it changed. Meant for
    // subclasses filling the store when they open.
    void LoadEntry(const std::string& key, Value value);
    // Records a key found in storage whose entry cannot be read (see above), without marking it
    // changed. Ignored when a readable entry of that key was loaded.
    void LoadUnreadableEntry(const std::string& key);

private:
    const Value* Find(const std::string& key) const;
    void Set(const std::string& key, Value value);

    std::map<std::string, Value> m_entries;
    std::set<std::string> m_unreadableKeys; // in storage, unreadable, not written since
    std::set<std::string> m_changedKeys;    // written or deleted since the last save
    bool m_deleteAllPending = false;        // DeleteAll() since the last save
    bool m_saveFailed = false;
};

} // namespace engine
