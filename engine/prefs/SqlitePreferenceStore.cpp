/*
 * Keeps preferences in a single-table SQLite file, one row per key with a type code and a value.
 * The constructor opens the file, checks that it is one of these stores, prepares the write
 * statements and loads the rows into the base class's memory; reads are then served from there. A
 * file that twice proves unreadable is renamed and replaced by a fresh one, while a failure that
 * may pass leaves it alone and the store without a database. Save() comes back through
 * WriteChanges(), which puts the whole change set into one transaction.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/SqliteLibrary.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// "GEMR": marks a SQLite file as one of our preference stores.
constexpr std::int64_t kApplicationId = 0x47454D52;
// Version of the table layout below; a file with a higher one was written by a newer game.
constexpr std::int64_t kFormatVersion = 1;

// Keep the literals in step with kApplicationId (1195724114) and kFormatVersion.
constexpr const char* kCreateSchemaSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "PRAGMA application_id = 1195724114;"
    "PRAGMA user_version = 1;";

// Values of the `type` column.
constexpr std::int64_t kTypeInt = 1;
constexpr std::int64_t kTypeFloat = 2;
constexpr std::int64_t kTypeText = 3;

constexpr const char* kFileName = "prefs.sqlite";
constexpr const char* kUnreadableSuffix = ".unreadable-";
// Files SQLite may keep beside the database; they travel with it when it is set aside.
constexpr const char* kSideFileSuffixes[] = {"-journal", "-wal", "-shm"};
// The SQLite file header: its first bytes, its size, and where it keeps the application id.
constexpr char kSqliteMagic[] = "SQLite format 3"; // followed by its terminating zero
constexpr std::size_t kSqliteHeaderSize = 100;
constexpr std::size_t kApplicationIdOffset = 68;
constexpr int kBitsPerByte = 8;
// How many numbered names to try when the timestamped name is taken.
constexpr int kMaxSetAsideNames = 1000;

const char* kLogPrefix = "Preferences: ";

// Extended result codes keep the primary code in their low byte.
constexpr int kPrimaryCodeMask = 0xff;

// Tells a file whose content is wrong from an operation that failed for another reason; only the
// former may lead to the file being set aside. Extended codes work as well: 267 & 0xff is 11,
// SQLITE_CORRUPT.
bool IsUnreadableCode(int rc) {
    const int primary = rc & kPrimaryCodeMask;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The integrity check reports a page it could not fetch as "unable to get the page. error
// code=N": unless N says the page is corrupt, that is a failing read, not a damaged file.
bool IsReadFailureVerdict(const std::string& verdict) {
    constexpr std::string_view kMarker = "error code=";
    const std::size_t at = verdict.find(kMarker);
    if (at == std::string::npos) return false;
    // atoi stops at the first character that is not a digit. "error code=266" gives 266 & 0xff =
    // 10, an I/O error, so the result is true; code 11 is corruption and gives false.
    const int code = std::atoi(verdict.c_str() + at + kMarker.size());
    return (code & kPrimaryCodeMask) != SQLITE_CORRUPT;
}

// The SQLite entry points: loaded by TryOpen before any database exists.
const SqliteLibrary::Api& Sql() { return SqliteLibrary::Get(); }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, because column_text may convert the value and
    // column_bytes then counts the converted form. Using the length keeps zero bytes inside the
    // text, and a NULL column becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(Sql().column_text(statement, column));
    const int bytes = Sql().column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The pattern literal is there for its size: 15 characters plus the terminating zero, exactly
    // what strftime writes below.
    char text[sizeof "YYYYMMDD-HHMMSS"] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, so a dangling symbolic link counts as existing. A path that cannot
    // be examined has a type other than not_found and counts as existing too, which keeps
    // SetAside() from picking that name.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// "/data//" becomes "/data", while a lone "/" is kept.
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Falls back to the user's password entry when HOME is unset or empty, and gives an empty string
// when that has no folder either.
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    constexpr long kFallbackBufferSize = 16384;
    // sysconf returns -1 when it has no size to suggest, hence the fallback. The fields of the
    // entry point into this buffer, so pw_dir is copied into the returned string before the buffer
    // goes.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : kFallbackBufferSize));
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        *result->pw_dir)
        return result->pw_dir;
    return {};
}

} // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { Sql().close(db); }

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { Sql().finalize(statement); }

// The file is opened and loaded right here. A failure is logged rather than reported to the
// caller: the object still works as a memory store, but saving changes then returns false.
SqlitePreferenceStore::SqlitePreferenceStore(std::string path, std::chrono::milliseconds busyTimeout)
    : m_path(std::move(path)), m_busyTimeout(busyTimeout) {
    Open();
}

// Closes without saving, so changes since the last Save() are lost.
SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

std::string SqlitePreferenceStore::DefaultPath(const std::string& dataDir) { return dataDir + "/" + kFileName; }

// Returns the folder even when creating it failed, so the caller sees the problem later, when the
// store is opened. With HOME "/home/me/" and appFolder "app" the result is
// "/home/me/.local/share/app".
std::string SqlitePreferenceStore::DefaultDataDir(const std::string& appFolder) {
    std::string base;
    // An empty or relative value is passed over, so the data folder does not depend on the current
    // folder through this variable.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = StripTrailingSlashes(xdg);
    } else if (std::string home = HomeDirectory(); !home.empty()) {
        base = StripTrailingSlashes(home) + "/.local/share";
    } else {
        Log::Warning(std::string(kLogPrefix) +
                     "neither XDG_DATA_HOME nor a home folder is known; using the current folder");
        base = ".";
    }
    std::string dir = base + "/" + appFolder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error(std::string(kLogPrefix) + "cannot create the data folder " + Quoted(dir) + ": " + ec.message());
    return dir;
}

// The statements go before the connection, because SQLite does not fully close a connection that
// still has unfinalized statements. Calling this again, or after a half-finished open, does
// nothing for members that are already empty.
void SqlitePreferenceStore::Close() {
    m_deleteNonTextKey.reset();
    m_upsert.reset();
    m_deleteOne.reset();
    m_deleteAll.reset();
    m_db.reset();
}

// Describes the most recent failure on the connection, so read it before another SQLite call
// replaces the message.
std::string SqlitePreferenceStore::LastError() const { return m_db ? Sql().errmsg(m_db.get()) : "no database"; }

// The text may hold several statements; they run in order up to the first that fails. The reason
// is written on failure only.
bool SqlitePreferenceStore::Execute(const char* sql, std::string& reason) {
    if (Sql().exec(m_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    reason = LastError();
    return false;
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql, std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    // The length -1 makes SQLite read up to the terminating zero.
    if (Sql().prepare_v2(m_db.get(), sql, -1, &raw, nullptr) != SQLITE_OK) {
        // Taken before finalize, while the message still belongs to the failed prepare. Callers
        // also read the connection's error code after a null result.
        reason = LastError();
        Sql().finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// Makes at most two looks at the existing file, then possibly one fresh start. Whatever the
// outcome, the method returns normally, and m_db tells whether there is a database to save to.
void SqlitePreferenceStore::Open() {
    {
        const fs::path parent = fs::path(m_path).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec); // a failure shows up as an open failure below
    }

    std::string reason;
    const OpenResult first = OpenOnce(reason);
    if (first == OpenResult::Opened) return;
    // One bad read can make a healthy file look damaged: only a second look, on a fresh
    // connection, that agrees may set the file aside.
    Log::Warning(std::string(kLogPrefix) + "opening " + Quoted(m_path) + " failed (" + reason +
                 "); trying once more on a fresh connection");
    std::string secondReason;
    const OpenResult second = OpenOnce(secondReason);
    if (second == OpenResult::Opened) return;
    // Moving the file away takes two Unreadable results. If the first look says Unreadable and the
    // second Failed, for instance because the file is locked, the file stays where it is.
    if (first == OpenResult::Failed || second == OpenResult::Failed) {
        Log::Error(std::string(kLogPrefix) + "cannot open " + Quoted(m_path) + " (" + secondReason +
                   "); the file is left as it is, preferences are kept in memory only and saving "
                   "will fail");
        return;
    }
    reason = secondReason;

    std::string setAside;
    if (!SetAside(setAside)) {
        Log::Error(std::string(kLogPrefix) + Quoted(m_path) + " cannot be read as a preference store (" + reason +
                   ") and could not be set aside; it is left untouched, preferences are kept "
                   "in memory only and saving will fail");
        return;
    }
    // Recorded before the fresh store is tried, so the path is known even if that attempt fails.
    m_setAsidePath = setAside;
    Log::Error(std::string(kLogPrefix) + Quoted(m_path) + " cannot be read as a preference store (" + reason +
               "); it was moved to " + Quoted(setAside) + " and a fresh store is started at " + Quoted(m_path));

    std::string freshReason;
    // The old file has just been moved, so there is no header to check and TryOpen() is called
    // directly. That is also why Close() is called here by hand: OpenOnce() would have done it.
    if (TryOpen(freshReason) != OpenResult::Opened) {
        Close();
        Log::Error(std::string(kLogPrefix) + "cannot start a fresh store at " + Quoted(m_path) + " (" + freshReason +
                   "); preferences are kept in memory only and saving will fail");
    }
}

// The header is checked before SQLite touches the file, so another program's database is turned
// away without being opened. Closing after a failure lets the next attempt begin with no
// connection or statements left over.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenOnce(std::string& reason) {
    OpenResult result = CheckHeader(reason);
    if (result == OpenResult::Opened) result = TryOpen(reason);
    if (result != OpenResult::Opened) Close();
    return result;
}

// Reads the first bytes as a plain file. Opened here means no objection was found, not that a
// connection exists.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CheckHeader(std::string& reason) const {
    std::error_code ec;
    const fs::file_status status = fs::status(m_path, ec);
    // Tested before the error code, which may be set for a missing file as well. Otherwise a first
    // run would count as a failure.
    if (status.type() == fs::file_type::not_found) return OpenResult::Opened; // SQLite creates it
    // The status follows symbolic links, so a link to a regular file is accepted, while a folder
    // or a device is not.
    if (ec || status.type() != fs::file_type::regular) {
        reason = ec ? ec.message() : "not a regular file";
        return OpenResult::Failed;
    }
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
        return OpenResult::Failed;
    }
    unsigned char header[kSqliteHeaderSize] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A read error is kept apart from a short file: the first may pass, the second is a verdict on
    // the content below.
    if (in.bad()) {
        reason = "the file's first bytes cannot be read";
        return OpenResult::Failed;
    }
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0 && in.eof()) return OpenResult::Opened; // an empty file is an empty database
    // The comparison covers 16 bytes, the 15 visible characters and the zero after them. A file of
    // 1 to 99 bytes is rejected whatever it contains.
    if (got < kSqliteHeaderSize || std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) {
        reason = "not an SQLite file";
        return OpenResult::Unreadable;
    }
    std::int64_t applicationId = 0;
    // The id is stored with its highest byte first. The bytes 47 45 4D 52 build up as 0x47,
    // 0x4745, 0x47454D and 0x47454D52, which is kApplicationId.
    for (std::size_t i = 0; i < sizeof(std::int32_t); ++i)
        applicationId = (applicationId << kBitsPerByte) | header[kApplicationIdOffset + i];
    if (applicationId != kApplicationId) {
        reason = "an SQLite file of another program (application id " + std::to_string(applicationId) + ")";
        return OpenResult::Unreadable;
    }
    return OpenResult::Opened;
}

// Does the whole opening on one connection: library, file, schema, statements, settings, entries.
// On failure it leaves m_db and perhaps some statements set, so the caller must call Close().
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(std::string& reason) {
    // A library that cannot be loaded says nothing about the file, so this is Failed and never
    // leads to setting the file aside.
    if (!SqliteLibrary::Load(reason)) return OpenResult::Failed;
    sqlite3* raw = nullptr;
    const int rc = Sql().open_v2(m_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_db.reset(raw); // a handle comes back even on failure and must be closed
    if (rc != SQLITE_OK) {
        // Without a handle there is no connection to ask, so the general text for the code is
        // used.
        reason = raw ? Sql().errmsg(raw) : Sql().errstr(rc);
        return IsUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    Sql().extended_result_codes(m_db.get(), 1);
    // A lock held by another connection is waited for up to this long before a call gives up as
    // busy.
    Sql().busy_timeout(m_db.get(), static_cast<int>(m_busyTimeout.count()));

    if (OpenResult schema = CheckSchema(reason); schema != OpenResult::Opened) return schema;
    // A table the statements cannot work on (no key constraint, a view) would never load or save.
    if (OpenResult statements = PrepareStatements(reason); statements != OpenResult::Opened) return statements;
    // Only now that the file is known to be ours and usable may anything write to it.
    if (!Execute("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", reason)) return OpenResult::Failed;
    return LoadEntries(reason);
}

// Opened means that the layout was verified or has just been created. The checks go from whose
// file it is, to its version, to damage, to the table's columns, and the first that fails decides
// the result and the reason.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::CheckSchema(std::string& reason) {
    // Runs a statement returning one integer; the classification of a failure goes to `failure`.
    auto queryInt = [&](const char* sql, std::int64_t& out, OpenResult& failure) {
        Statement statement = Prepare(sql, reason);
        // After a failed prepare this is an error code and so never SQLITE_ROW, which sends both
        // kinds of failure down the same path.
        const int rc = statement ? Sql().step(statement.get()) : Sql().errcode(m_db.get());
        if (rc == SQLITE_ROW) {
            out = Sql().column_int64(statement.get(), 0);
            return true;
        }
        // Prepare() has already filled in the reason when there is no statement.
        if (statement) reason = LastError();
        failure = IsUnreadableCode(Sql().extended_errcode(m_db.get())) ? OpenResult::Unreadable : OpenResult::Failed;
        return false;
    };

    OpenResult failure = OpenResult::Failed;
    std::int64_t objects = 0;
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    // Opening does not read the database content, so damage can first show up in these queries.
    // The chain stops at the first failure, leaving its reason and classification in place.
    if (!queryInt("SELECT count(*) FROM sqlite_master", objects, failure) ||
        !queryInt("PRAGMA application_id", applicationId, failure) ||
        !queryInt("PRAGMA user_version", version, failure))
        return failure;

    // This is how a missing or zero-byte file looks. Tables without an application id do not match
    // and are refused below.
    if (objects == 0 && applicationId == 0 && version == 0)
        return CreateSchema(reason) ? OpenResult::Opened : OpenResult::Failed;

    if (applicationId != kApplicationId) {
        reason = "an SQLite file of another program (application id " + std::to_string(applicationId) + ")";
        return OpenResult::Unreadable;
    }
    // Older and newer versions are both refused, as there is no conversion: 2 is reported as
    // written by a newer game, 0 as unknown.
    if (version != kFormatVersion) {
        reason = "format version " + std::to_string(version) +
                 (version > kFormatVersion ? ", written by a newer version of the game" : ", unknown");
        return OpenResult::Unreadable;
    }

    {
        // A sound database answers with the single row "ok". Otherwise the first row already names
        // a problem, so one step is enough for the verdict.
        Statement check = Prepare("PRAGMA quick_check", reason);
        if (!check)
            return IsUnreadableCode(Sql().extended_errcode(m_db.get())) ? OpenResult::Unreadable : OpenResult::Failed;
        const int rc = Sql().step(check.get());
        if (rc != SQLITE_ROW) {
            reason = LastError();
            return IsUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Failed;
        }
        const std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") {
            reason = "damaged: " + verdict;
            return IsReadFailureVerdict(verdict) ? OpenResult::Failed : OpenResult::Unreadable;
        }
    }

    // A missing table gives no rows and so an empty set, which fails the comparison below. The set
    // ignores column order, and types and constraints are not compared here.
    Statement columns = Prepare("SELECT name FROM pragma_table_info('prefs')", reason);
    if (!columns) return OpenResult::Failed;
    std::set<std::string> names;
    int rc = SQLITE_ROW;
    while ((rc = Sql().step(columns.get())) == SQLITE_ROW) names.insert(ColumnText(columns.get(), 0));
    if (rc != SQLITE_DONE) {
        reason = LastError();
        return IsUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    if (names != std::set<std::string>{"key", "type", "value"}) {
        reason = "the table 'prefs' is missing or has other columns";
        return OpenResult::Unreadable;
    }
    return OpenResult::Opened;
}

// The table, the application id and the version are set in one transaction, so a file with just
// some of them is not left behind.
bool SqlitePreferenceStore::CreateSchema(std::string& reason) {
    if (!Execute("BEGIN IMMEDIATE", reason)) return false;
    std::string ignored;
    if (!Execute(kCreateSchemaSql, reason) || !Execute("COMMIT", reason)) {
        // The rollback reports into a separate string, so the reason keeps the error that caused
        // it.
        Execute("ROLLBACK", ignored);
        return false;
    }
    return true;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::PrepareFailure() const {
    // A plain SQL error after the schema checks means the schema cannot serve these statements,
    // and never will; anything else (busy, out of memory, a failing disk) may pass.
    const int primary = Sql().extended_errcode(m_db.get()) & kPrimaryCodeMask;
    return primary == SQLITE_ERROR || IsUnreadableCode(primary) ? OpenResult::Unreadable : OpenResult::Failed;
}

// Each statement is prepared only if the one before succeeded, so the reason and the connection's
// error code still belong to the first failure when PrepareFailure() reads them. Checking the last
// statement therefore covers all four.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::PrepareStatements(std::string& reason) {
    // ON CONFLICT (key) needs a unique constraint on that column; a table without one fails here,
    // before anything is loaded.
    m_upsert = Prepare(
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
        reason);
    m_deleteOne = m_upsert ? Prepare("DELETE FROM prefs WHERE key = ?1", reason) : nullptr;
    m_deleteAll = m_deleteOne ? Prepare("DELETE FROM prefs", reason) : nullptr;
    // Both sides are cast to blobs so that the bytes are compared whatever the storage class. The
    // typeof condition leaves the normal text row of the same key alone.
    m_deleteNonTextKey =
        m_deleteAll
            ? Prepare("DELETE FROM prefs WHERE typeof(key) <> 'text' AND CAST(key AS BLOB) = CAST(?1 AS BLOB)", reason)
            : nullptr;
    if (m_deleteNonTextKey) return OpenResult::Opened;
    reason = "the table 'prefs' cannot be used: " + reason;
    return PrepareFailure();
}

// Sorts each row into a readable entry or a problem to log. One bad row does not fail the opening;
// an error while stepping does.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::LoadEntries(std::string& reason) {
    Statement select = Prepare("SELECT key, type, value, typeof(key) = 'text' FROM prefs", reason);
    if (!select) return PrepareFailure();

    // Nothing reaches memory until every row has been read, so a file found damaged halfway
    // leaves no stray entries behind.
    std::vector<std::pair<std::string, Value>> loaded;
    std::vector<std::string> unreadable;
    std::vector<std::string> nonTextKeys;
    int rc = SQLITE_ROW;
    while ((rc = Sql().step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const std::string key = ColumnText(row, 0);
        const int valueKind = Sql().column_type(row, 2);
        // A type column that is not an integer becomes 0, which matches none of the three type
        // codes and ends as an unknown entry type.
        const std::int64_t type = Sql().column_type(row, 1) == SQLITE_INTEGER ? Sql().column_int64(row, 1) : 0;
        std::string problem;
        if (Sql().column_int(row, 3) == 0) {
            // The same bytes may also be stored as a text key: only text keys are entries.
            problem = "its key is stored as a blob, not as text";
            nonTextKeys.push_back(key);
        } else if (type == kTypeInt) {
            // Read as 64 bits so that a value too large for int is noticed instead of cut down:
            // 3000000000 is above 2147483647 and is reported.
            const std::int64_t value = Sql().column_int64(row, 2);
            if (valueKind != SQLITE_INTEGER) problem = "an int entry without an integer value";
            else if (value < INT_MIN || value > INT_MAX)
                problem = "the int value " + std::to_string(value) + " is out of range";
            else loaded.emplace_back(key, static_cast<int>(value));
        } else if (type == kTypeFloat) {
            // Infinities pass, because the range check applies to finite values; 1e39 is finite,
            // above FLT_MAX, and is refused. An integer value is accepted as a number.
            const double value = Sql().column_double(row, 2);
            if (valueKind == SQLITE_NULL) // SQLite stores NaN as NULL
                loaded.emplace_back(key, std::numeric_limits<float>::quiet_NaN());
            else if (valueKind != SQLITE_FLOAT && valueKind != SQLITE_INTEGER)
                problem = "a float entry without a number";
            else if (std::isfinite(value) && std::fabs(value) > FLT_MAX) problem = "the float value is out of range";
            else loaded.emplace_back(key, static_cast<float>(value));
        } else if (type == kTypeText) {
            if (valueKind != SQLITE_TEXT) problem = "a text entry without text";
            else loaded.emplace_back(key, ColumnText(row, 2));
        } else {
            problem = "unknown entry type";
        }
        if (!problem.empty()) {
            Log::Error(std::string(kLogPrefix) + "the entry " + Quoted(key) + " in " + Quoted(m_path) +
                       " cannot be read (" + problem +
                       "); it counts as present, reads as the default "
                       "and stays in the file until the key is written or everything is deleted");
            unreadable.push_back(key);
        }
    }
    // The loop also ends on an error. Returning here drops the local lists, so the retry starts
    // with the base class's maps untouched.
    if (rc != SQLITE_DONE) {
        reason = LastError();
        return IsUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    for (auto& [key, value] : loaded) LoadEntry(key, std::move(value));
    // A key with both a readable text row and a blob row stays readable, since
    // LoadUnreadableEntry() gives way. Its name is still kept in m_nonTextKeys, so the blob row
    // goes when the key is next written or deleted.
    for (const std::string& key : unreadable) LoadUnreadableEntry(key);
    m_nonTextKeys.insert(nonTextKeys.begin(), nonTextKeys.end());
    return OpenResult::Opened;
}

// Tries the timestamped name first, then the same name with -1, -2 and so on up to -999. On
// success newPath receives the name used; on failure it is not changed.
bool SqlitePreferenceStore::SetAside(std::string& newPath) {
    std::vector<std::string> sideSuffixes;
    for (const char* suffix : kSideFileSuffixes)
        if (PathExists(m_path + suffix)) sideSuffixes.emplace_back(suffix);

    const std::string base = m_path + kUnreadableSuffix + Timestamp();
    for (int n = 0; n < kMaxSetAsideNames; ++n) {
        const std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        // A rename would silently replace an existing file, so the name must be free for the
        // database and for each side file that has to move with it.
        bool taken = PathExists(candidate);
        for (const std::string& suffix : sideSuffixes) taken = taken || PathExists(candidate + suffix);
        if (taken) continue;

        std::error_code ec;
        fs::rename(m_path, candidate, ec);
        if (ec) {
            Log::Error(std::string(kLogPrefix) + "cannot move " + Quoted(m_path) + " to " + Quoted(candidate) + ": " +
                       ec.message());
            return false;
        }
        // A journal left beside the old file must not be played into the fresh one.
        for (const std::string& suffix : sideSuffixes) {
            // The suffix is kept on the new name, because SQLite finds a side file by the
            // database's name plus that suffix.
            fs::rename(m_path + suffix, candidate + suffix, ec);
            if (ec) {
                Log::Error(std::string(kLogPrefix) + "cannot move " + Quoted(m_path + suffix) + " to " +
                           Quoted(candidate + suffix) + ": " + ec.message());
                return false;
            }
        }
        newPath = candidate;
        return true;
    }
    Log::Error(std::string(kLogPrefix) + "no free name to set " + Quoted(m_path) + " aside under " + Quoted(base));
    return false;
}

// Reached from Save(), which forgets its pending marks only when this returns true. Hence true is
// returned only after COMMIT has succeeded.
bool SqlitePreferenceStore::WriteChanges(const ChangeSet& changes) {
    if (!m_db) {
        Log::Error(std::string(kLogPrefix) + "cannot save to " + Quoted(m_path) +
                   ": the file is not open; the changes stay in memory");
        return false;
    }

    // Runs a prepared statement once and readies it for the next use.
    auto run = [this](sqlite3_stmt* statement, std::string& why) {
        // The message is read before the reset, which could replace it. Without the reset, the
        // next bind on this statement would be refused.
        const int rc = Sql().step(statement);
        if (rc != SQLITE_DONE) why = LastError();
        Sql().reset(statement);
        Sql().clear_bindings(statement);
        return rc == SQLITE_DONE;
    };

    std::string reason;
    // Takes the write lock at once, so waiting for another writer happens here, before any row has
    // been changed.
    bool ok = Execute("BEGIN IMMEDIATE", reason);
    // The table is emptied first, so the entries written after DeleteAll() survive in the same
    // transaction.
    if (ok && changes.deleteAll) ok = run(m_deleteAll.get(), reason);
    for (const Change& change : changes.changes) {
        if (!ok) break;
        // Deleting a key that has no row still finishes normally, so a key set and deleted between
        // two saves causes no error.
        sqlite3_stmt* statement = change.value ? m_upsert.get() : m_deleteOne.get();
        // The explicit length keeps zero bytes inside a key, and SQLITE_TRANSIENT makes SQLite
        // take its own copy of the text.
        int rc = Sql().bind_text64(statement, 1, change.key.data(), change.key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (rc == SQLITE_OK && change.value) {
            const Value& value = *change.value;
            if (const int* i = std::get_if<int>(&value)) {
                rc = Sql().bind_int64(statement, 2, kTypeInt);
                if (rc == SQLITE_OK) rc = Sql().bind_int64(statement, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                rc = Sql().bind_int64(statement, 2, kTypeFloat);
                // A float fits in a double exactly, so it loads back unchanged. NaN is stored as
                // NULL, which LoadEntries() turns into NaN again.
                if (rc == SQLITE_OK) rc = Sql().bind_double(statement, 3, *f);
            } else {
                const std::string& text = std::get<std::string>(value);
                rc = Sql().bind_int64(statement, 2, kTypeText);
                if (rc == SQLITE_OK)
                    rc = Sql().bind_text64(statement, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        }
        if (rc != SQLITE_OK) {
            // The text comes from the returned code itself rather than from the connection's last
            // message.
            reason = "the entry " + Quoted(change.key) + ": " + Sql().errstr(rc);
            Sql().clear_bindings(statement);
            ok = false;
            break;
        }
        ok = run(statement, reason);
        // Rows of the same key stored as a blob go with any write or delete of the key.
        if (ok && m_nonTextKeys.count(change.key)) {
            // The upsert and the single delete match text keys, so the blob rows need this
            // statement of their own, run in the same transaction.
            rc = Sql().bind_text64(m_deleteNonTextKey.get(), 1, change.key.data(), change.key.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
            ok = rc == SQLITE_OK ? run(m_deleteNonTextKey.get(), reason) : false;
            if (rc != SQLITE_OK) reason = "the entry " + Quoted(change.key) + ": " + Sql().errstr(rc);
        }
    }
    if (ok) ok = Execute("COMMIT", reason);
    if (ok) {
        // Done only after the commit: had the transaction been rolled back, these rows would still
        // be in the file and the next save would have to remove them.
        if (changes.deleteAll) m_nonTextKeys.clear();
        for (const Change& change : changes.changes) m_nonTextKeys.erase(change.key);
        return true;
    }

    std::string ignored;
    // Autocommit is off while a transaction is open. It is on when BEGIN failed or SQLite has
    // already rolled back by itself, and a ROLLBACK would then just be an error.
    if (!Sql().get_autocommit(m_db.get())) Execute("ROLLBACK", ignored);
    Log::Error(std::string(kLogPrefix) + "saving " + std::to_string(changes.changes.size()) + " changes to " +
               Quoted(m_path) + " failed (" + reason +
               "); nothing was written and the changes stay in memory for the next save");
    return false;
}

} // namespace engine
