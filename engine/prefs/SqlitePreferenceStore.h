#pragma once
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A preference store kept in one SQLite file.
//
// File format: table `prefs` (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value), with
// type 1 = int (value INTEGER), 2 = float (value REAL; NULL stands for NaN), 3 = text (value TEXT);
// PRAGMA application_id marks the file as ours and PRAGMA user_version holds the format version.
// Rollback journal with synchronous=FULL, and each Save() is one transaction, so a crash or kill
// at any moment leaves every key at its value from before or after that save.
//
// Opening loads every entry into memory. A file that is not a readable store of ours (not SQLite,
// another program's, corrupt, another schema, a table the store's statements cannot work on such
// as one without its key constraint or a view, a newer format version) is kept as found (the only
// write it may see is SQLite rolling back an interrupted save in a file marked as ours): it is
// renamed to "<path>.unreadable-<YYYYMMDD-HHMMSS>" (with "-<n>" added when that name is taken),
// together with any journal beside it, an error naming both paths is logged, and a fresh store is
// started at the original path. A file is set aside only when a second attempt, on a fresh
// connection, finds it unreadable too; a failing read (a bad disk) never sets a file aside.
//
// Only rows whose key is text are entries. A single entry that cannot be read (unknown type,
// value of the wrong kind, a key stored as a blob) is logged with its key and counts as present
// (HasKey is true, every getter gives the default), so nothing that fills in absent keys writes
// over it; it stays in the file untouched until the key is written again (which also removes the
// key's blob rows) or DeleteAll() is saved.
//
// When the file cannot be opened at all (no permission, locked by another program, I/O error) the
// error is logged, the store starts empty in memory and every Save() fails; the file is left
// alone.
//
// The destructor does not save: call Save() before letting the store go.
class SqlitePreferenceStore : public PreferenceStore {
public:
    // How long a save or the opening waits for another connection's lock before failing.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

    // Opens or creates the store at `path`, creating missing parent directories.
    explicit SqlitePreferenceStore(std::string path, std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~SqlitePreferenceStore() override;

    // The file this store keeps its entries in.
    const std::string& Path() const { return m_path; }
    // True when the store is backed by its file, false when it could not be opened.
    bool IsOpen() const { return m_db != nullptr; }
    // Where an unreadable file found at open was moved; empty when none was.
    const std::string& SetAsidePath() const { return m_setAsidePath; }

    // dataDir + "/prefs.sqlite".
    static std::string DefaultPath(const std::string& dataDir);
    // $XDG_DATA_HOME/appFolder when XDG_DATA_HOME is an absolute path, else
    // $HOME/.local/share/appFolder; the directories are created when missing (a failure is logged).
    static std::string DefaultDataDir(const std::string& appFolder);

protected:
    bool WriteChanges(const ChangeSet& changes) override;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // How opening the file went.
    enum class OpenResult { Opened, Unreadable, Failed };

    void Open();
    // One attempt at opening: the header check, then the connection and its checks; closed again
    // unless it opened.
    OpenResult OpenOnce(std::string& reason);
    // Looks at the file's header before SQLite touches the file, so a file of another kind or
    // another program (and any journal beside it) is set aside exactly as it was found.
    OpenResult CheckHeader(std::string& reason) const;
    OpenResult TryOpen(std::string& reason);
    OpenResult CheckSchema(std::string& reason);
    OpenResult LoadEntries(std::string& reason);
    bool CreateSchema(std::string& reason);
    OpenResult PrepareStatements(std::string& reason);
    // How a statement that failed to prepare on the opened file counts.
    OpenResult PrepareFailure() const;
    bool SetAside(std::string& newPath);
    bool Execute(const char* sql, std::string& reason);
    Statement Prepare(const char* sql, std::string& reason);
    std::string LastError() const;
    void Close();

    std::string m_path;
    std::chrono::milliseconds m_busyTimeout;
    std::string m_setAsidePath;
    Database m_db;
    Statement m_upsert;
    Statement m_deleteOne;
    Statement m_deleteAll;
    Statement m_deleteNonTextKey;
    // Keys whose bytes the file also holds as a non-text key; those rows go when the key is saved.
    std::set<std::string> m_nonTextKeys;
};

} // namespace engine
