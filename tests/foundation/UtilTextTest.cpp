/*
 * Checks the text helpers of UtilText: bzip2 packing to Base64 and back, UTF-16 bytes, score
 * formatting and text shortening. Packing is tested against itself, then in both directions
 * against the bzip2 command through temporary files, and then with damaged, non-UTF-8 and
 * oversized input. Bad input must give an empty result and one Exception entry, so those checks
 * pair the return value with a LogCapture created before the call it watches.
 */
#include <gtest/gtest.h>
#include <bzlib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/Base64.h"
#include "foundation/UtilText.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::TempDir;
using OXUtils::UtilText;

// Binary mode keeps the bytes as they are, which compressed data needs. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so the bytes are written out before RunBzip2 starts
// a process that reads them.
void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Runs the stock bzip2 tool (found on PATH) with one fixed option, `in` as its input and `out` as its
// output; its exit code, or -1 when it could not be started.
int RunBzip2(const char* option, const std::filesystem::path& in, const std::filesystem::path& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    // O_TRUNC matters because the tests reuse one output name for several texts: a short result
    // must not keep the tail of a longer one.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char program[] = "bzip2";
    // argv needs writable char pointers, so the option is copied into a string that lives until
    // the spawn call is over.
    std::string opt = option;
    char* argv[] = {program, opt.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit code, so it also counts as -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Packs an empty probe file. A missing tool shows either as -1 from the spawn or as a non-zero
// exit code of the child; comparing with 0 covers both.
bool HaveBzip2() {
    TempDir dir;
    WriteFile(dir.Path() / "probe", "");
    return RunBzip2("-c", dir.Path() / "probe", dir.Path() / "probe.bz2") == 0;
}

// Packs bytes with the bzip2 library directly instead of CompressString, so that tests can build
// valid streams whose content UtilText must refuse.
std::string Packed(const std::string& bytes) {
    // Room for data that grows when packed: 5 bytes get 5 + 0 + 600 = 605. The call below replaces
    // len with the real packed size, and just that many bytes are encoded.
    unsigned len = static_cast<unsigned>(bytes.size() + bytes.size() / 100 + 600);
    std::vector<char> out(len);
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &len, const_cast<char*>(bytes.data()),
                                       static_cast<unsigned>(bytes.size()), 9, 0, 0),
              BZ_OK);
    return Base64::Encode(reinterpret_cast<const uint8_t*>(out.data()), len);
}

const std::string kTexts[] = {
    "",
    "{\"NumFinishedGame\":\"2\",\"Stage1.0State\":\"4\"}",
    "Zażółć gęślą jaźń — 日本語 😀",
    std::string(100000, 'x') + "end",
};

