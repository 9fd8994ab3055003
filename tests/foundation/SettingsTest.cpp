#include <gtest/gtest.h>

#include <fstream>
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
    EXPECT_EQ(Settings::GetString("Keep"), "c");
    EXPECT_EQ(Settings::GetString("_note", "none"), "none"); // notes are not settings
    EXPECT_EQ(Settings::GetString("Absent", "def"), "def");
    EXPECT_TRUE(Settings::HasValue("SHA1Salt"));
    EXPECT_FALSE(cap.Contains("user-secret-salt"));

    // Without a user file the content values stand.
    ASSERT_TRUE(Settings::Load(content.Path(), content.Path() / "nowhere"));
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
    EXPECT_EQ(Settings::GetString("N", "d"), "d");
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "settings.json: N: expected a text"), 1);

    std::istringstream notObject("[1, 2]");
    EXPECT_FALSE(Settings::LoadFromStream(notObject, "list.json"));
    EXPECT_TRUE(cap.Contains("list.json"));
}

TEST_F(SettingsTest, TheShippedFileDocumentsEveryKeyAndHoldsNoSecret) {
    std::ifstream in(std::filesystem::path(GEMRING_CONTENT_DIR) / "settings.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const char* key : {SHA1::kSaltSetting, OXUtils::UtilSHA1::kSaltSetting, AnalyticsService::kApiKeySetting}) {
        ASSERT_TRUE(doc.contains(key)) << key;
        EXPECT_EQ(doc[key], "") << key;
        EXPECT_TRUE(doc.contains(std::string("_") + key)) << key;
    }
    ASSERT_TRUE(Settings::Load(GEMRING_CONTENT_DIR, ""));
    EXPECT_FALSE(Settings::HasValue(SHA1::kSaltSetting));
}

} // namespace
