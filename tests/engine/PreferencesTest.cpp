/*
 * Checks the preference stores: typed values by key, held in memory or in a SQLite file, with
 * changes reaching the file when Save is called. Shared rules run against both stores; the rest
 * attack the file from outside by locking it, planting bad rows, damaging pages, failing reads and
 * killing a process in the middle of saves. The usual pattern is to write and save through one
 * store, let it close, interfere through a raw connection or plain file writes, then reopen and
 * compare. Log output is captured before the store opens, because opening is when trouble is
 * reported.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::MemoryPreferenceStore;
using engine::Preferences;
using engine::PreferenceStore;
using engine::SqlitePreferenceStore;

using test_support::TempDir;

// A file that is missing or cannot be opened gives an empty string, so callers check for that
// where it matters.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> SetAsideFiles(const std::string& dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Journals moved along with a database carry the same marker and are skipped, so the
        // result counts databases. Directory order is unspecified, so callers compare one entry or
        // the number of them.
        if (name.find(".unreadable-") != std::string::npos && name.find("-journal") == std::string::npos)
            files.push_back(entry.path().string());
    }
    return files;
}

// A direct connection to a store's file, to look at or tamper with it behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
    }
    // SQLite wants the handle closed even when opening failed, and closing a null handle does
    // nothing.
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        // SQLite allocates the message, so it must be released with sqlite3_free, which accepts
        // null.
        sqlite3_free(error);
    }
    // The first column of the first row as text, or none when there is no row.
    std::optional<std::string> QueryText(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
        else if (sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text returned by sqlite3_column_text dies with the statement, so it is copied into
        // result before this call. Finalizing a null statement, left by a failed prepare, does
        // nothing.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

class SqlitePreferences : public ::testing::Test {
protected:
    // Members are built in order, and m_path needs the folder, so m_dir must stay first.
    TempDir m_dir;
    std::string m_path = SqlitePreferenceStore::DefaultPath(m_dir.str());
};

// ---- Behaviour shared by every store ----------------------------------------------------

using StoreFactory = std::function<std::unique_ptr<PreferenceStore>(const std::string& dir)>;

// One store implementation to run the shared tests against; the name becomes part of the test's
// name.
struct StoreKind {
    const char* name;
    StoreFactory make;
};

class AnyPreferenceStore : public ::testing::TestWithParam<StoreKind> {
protected:
    TempDir m_dir;
    // Declared after m_dir because it is built from that folder, and so that it is destroyed,
    // closing its file, before the folder object.
    std::unique_ptr<PreferenceStore> m_store = GetParam().make(m_dir.str());
};

TEST_P(AnyPreferenceStore, ReadingAnotherTypeGivesTheDefault) {
    enum Kind { Int, Float, Text };
    constexpr int kStored = 5;
    constexpr float kStoredFloat = 2.5f;
    constexpr int kIntDefault = -7;
    constexpr float kFloatDefault = 9.25f;
    const std::string textDefault = "default";

    for (Kind stored : {Int, Float, Text}) {
        SCOPED_TRACE(stored);
        PreferenceStore& store = *m_store;
        // Write another type first: the last write decides the type.
        if (stored != Text) store.SetString("k", "old");
        else store.SetInt("k", 1);
        switch (stored) {
        case Int: store.SetInt("k", kStored); break;
        case Float: store.SetFloat("k", kStoredFloat); break;
        // The text "5" looks like the number stored in the Int case, so a store that converted
        // between types would fail the GetInt check.
        case Text: store.SetString("k", "5"); break;
        }
        EXPECT_TRUE(store.HasKey("k"));
        EXPECT_EQ(store.GetInt("k", kIntDefault), stored == Int ? kStored : kIntDefault);
        EXPECT_EQ(store.GetFloat("k", kFloatDefault), stored == Float ? kStoredFloat : kFloatDefault);
        EXPECT_EQ(store.GetString("k", textDefault), stored == Text ? "5" : textDefault);
    }
    // With no default given, an absent key reads as zero or as empty text.
    EXPECT_EQ(m_store->GetInt("absent"), 0);
    EXPECT_EQ(m_store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(m_store->GetString("absent"), "");
}

TEST_P(AnyPreferenceStore, DirtyTracksChangesUntilSaved) {
    PreferenceStore& store = *m_store;
    EXPECT_FALSE(store.Dirty());
    store.DeleteKey("absent");
    EXPECT_FALSE(store.Dirty()) << "deleting nothing is no change";

    // Written as b, then a; Keys must return them sorted.
    store.SetInt("b", 1);
    store.SetString("a", "x");
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(store.Save()) << "nothing to save is a success";

    store.DeleteAll();
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.Dirty());
}

// Runs every AnyPreferenceStore test once per store kind. The last function supplies the readable
// suffix, Memory or Sqlite, in place of a number.
INSTANTIATE_TEST_SUITE_P(
    Stores, AnyPreferenceStore,
    ::testing::Values(StoreKind{"Memory", [](const std::string&) { return std::make_unique<MemoryPreferenceStore>(); }},
                      StoreKind{"Sqlite",
                                [](const std::string& dir) {
                                    return std::make_unique<SqlitePreferenceStore>(
                                        SqlitePreferenceStore::DefaultPath(dir));
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& paramInfo) { return std::string(paramInfo.param.name); });

// ---- The SQLite file ----------------------------------------------------------------------

TEST_F(SqlitePreferences, ValuesOfEachTypeSurviveReopening) {
    // Used as a key and as a value, so text pasted into SQL instead of bound to it would break the
    // statement or the table.
    const std::string injection = "x'); DROP TABLE prefs; --";
    // The length is given because building from the bare literal would stop at the zero byte and
    // store just "a".
    const std::string withNul("a\0b", 3);
    const std::string longText(100000, 'z');
    const std::vector<std::pair<std::string, int>> ints = {
        {"int.min", INT_MIN}, {"int.max", INT_MAX}, {"int.zero", 0}, {injection, -1}, {"", 42}};
    const std::vector<std::pair<std::string, float>> floats = {{"float.tenth", 0.1f},
                                                               {"float.max", FLT_MAX},
                                                               {"float.tiny", FLT_TRUE_MIN},
                                                               {"float.negative", -123.456f},
                                                               {"float.inf", std::numeric_limits<float>::infinity()}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"text.empty", ""},      {"text.nul", withNul},     {"text.utf8", "Złoty ring \xF0\x9F\x92\x8E"},
        {"text.long", longText}, {"text.quote", injection}, {"клавиша", "value"}};
    {
        SqlitePreferenceStore store(m_path);
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : floats) store.SetFloat(key, value);
        for (const auto& [key, value] : texts) store.SetString(key, value);
        // NaN is unequal to itself, so it cannot go through the table's EXPECT_EQ and is checked
        // with isnan below.
        store.SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }
    LogCapture cap;
    SqlitePreferenceStore store(m_path);
    EXPECT_EQ(cap.Errors(), 0);
    EXPECT_TRUE(store.SetAsidePath().empty());
    EXPECT_FALSE(store.Dirty());
    // The default 7 is none of the stored values, so a lost key cannot pass unnoticed.
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 7), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(store.GetFloat(key, 7), value) << key;
    for (const auto& [key, value] : texts) EXPECT_EQ(store.GetString(key, "?"), value) << key;
    EXPECT_TRUE(std::isnan(store.GetFloat("float.nan", 7)));
    // 5 ints, 5 floats, 6 texts and the NaN make 17 keys.
    EXPECT_EQ(store.Keys().size(), ints.size() + floats.size() + texts.size() + 1);
}

TEST_F(SqlitePreferences, DeletionsPersistAfterSaveAndReopen) {
    {
        SqlitePreferenceStore store(m_path);
        store.SetInt("a", 1);
        store.SetFloat("b", 2);
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save());
        // Deleted after a first save, so the second save has to remove a row that is already in
        // the file.
        store.DeleteKey("a");
        ASSERT_TRUE(store.Save());
    }
    {
        SqlitePreferenceStore store(m_path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        // Everything goes, and what is written after DeleteAll in the same save stays.
        store.DeleteAll();
        // In the file c is still the text "3"; after the save it must be the int 9, with no trace
        // of the older type.
        store.SetInt("c", 9);
        store.SetInt("d", 4);
        // Set and deleted between two saves, so d must not reach the file.
        store.DeleteKey("d");
        ASSERT_TRUE(store.Save());
    }
    SqlitePreferenceStore store(m_path);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"c"});
    EXPECT_EQ(store.GetInt("c"), 9);
}

TEST_F(SqlitePreferences, UnsavedChangesAreNotInTheFile) {
    {
        SqlitePreferenceStore store(m_path);
        store.SetInt("kept", 1);
        store.SetInt("changed", 1);
        ASSERT_TRUE(store.Save());

        store.SetInt("changed", 2);
        store.SetInt("added", 3);
        store.DeleteKey("kept");
        // A second connection reads the file while the store is still open and sees just what was
        // last saved.
        RawDb raw(m_path);
        EXPECT_EQ(raw.QueryText("SELECT value FROM prefs WHERE key = 'changed'"), "1");
        EXPECT_EQ(raw.QueryText("SELECT value FROM prefs WHERE key = 'added'"), std::nullopt);
        EXPECT_EQ(store.GetInt("changed"), 2) << "reads see unsaved writes";
    } // closed without saving
    {
        SqlitePreferenceStore store(m_path);
        EXPECT_EQ(store.GetInt("changed"), 1);
        EXPECT_FALSE(store.HasKey("added"));
        EXPECT_TRUE(store.HasKey("kept"));
        // Dropped without a save at the end of this block; the file must keep both keys.
        store.DeleteAll();
    }
    SqlitePreferenceStore store(m_path);
    EXPECT_EQ(store.Keys().size(), 2u) << "an unsaved DeleteAll leaves the file as it was";
}

TEST_F(SqlitePreferences, FailedSaveWritesNothingAndCanBeRetried) {
    struct Case {
        const char* name;
        const char* lockSql; // run on another connection to block the save
    };
    const Case cases[] = {
        // The save cannot even start.
        {"exclusive lock", "BEGIN EXCLUSIVE"},
        // The save writes its rows, then cannot commit while a reader holds the file.
        {"open reader", "BEGIN; SELECT count(*) FROM prefs"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        // A zero timeout makes a blocked save fail at once instead of waiting for the lock.
        SqlitePreferenceStore store(m_path, std::chrono::milliseconds(0));
        // Values depend on the round, 10 and 11, then 20 and 21, so the second case cannot pass on
        // rows left by the first.
        store.SetInt("a", round * 10);
        store.SetInt("b", round * 10);
        ASSERT_TRUE(store.Save());

        store.SetInt("a", round * 10 + 1);
        store.DeleteKey("b");
        {
            RawDb other(m_path);
            other.Exec(c.lockSql);
            LogCapture cap;
            EXPECT_FALSE(store.Save());
            // One report per failed save, naming the file.
            EXPECT_EQ(cap.Count(LogLevel::Error, m_path), 1);
            // The changes stay pending, which is what makes the retry below possible.
            EXPECT_TRUE(store.Dirty());
            EXPECT_EQ(store.GetInt("a"), round * 10 + 1);
            // Both lock statements opened a transaction, so one ROLLBACK releases either lock.
            other.Exec("ROLLBACK");
            // Both keys still hold the saved value, 10 in the first round: neither the update of a
            // nor the deletion of b got through.
            EXPECT_EQ(other.QueryText("SELECT value FROM prefs WHERE key = 'a'"), std::to_string(round * 10));
            EXPECT_EQ(other.QueryText("SELECT value FROM prefs WHERE key = 'b'"), std::to_string(round * 10));
        }
        // Retried without setting anything again, so the store must have kept both the write and
        // the deletion.
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.Dirty());
        SqlitePreferenceStore reopened(m_path);
        EXPECT_EQ(reopened.GetInt("a"), round * 10 + 1);
        EXPECT_FALSE(reopened.HasKey("b"));
    }
}

TEST_F(SqlitePreferences, UnreadableEntryCountsAsPresentAndStaysInTheFile) {
    {
        SqlitePreferenceStore store(m_path);
        store.SetInt("good", 5);
        ASSERT_TRUE(store.Save());
    }
    const char* badKeys[] = {"unknown type", "int as text", "int too big", "text as number", "float too big"};
    {
        RawDb raw(m_path);
        // Columns are key, type and value. 1099511627776 is 2 to the power of 40 and does not fit
        // an int, and 1e300 is beyond the largest float. The other rows have a type no store
        // writes, or a value that does not match their type.
        raw.Exec(
            "INSERT INTO prefs VALUES ('unknown type', 9, 1), ('int as text', 1, 'x'), "
            "('int too big', 1, 1099511627776), ('text as number', 3, 12), "
            "('float too big', 2, 1e300)");
    }
    {
        LogCapture cap;
        SqlitePreferenceStore store(m_path);
        EXPECT_TRUE(store.SetAsidePath().empty()) << "one bad entry is no reason to set the file aside";
        EXPECT_EQ(store.GetInt("good"), 5);
        for (const char* key : badKeys) {
            EXPECT_TRUE(store.HasKey(key)) << key << ": present, so no default is written over it";
            EXPECT_FALSE(store.IsReadable(key)) << key;
            EXPECT_EQ(store.GetInt(key, -1), -1) << key;
            EXPECT_EQ(store.GetString(key, "d"), "d") << key;
            // Counted after several reads of the key, so an entry is reported once and not again
            // on each access. The quotes tie the key and the path to the same message.
            EXPECT_EQ(cap.Count(LogLevel::Error, "'" + std::string(key) + "' in '" + m_path + "'"), 1) << key;
        }
        // Bad entries are listed as well: five of them and "good".
        EXPECT_EQ(store.Keys().size(), 6u);
        store.SetInt("good", 6);
        store.SetInt("int too big", 7);    // writing replaces the bad entry
        store.DeleteKey("text as number"); // and so does deleting it
        EXPECT_FALSE(store.HasKey("text as number"));
        ASSERT_TRUE(store.Save());
    }
    RawDb raw(m_path);
    // Six rows less the deleted one. The three bad entries nobody touched are still there.
    EXPECT_EQ(raw.QueryText("SELECT count(*) FROM prefs"), "5");
    // The untouched entry keeps its odd value, since saving other keys must not rewrite it.
    EXPECT_EQ(raw.QueryText("SELECT value FROM prefs WHERE key = 'int as text'"), "x");
    EXPECT_EQ(raw.QueryText("SELECT value FROM prefs WHERE key = 'int too big'"), "7");
}

TEST_F(SqlitePreferences, AKeyStoredAlsoAsABlobNeverBringsBackAnOldValue) {
    {
        SqlitePreferenceStore store(m_path);
        store.SetInt("x", 1);
        ASSERT_TRUE(store.Save());
    }
    {
        // The same key's bytes as a blob, holding an older value, behind the text row.
        RawDb raw(m_path);
        // SQLite never treats a blob as equal to a text, so the primary key allows both rows
        // although their bytes are the same.
        raw.Exec("INSERT INTO prefs VALUES (CAST('x' AS BLOB), 1, 0)");
    }
    {
        LogCapture cap;
        SqlitePreferenceStore store(m_path);
        EXPECT_TRUE(store.SetAsidePath().empty());
        EXPECT_EQ(store.GetInt("x", -1), 1) << "the text row is the entry";
        EXPECT_EQ(cap.Count(LogLevel::Error, "'x' in '" + m_path + "'"), 1) << "the blob row is reported";
        // This write has to remove the blob row as well; otherwise the old 0 would remain beside
        // the new value.
        store.SetInt("x", 2);
        ASSERT_TRUE(store.Save());
    }
    {
        SqlitePreferenceStore store(m_path);
        // Reopened so that the value comes from the file and not from the memory of the store that
        // wrote it.
        EXPECT_EQ(store.GetInt("x", -1), 2);
    }
    RawDb raw(m_path);
    EXPECT_EQ(raw.QueryText("SELECT count(*) FROM prefs"), "1") << "writing the key replaced the blob row";

    // A blob key alone is an unreadable entry: present, read as the default, kept until written.
    raw.Exec("INSERT INTO prefs VALUES (CAST('y' AS BLOB), 1, 7)");
    {
        LogCapture cap;
        SqlitePreferenceStore store(m_path);
        EXPECT_TRUE(store.HasKey("y"));
        EXPECT_EQ(store.GetInt("y", -1), -1);
        // Deleting by the text key must find the row whose key is a blob.
        store.DeleteKey("y");
        ASSERT_TRUE(store.Save());
    }
    // The row for x is the one that remains.
    EXPECT_EQ(raw.QueryText("SELECT count(*) FROM prefs"), "1");
}

// ---- Files that are not ours ------------------------------------------------------------

std::string RandomBytes(std::size_t count, unsigned seed) {
    // The generator's output is fixed by the C++ standard, so a seed gives the same bytes on every
    // run.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Builds a SQLite file with the given statements.
void MakeSqliteFile(const std::string& path, const std::string& sql) {
    RawDb raw(path);
    raw.Exec(sql);
}

// A genuine store of ours, several pages long, whose second page is then overwritten.
void MakeDamagedStore(const std::string& path) {
    constexpr int kEntries = 200;
    constexpr std::size_t kPageSize = 4096;
    {
        SqlitePreferenceStore store(path);
        // 200 values of 100 bytes are 20000 bytes before any overhead, well over the three pages
        // (12288 bytes) demanded below.
        for (int i = 0; i < kEntries; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store.Save());
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 3 * kPageSize);
    const std::string noise = RandomBytes(kPageSize, 7);
    // Replaces bytes 4096 to 8191. The first page, with the file header and the schema, stays
    // intact, so the file still looks like a store and the damage shows further in.
    bytes.replace(kPageSize, kPageSize, noise);
    WriteBytes(path, bytes);
}

TEST_F(SqlitePreferences, UnreadableFileIsSetAsideAndAFreshStoreStarts) {
    // Each case makes a file the store must refuse to use. Together they go from files that are no
    // database at all to a real store with one page spoiled.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"random bytes", [](const std::string& p) { WriteBytes(p, RandomBytes(5000, 1)); }},
        {"text file", [](const std::string& p) { WriteBytes(p, "MusicEnabled=1\n"); }},
        {"another program's database",
         [](const std::string& p) { MakeSqliteFile(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"prefs table with other columns",
         [](const std::string& p) {
             // This case and the next two set the same application id and version and differ in
             // the shape of prefs. Here the type column is missing.
             MakeSqliteFile(p,
                            "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"
                            "PRAGMA application_id = 1195724114; PRAGMA user_version = 1;");
         }},
        {"prefs table without its key constraint",
         [](const std::string& p) {
             // The columns look right, but without a key constraint one key could have several
             // rows. The row for progress must not appear in the fresh store.
             MakeSqliteFile(p,
                            "CREATE TABLE prefs (key TEXT NOT NULL, type INTEGER NOT NULL, value);"
                            "INSERT INTO prefs VALUES ('progress', 1, 3);"
                            "PRAGMA application_id = 1195724114; PRAGMA user_version = 1;");
         }},
        {"prefs is a view",
         [](const std::string& p) {
             // The view offers the right column names, but SQLite does not allow plain inserts
             // into a view.
             MakeSqliteFile(p,
                            "CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                            "CREATE VIEW prefs AS SELECT key, type, value FROM t;"
                            "PRAGMA application_id = 1195724114; PRAGMA user_version = 1;");
         }},
        {"newer format version",
         [](const std::string& p) {
             {
                 SqlitePreferenceStore store(p);
                 store.SetInt("progress", 3);
                 ASSERT_TRUE(store.Save());
             }
             // A genuine store in everything but its version number, which is raised from outside
             // after the store has closed.
             MakeSqliteFile(p, "PRAGMA user_version = 2");
         }},
        {"damaged store", [](const std::string& p) { MakeDamagedStore(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps set-aside files of earlier cases out of the counts.
        TempDir dir;
        const std::string path = SqlitePreferenceStore::DefaultPath(dir.str());
        c.make(path);
        // Taken before the store opens the file, to prove later that the set-aside copy is the
        // same byte for byte.
        const std::string original = ReadBytes(path);
        ASSERT_FALSE(original.empty());

        LogCapture cap;
        {
            SqlitePreferenceStore store(path);
            const std::string aside = store.SetAsidePath();
            // rfind from position 0 tests for a prefix. An empty path, meaning nothing was set
            // aside, fails here too.
            ASSERT_EQ(aside.rfind(path + ".unreadable-", 0), 0u) << aside;
            EXPECT_EQ(ReadBytes(aside), original);
            EXPECT_EQ(SetAsideFiles(dir.str()), std::vector<std::string>{aside});
            EXPECT_EQ(cap.Count(LogLevel::Error, "'" + aside + "'"), 1);
            // The set-aside name begins with the path, so the closing quote is needed to match the
            // original file alone.
            EXPECT_EQ(cap.Count(LogLevel::Error, "'" + path + "'"), 1);
            EXPECT_TRUE(store.IsOpen());
            EXPECT_TRUE(store.Keys().empty());
            store.SetInt("progress", 1);
            EXPECT_TRUE(store.Save());
        }
        // Forgets the report about setting aside, so that the reopened store must itself be free
        // of errors.
        cap.Clear();
        SqlitePreferenceStore reopened(path);
        EXPECT_EQ(cap.Errors(), 0);
        EXPECT_EQ(reopened.GetInt("progress"), 1);
        // The fresh store is accepted on reopening and not set aside in turn.
        EXPECT_EQ(SetAsideFiles(dir.str()).size(), 1u);
    }
}

TEST_F(SqlitePreferences, SettingAsideNeverReusesANameAndMovesTheJournal) {
    const std::string first = RandomBytes(3000, 11);
    const std::string second = RandomBytes(3000, 12);
    const std::string journal = RandomBytes(600, 13);
    LogCapture cap;
    WriteBytes(m_path, first);
    // The temporary store is destroyed at the end of this statement, so its file is closed before
    // the next line overwrites it.
    const std::string firstAside = SqlitePreferenceStore(m_path).SetAsidePath();
    WriteBytes(m_path, second);
    // SQLite looks for its rollback journal under this name. One left behind could be applied to
    // the fresh database, so it has to move along with the file it belongs to.
    WriteBytes(m_path + "-journal", journal);
    const std::string secondAside = SqlitePreferenceStore(m_path).SetAsidePath();

    ASSERT_FALSE(firstAside.empty());
    ASSERT_FALSE(secondAside.empty());
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(ReadBytes(firstAside), first);
    EXPECT_EQ(ReadBytes(secondAside), second);
    EXPECT_EQ(ReadBytes(secondAside + "-journal"), journal);
    EXPECT_FALSE(fs::exists(m_path + "-journal"));
    // Two databases; the moved journal is filtered out of this count.
    EXPECT_EQ(SetAsideFiles(m_dir.str()).size(), 2u);
}

TEST_F(SqlitePreferences, FileThatCannotBeOpenedIsLeftAlone) {
    // A directory where the file should be: nothing can be opened, nothing may be moved.
    fs::create_directory(m_path);
    LogCapture cap;
    SqlitePreferenceStore store(m_path);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(store.SetAsidePath().empty());
    EXPECT_EQ(cap.Count(LogLevel::Error, m_path), 1);
    EXPECT_TRUE(fs::is_directory(m_path));

    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1) << "the store still works in memory";
    // With no file behind it the store cannot save, and it stays dirty instead of pretending that
    // the value was kept.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(SetAsideFiles(m_dir.str()).empty());
}

// ---- A disk that fails to read -----------------------------------------------------------

// A VFS over the default one whose reads of main database files fail with an I/O error from a
// given offset on, a given number of times. Installed as the default VFS while it lives.
class FailingReadVfs {
public:
    // A negative count is never decremented, so it never reaches the zero that ends the failures.
    static constexpr int kForever = -1;

    FailingReadVfs(sqlite3_int64 fromOffset, int failures) {
        // The default must be looked up before the shim is registered, or the lookup would return
        // the shim itself.
        s_base = sqlite3_vfs_find(nullptr);
        s_fromOffset = fromOffset;
        s_failuresLeft = failures;
        s_failed = 0;
        // Starts as a copy of the default, so that everything except opening, such as deleting
        // files or telling the time, still goes to the original functions.
        m_vfs = *s_base;
        // Version 1 tells SQLite to ignore the fields that later versions of the structure added.
        m_vfs.iVersion = 1;
        // SQLite allocates this many bytes for each open file: room for the shim and, behind it,
        // the real file object.
        m_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + s_base->szOsFile;
        m_vfs.zName = "failing-read";
        // SQLite links registered VFS objects through this field, so the copied link must not be
        // kept.
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FailingReadVfs() {
        sqlite3_vfs_unregister(&m_vfs);
        // Registering the original again with 1 makes it the default once more.
        sqlite3_vfs_register(s_base, 1);
    }
    FailingReadVfs(const FailingReadVfs&) = delete;
    FailingReadVfs& operator=(const FailingReadVfs&) = delete;

    static int Failed() { return s_failed; }

private:
    struct ShimFile {
        // Must stay the first member, because SQLite passes a pointer to it and the callbacks cast
        // that back to ShimFile.
        sqlite3_file base;
        sqlite3_file* real;
        bool mainDb;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* shim = reinterpret_cast<ShimFile*>(file);
        // The real file object lives directly behind the shim, in the space added to szOsFile.
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        // Journals and temporary files are not marked, so their reads never fail on purpose.
        shim->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const int rc = s_base->xOpen(s_base, name, shim->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the real
        // file's state keeps Close from calling through a null table.
        shim->base.pMethods = shim->real->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        // Reads before the offset pass, so the first pages can be read normally and the fault
        // strikes in the middle of the file. With zero failures left, all reads pass again.
        if (reinterpret_cast<ShimFile*>(f)->mainDb && offset >= s_fromOffset && s_failuresLeft != 0) {
            if (s_failuresLeft > 0) --s_failuresLeft;
            ++s_failed;
            return SQLITE_IOERR_READ;
        }
        return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
    }
    // From here on the calls are handed to the real file unchanged.
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

    // Version 1 offers neither shared memory nor mapped pages, so page reads have to come through
    // Read. The six null entries belong to versions 2 and 3.
    static constexpr sqlite3_io_methods kMethods = {1,
                                                    &Close,
                                                    &Read,
                                                    &Write,
                                                    &Truncate,
                                                    &Sync,
                                                    &FileSize,
                                                    &Lock,
                                                    &Unlock,
                                                    &CheckReservedLock,
                                                    &FileControl,
                                                    &SectorSize,
                                                    &DeviceCharacteristics,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr};

    // SQLite keeps a pointer to this structure while it is registered, which is one reason why the
    // class cannot be copied.
    sqlite3_vfs m_vfs{};
    // SQLite calls plain functions without a pointer to this class, so the state is static and one
    // instance may live at a time.
    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_int64 s_fromOffset = 0;
    static inline int s_failuresLeft = 0;
    static inline int s_failed = 0;
};

TEST_F(SqlitePreferences, ReadErrorsAtOpenNeverSetAHealthyFileAside) {
    constexpr int kEntries = 200; // several pages, so a failing read can hit the middle
    constexpr sqlite3_int64 kPageSize = 4096;
    struct Case {
        const char* name;
        int failures;
        bool opens; // the store ends up backed by its file
    };
    // One failure has to be overcome by trying again. Lasting failures leave a store without its
    // file, but the file itself must not be blamed for them.
    const Case cases[] = {
        {"one failed read", 1, true},
        {"reads keep failing", FailingReadVfs::kForever, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = SqlitePreferenceStore::DefaultPath(dir.str());
        {
            SqlitePreferenceStore store(path);
            for (int i = 0; i < kEntries; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
            ASSERT_TRUE(store.Save());
        }
        const std::string original = ReadBytes(path);
        ASSERT_GT(original.size(), static_cast<std::size_t>(3 * kPageSize));

        LogCapture cap;
        {
            // Declared before the store, so the store closes its file while the shim is still
            // registered. The offset lets two pages through and fails from the third.
            FailingReadVfs disk(2 * kPageSize, c.failures);
            SqlitePreferenceStore store(path);
            // Without this check the test would also pass if no read had ever reached the faulty
            // range.
            EXPECT_GT(FailingReadVfs::Failed(), 0) << "the fault was reached";
            EXPECT_TRUE(store.SetAsidePath().empty());
            EXPECT_TRUE(SetAsideFiles(dir.str()).empty());
            EXPECT_EQ(store.IsOpen(), c.opens);
            if (c.opens) {
                EXPECT_EQ(store.Keys().size(), static_cast<std::size_t>(kEntries));
                // A fault that was overcome is not reported as an error.
                EXPECT_EQ(cap.Errors(), 0);
            } else {
                EXPECT_EQ(cap.Count(LogLevel::Error, path), 1);
            }
        }
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
        EXPECT_TRUE(ReadBytes(path) == original) << "the file is left as it was";
    }
}

// ---- A process killed while saving ------------------------------------------------------

constexpr int kKillKeys = 50;
constexpr int kRoundStride = 64; // value of key i in round r: r * kRoundStride + i
static_assert(kKillKeys < kRoundStride);

std::string KillKey(int i) { return "key" + std::to_string(i); }

// Keys cycle through the three types, so every kind of value is part of each transaction.
void WriteRound(PreferenceStore& store, int round) {
    for (int i = 0; i < kKillKeys; ++i) {
        // The value names both its round and its key: key 7 in round 3 gets 3 * 64 + 7 = 199. The
        // static_assert keeps i below the stride, so rounds cannot overlap.
        const int value = round * kRoundStride + i;
        switch (i % 3) {
        case 0: store.SetInt(KillKey(i), value); break;
        // A float holds whole numbers exactly up to 16777216, which is enough for about 262000
        // rounds.
        case 1: store.SetFloat(KillKey(i), static_cast<float>(value)); break;
        default: store.SetString(KillKey(i), std::to_string(value)); break;
        }
    }
}

// The round a key's value belongs to, or -1 when it is not a value any round wrote.
int RoundOf(const PreferenceStore& store, int i) {
    long value = -1;
    switch (i % 3) {
    case 0: value = store.GetInt(KillKey(i), -1); break;
    case 1: value = static_cast<long>(store.GetFloat(KillKey(i), -1)); break;
    // Text that is no number parses as 0, which the remainder check below rejects, because the
    // keys stored as text start at i = 2.
    default: value = std::strtol(store.GetString(KillKey(i), "-1").c_str(), nullptr, 10); break;
    }
    // Undoes WriteRound: 199 % 64 is 7 and 199 / 64 is 3. A missing key reads as -1, and a value
    // belonging to another key leaves the wrong remainder.
    if (value < 0 || value % kRoundStride != i) return -1;
    return static_cast<int>(value / kRoundStride);
}

// What the child reports through shared memory.
struct ChildProgress {
    std::atomic<int> started{0}; // the round whose save began last
    std::atomic<int> saved{0};   // the round whose Save() returned true last
};

TEST_F(SqlitePreferences, KillDuringSavesLeavesEachKeyFromOneWholeSave) {
    constexpr int kKills = 5;
    constexpr int kMaxDelayMicroseconds = 30000;
    constexpr int kChildFailed = 3;
    constexpr auto kStartTimeout = std::chrono::seconds(30);

    {
        SqlitePreferenceStore store(m_path);
        // Round 0 gives the first child a complete set of keys to continue from.
        WriteRound(store, 0);
        ASSERT_TRUE(store.Save());
    }
    // A shared mapping survives fork as the same memory in both processes; ordinary memory would
    // be copied, and the parent would never see the child's counts.
    void* shared = mmap(nullptr, sizeof(ChildProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    // mmap returns raw bytes, so the object has to be constructed there before use.
    ChildProgress* progress = std::construct_at(static_cast<ChildProgress*>(shared));

    // The seed differs on each run to vary when the kill lands, and the trace below prints it when
    // a check fails.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);

    int lastRound = 0;
    for (int attempt = 0; attempt < kKills; ++attempt) {
        SCOPED_TRACE("kill " + std::to_string(attempt));
        // Reset before the fork, since the previous child may have started a round that never
        // reached the file.
        progress->started = lastRound;
        progress->saved = lastRound;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child opens its own store after the fork, because a SQLite connection must not
            // be carried across one.
            SqlitePreferenceStore store(m_path);
            int round = RoundOf(store, 0);
            // The child leaves through _exit, which skips destructors and exit handlers. Otherwise
            // it would go on running the parent's tests and clean up the parent's folder.
            if (!store.IsOpen() || round < 0) _exit(kChildFailed);
            for (;;) {
                ++round;
                // Set before the round is written, while saved is set after Save returns. Wherever
                // the kill lands, the file's round lies between the two.
                progress->started = round;
                WriteRound(store, round);
                if (!store.Save()) _exit(kChildFailed);
                progress->saved = round;
            }
        }

        // Let the child complete one save, so the kill lands among saves rather than at open.
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        int status = 0;
        bool exited = false;
        while (progress->saved <= lastRound && std::chrono::steady_clock::now() < deadline) {
            // Notices a child that gave up by itself, so the loop need not run until the timeout.
            // This call also reaps it, so it must not be killed or waited for again.
            if (waitpid(child, &status, WNOHANG) == child) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (!exited) {
            // A random pause of up to 30 ms spreads the kills over different moments of a save.
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ::kill(child, SIGKILL);
            // Waiting for the end guarantees that the child's file locks are gone and its counters
            // are final before they are read.
            waitpid(child, &status, 0);
        }
        // A child that failed ends with its own exit code and is caught here, so its counters are
        // not taken for those of a killed one.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, status " << status;
        const int saved = progress->saved;
        const int started = progress->started;
        ASSERT_GT(saved, lastRound) << "the child never completed a save";

        LogCapture cap;
        // SQLite rolls back an interrupted transaction from its journal when the file is next
        // read, so this store must come up without errors.
        SqlitePreferenceStore store(m_path);
        EXPECT_EQ(cap.Errors(), 0);
        EXPECT_TRUE(store.SetAsidePath().empty());
        const int round = RoundOf(store, 0);
        // With saved 7 and started 8 both rounds are right: the kill may land after the commit but
        // before the child could record it.
        EXPECT_GE(round, saved) << "a completed save was lost";
        EXPECT_LE(round, started);
        // Key 0 gives the round and all others must agree. A mix of rounds would mean that a save
        // was applied in part.
        for (int i = 0; i < kKillKeys; ++i)
            ASSERT_EQ(RoundOf(store, i), round) << KillKey(i) << " is not from the same save as " << KillKey(0);
        EXPECT_EQ(store.Keys().size(), static_cast<std::size_t>(kKillKeys));
        // The next child continues from the round found in the file, so that becomes the new
        // baseline.
        lastRound = round;
    }
    std::destroy_at(progress);
    munmap(shared, sizeof(ChildProgress));
}

// ---- Where the file lives ---------------------------------------------------------------

// Sets an environment variable for one scope, restoring it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied, since the pointer from getenv may not survive the setenv below. No value here
        // means that the variable was unset and has to be unset again.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not copied, so the name has to live as long as the guard.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(PreferenceDataDir, FollowsXdgDataHomeElseHome) {
    TempDir dir;
    const std::string home = dir.str() + "/home";
    // Two levels deep, so a missing parent folder has to be created as well.
    const std::string xdg = dir.str() + "/xdg/data";
    struct Case {
        const char* xdgValue;
        std::string expected;
    };
    const Case cases[] = {
        {xdg.c_str(), xdg + "/gemring"},
        {nullptr, home + "/.local/share/gemring"},
        {"", home + "/.local/share/gemring"},
        {"relative/dir", home + "/.local/share/gemring"}, // XDG paths must be absolute
    };
    // HOME points into the temporary folder so that the real home directory stays untouched.
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgValue ? c.xdgValue : "(unset)");
        // Renewed for each case; the old value is back before the next one is set. A null value
        // unsets the variable.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        const std::string dataDir = SqlitePreferenceStore::DefaultDataDir("gemring");
        EXPECT_EQ(dataDir, c.expected);
        // Asking for the folder also creates it.
        EXPECT_TRUE(fs::is_directory(dataDir));
    }
    // A plain joining of names: the folder need not exist.
    EXPECT_EQ(SqlitePreferenceStore::DefaultPath("/data"), "/data/prefs.sqlite");
}

// ---- The installed store ----------------------------------------------------------------

TEST(PreferencesAccess, InstallsAMemoryStoreWhenNoneIsInstalledAndHandsStoresBack) {
    // Drops whatever store an earlier test may have left installed, so that the next Get has to
    // create one.
    Preferences::Uninstall();
    PreferenceStore& lazy = Preferences::Get();
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&lazy), nullptr);
    // The store is created once and then kept; a new one for each call would lose its values.
    EXPECT_EQ(&Preferences::Get(), &lazy);

    auto store = std::make_unique<MemoryPreferenceStore>();
    // Ownership moves into Install below, so this plain pointer is kept to recognise the store
    // afterwards.
    PreferenceStore* installed = store.get();
    installed->SetInt("a", 1);
    Preferences::Install(std::move(store));
    EXPECT_EQ(&Preferences::Get(), installed);

    std::unique_ptr<PreferenceStore> back = Preferences::Uninstall();
    // The same object comes back to the caller, who now owns it, with nothing copied.
    EXPECT_EQ(back.get(), installed);
    EXPECT_FALSE(Preferences::Get().HasKey("a")) << "a fresh store after uninstalling";
    // Removes the store that the previous Get created, leaving none behind for other tests.
    Preferences::Uninstall();
}

} // namespace
