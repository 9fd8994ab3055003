#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DataFile.h"

using engine::DataFile;

namespace {

namespace fs = std::filesystem;

std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

class DataFileTest : public ::testing::Test {
protected:
    DataFileTest() {
        std::string pattern = (fs::temp_directory_path() / "gemring-datafile-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        m_dir = pattern;
    }
    ~DataFileTest() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

} // namespace

// What the parser refuses, and where it says the fault is.
TEST(DataFileJson, RefusesWhatTheGameCannotHoldAndSaysWhere) {
    struct Case {
        const char* name;
        std::string text;
        const char* expect; // in the error
    };
    const Case cases[] = {
        {"number too large for a double", "{\"a\": [1,\n 1e999]}", "number out of range at line 2, column 6: '1e999'"},
        {"negative number too large", "{\"a\": -1e400}", "number out of range"},
        {"arrays nested without end", Nested("[", "]", 200000, "0"), "nested deeper than 128 levels at '[0][0]"},
        {"objects nested too deep", Nested("{\"k\":", "}", 129, "1"), "nested deeper than 128 levels at 'k.k"},
        {"a key twice", "{\"objects\": [{\"name\": \"a\", \"layer\": 1, \"name\": \"b\"}]}",
         "duplicate key 'objects[0].name'"},
        {"text that is not UTF-8", "{\n  \"a\": \"\xff\"\n}", "line 2, column"},
        {"not JSON", "{nope", "malformed JSON: parse error at line 1, column 3"},
        {"nothing", "", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json out = 7;
        std::string error;
        EXPECT_FALSE(DataFile::ParseJson(c.text, out, error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_EQ(out, 7) << "the caller's value is left as it was";
    }
}

TEST(DataFileJson, ReadsWhatTheGameWrites) {
    nlohmann::json out;
    std::string error;
    const std::string text =
        "{\"format\": 1, \"objects\": [{\"name\": \"A\", \"position\": [1.5, -2, 3e10],"
        " \"children\": [{\"name\": \"A\"}]}], \"big\": 18446744073709551615, \"n\": null}";
    ASSERT_TRUE(DataFile::ParseJson(text, out, error)) << error;
    EXPECT_EQ(out, nlohmann::json::parse(text));
    // Exactly the limit is fine.
    EXPECT_TRUE(DataFile::ParseJson(Nested("[", "]", DataFile::kMaxJsonDepth, ""), out, error)) << error;
}

// Only regular files are read, at most the given size; nothing else can hang or exhaust the program.
TEST_F(DataFileTest, ReadsOnlyRegularFilesOfBoundedSize) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::uintmax_t maxBytes;
        const char* expect; // empty: read fine
    };
    const Case cases[] = {
        {"a file", [](const fs::path& p) { std::ofstream(p) << "{}"; }, 16, ""},
        {"a link to a file",
         [this](const fs::path& p) {
             std::ofstream(m_dir / "real") << "{}";
             fs::create_symlink(m_dir / "real", p);
         },
         16, ""},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, 16, "is a folder, not a file"},
        {"a pipe without a writer", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 16,
         "is not a regular file"},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 16,
         "is not a regular file"},
        {"a file over the limit", [](const fs::path& p) { std::ofstream(p) << std::string(17, 'x'); }, 16,
         "larger than 16 bytes"},
        {"nothing there", [](const fs::path&) {}, 16, "no such file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir / ("case" + std::to_string(n++));
        c.make(path);
        std::string out;
        std::string error;
        const bool ok = DataFile::Read(path, c.maxBytes, out, error);
        if (*c.expect == '\0') {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(out, "{}");
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.expect);
        }
    }
}
