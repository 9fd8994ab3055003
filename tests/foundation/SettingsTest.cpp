/*
 * Checks how settings are read from settings.json in the content folder and then from the user's
 * data folder, whose values win key by key. A file that cannot be used makes Load return false and
 * logs an error with its path, while the values already read stay. The loaded values are static
 * state shared by the whole process, so the fixture clears them after each test. Most tests write
 * their files into temporary folders, and the last one reads the file in the real content folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "foundation/SHA1.h"
#include "foundation/Settings.h"
#include "foundation/UtilSHA1.h"
#include "services/AnalyticsService.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::TempDir;

// The stream closes on return, so the file is complete before Load opens it.
void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::Clear(); }
};

TEST_F(SettingsTest, TheUsersFileOverridesTheContentFile) {
    TempDir content, data;
    Write(content.Path() / "settings.json",
          R"({"_note": "x", "SHA1Salt": "", "ServerUrl": "https://example.org/", "Keep": "c"})");
    Write(data.Path() / "settings.json", R"({"SHA1Salt": "user-secret-salt", "ServerUrl": "https://other.example/"})");
    engine::LogCapture cap;
    ASSERT_TRUE(Settings::Load(content.Path(), data.Path()));
    EXPECT_EQ(Settings::GetString("SHA1Salt"), "user-secret-salt");
    EXPECT_EQ(Settings::GetString("ServerUrl"), "https://other.example/");
    // The user's file does not have this key, so the content value shows through: files are merged
    // by key, not replaced whole.
    EXPECT_EQ(Settings::GetString("Keep"), "c");
    EXPECT_EQ(Settings::GetString("_note", "none"), "none"); // notes are not settings
    EXPECT_EQ(Settings::GetString("Absent", "def"), "def");
    EXPECT_TRUE(Settings::HasValue("SHA1Salt"));
    EXPECT_FALSE(cap.Contains("user-secret-salt"));

    // Without a user file the content values stand.
    ASSERT_TRUE(Settings::Load(content.Path(), content.Path() / "nowhere"));
    // The user's salt from the first Load must not survive into the second. A missing user file is
    // no error, as Load still returned true.
    EXPECT_FALSE(Settings::HasValue("SHA1Salt"));
}

TEST_F(SettingsTest, BadFilesAreReportedByNameAndKeepWhatWasRead) {
    TempDir content, data;
    Write(content.Path() / "settings.json", R"({"A": "from content", "N": 5})");
    Write(data.Path() / "settings.json", R"({"A": "half)");
    engine::LogCapture cap;
    EXPECT_FALSE(Settings::Load(content.Path(), data.Path()));
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, (data.Path() / "settings.json").string()), 1);
    EXPECT_EQ(Settings::GetString("A"), "from content");
    // N holds a number, not a text, so it is reported and reads as the default, while A from the
    // same file is kept.
    EXPECT_EQ(Settings::GetString("N", "d"), "d");
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "settings.json: N: expected a text"), 1);

    // Valid JSON, but the top level must be an object. The name passed in serves to identify the
    // stream in the log.
    std::istringstream notObject("[1, 2]");
    EXPECT_FALSE(Settings::LoadFromStream(notObject, "list.json"));
    EXPECT_TRUE(cap.Contains("list.json"));
}

// The user's own file can be anything; none of it may hang or crash a start.
TEST_F(SettingsTest, AUsersFileThatCannotBeUsedIsReportedAndTheContentValuesStand) {
    struct Case {
        // Each make puts something unusable at the path of the user's file, and expect is a part
        // of the message it must cause.
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* expect;
    };
    const Case cases[] = {
        {"arrays nested without end",
         [](const std::filesystem::path& p) {
             // The brackets match, so this is well-formed JSON and only the depth limit can refuse
             // it.
             Write(p, "{\"A\": " + std::string(130000, '[') + std::string(130000, ']') + "}");
         },
         "nested deeper than"},
        {"a key twice", [](const std::filesystem::path& p) { Write(p, R"({"A": "x", "A": "y"})"); },
         "duplicate key 'A'"},
        {"a number too large", [](const std::filesystem::path& p) { Write(p, R"({"A": 1e999})"); },
         "number out of range"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "is a folder"},
        {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each case, since make may leave a file, a folder or a pipe at the same
        // path.
        TempDir content, data;
        Write(content.Path() / "settings.json", R"({"A": "from content"})");
        const std::filesystem::path user = data.Path() / "settings.json";
        c.make(user);
        engine::LogCapture cap;
        // Opening a pipe for reading normally blocks until a writer comes, so the file type has to
        // be checked before the open. If this test hangs, look there first.
        EXPECT_FALSE(Settings::Load(content.Path(), data.Path()));
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, user.string()), 1);
        EXPECT_TRUE(cap.Contains(c.expect)) << (cap.Entries().empty() ? "" : cap.Entries().back().message);
        EXPECT_EQ(Settings::GetString("A"), "from content");
    }
}

TEST_F(SettingsTest, TheShippedFileDocumentsEveryKeyAndHoldsNoSecret) {
    std::ifstream in(std::filesystem::path(GEMRING_CONTENT_DIR) / "settings.json");
    ASSERT_TRUE(in.good());
    // Parsed directly because Settings does not hand out the underscore notes, which are checked
    // here too.
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const char* key : {SHA1::kSaltSetting, OXUtils::UtilSHA1::kSaltSetting, AnalyticsService::kApiKeySetting}) {
        ASSERT_TRUE(doc.contains(key)) << key;
        EXPECT_EQ(doc[key], "") << key;
        // Each key needs a note beside it under the same name with an underscore in front. A new
        // key of this kind belongs in the list above.
        EXPECT_TRUE(doc.contains(std::string("_") + key)) << key;
    }
    ASSERT_TRUE(Settings::Load(GEMRING_CONTENT_DIR, ""));
    EXPECT_FALSE(Settings::HasValue(SHA1::kSaltSetting));
}

} // namespace