TEST(UtilTextTest, PackedTextUnpacksToItself) {
    engine::LogCapture cap;
    for (const std::string& t : kTexts) {
        const std::string packed = UtilText::CompressString(t);
        // Even the empty text packs to something, because a bzip2 stream has a header and an end
        // mark.
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(packed.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(packed.size() % 4, 0u);
        EXPECT_EQ(UtilText::DecompressString(packed), t);
    }
    // Empty input is not an error: it unpacks to an empty text and logs nothing.
    EXPECT_EQ(UtilText::DecompressString(""), "");
    EXPECT_EQ(cap.Entries().size(), 0u);
}

TEST(UtilTextTest, PackedTextMatchesTheStockBzip2Tool) {
    if (!HaveBzip2()) GTEST_SKIP() << "bzip2 is not installed";
    TempDir dir;
    for (const std::string& t : kTexts) {
        SCOPED_TRACE(t.substr(0, 40));
        // Ours -> bzip2 -d.
        auto packed = Base64::Decode(UtilText::CompressString(t));
        ASSERT_TRUE(packed.has_value());
        WriteFile(dir.Path() / "ours.bz2", std::string(packed->begin(), packed->end()));
        ASSERT_EQ(RunBzip2("-dc", dir.Path() / "ours.bz2", dir.Path() / "ours.txt"), 0);
        EXPECT_EQ(ReadFile(dir.Path() / "ours.txt"), t);
        // bzip2 -9 -> ours.
        WriteFile(dir.Path() / "theirs.txt", t);
        ASSERT_EQ(RunBzip2("-9c", dir.Path() / "theirs.txt", dir.Path() / "theirs.bz2"), 0);
        const std::string theirs = ReadFile(dir.Path() / "theirs.bz2");
        EXPECT_EQ(
            UtilText::DecompressString(Base64::Encode(reinterpret_cast<const uint8_t*>(theirs.data()), theirs.size())),
            t);
    }
}

TEST(UtilTextTest, BadPackedTextGivesAnEmptyTextAndAnError) {
    const std::string good = UtilText::CompressString("some cloud text");
    auto raw = *Base64::Decode(good);
    // Half of the bytes keeps the start of the stream and loses its end. Encoding them again gives
    // valid Base64, so the failure has to come from unpacking.
    raw.resize(raw.size() / 2);
    const std::string cut = Base64::Encode(raw);
    const struct {
        const char* what;
        std::string input;
    } cases[] = {
        {"not Base64", "this is not base64!"},
        {"not BZip2", Base64::Encode(std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'})},
        {"cut short", cut},
        {"not UTF-8", Packed("abc\xff\xfe")},
        {"over the limit", Packed(std::string(UtilText::kMaxTextBytes + 1, 'a'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that the count of one belongs to this input alone.
        engine::LogCapture cap;
        EXPECT_EQ(UtilText::DecompressString(c.input), "");
        EXPECT_EQ(cap.Count(engine::LogLevel::Exception), 1);
    }
    // Exactly at the limit still unpacks.
    engine::LogCapture cap;
    // The limit is inclusive: kMaxTextBytes unpacks, while one byte more was refused above.
    EXPECT_EQ(UtilText::DecompressString(Packed(std::string(UtilText::kMaxTextBytes, 'a'))).size(),
              UtilText::kMaxTextBytes);
    EXPECT_EQ(UtilText::CompressString("bad \xC0\x80 text"), ""); // an overlong form is not UTF-8
    // The single entry belongs to the overlong form, so unpacking at the limit logged nothing.
    EXPECT_EQ(cap.Count(engine::LogLevel::Exception), 1);
}

TEST(UtilTextTest, Utf16Bytes) {
    // Little-endian without a byte order mark: U+0041 is 41 00, U+20AC is AC 20, and U+1F600
    // becomes the surrogate pair D83D DE00, stored as 3D D8 00 DE.
    const std::vector<uint8_t> expected = {0x41, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(UtilText::GetBytes("A\xE2\x82\xAC\xF0\x9F\x98\x80"), expected); // "A€😀"
    EXPECT_EQ(UtilText::GetString(expected), "A\xE2\x82\xAC\xF0\x9F\x98\x80");
    engine::LogCapture cap;
    // Three refusals: an odd number of bytes, a low surrogate alone (DC00) and a high surrogate
    // with nothing after it (D83D).
    EXPECT_EQ(UtilText::GetString({0x41, 0x00, 0x42}), "");
    EXPECT_EQ(UtilText::GetString({0x00, 0xDC}), "");
    EXPECT_EQ(UtilText::GetString({0x3D, 0xD8}), "");
    EXPECT_FALSE(UtilText::GetBytes("\xff").has_value());
    EXPECT_EQ(cap.Count(engine::LogLevel::Exception), 4);
}

TEST(UtilTextTest, FormatScoreTable) {
    // Positions apply one after another to the growing text: a space at 1 turns 1234567 into "1
    // 234567", and 5 then counts that space, giving "1 234 567".
    const std::vector<int> groups = {1, 5};
    const std::vector<int> outside = {99};
    const struct {
        long long score;
        const char* format;
        const std::vector<int>* inserts;
        const char* expected;
    } cases[] = {
        {1234567, "", nullptr, "1234567"},
        {1234567, "", &groups, "1234567"}, // an empty format inserts nothing
        {1234567, "D", &groups, "1 234 567"},
        {42, "D8", nullptr, "00000042"},
        {-42, "D4", nullptr, "-0042"},
        {1234567, "N0", nullptr, "1,234,567"},
        {1234, "N", nullptr, "1,234.00"},
        {1234567, "#,##0", nullptr, "1,234,567"},
        {0, "#,##0", nullptr, "0"},
        {7, "0000", nullptr, "0007"},
        {250, "Score: 0 pts", nullptr, "Score: 250 pts"},
        {255, "X4", nullptr, "00FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtilText::FormatScore(c.score, c.format, " ", c.inserts), c.expected) << c.format;
    engine::LogCapture cap;
    // A position beyond the end of "12" is reported and skipped, and the number still comes back.
    EXPECT_EQ(UtilText::FormatScore(12, "D", "-", &outside), "12");
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "position 99"), 1);
    // The text is cut at the space between the words; a single word has no such place and comes
    // back whole.
    EXPECT_EQ(UtilText::ReduceTextSize("Mountain Settlement", 1.0f, '.'), "Mountain");
    EXPECT_EQ(UtilText::ReduceTextSize("Waterfalloid", 1.0f, '.'), "Waterfalloid");
}

} // namespace
