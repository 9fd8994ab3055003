/*
 * Checks the small shared helpers: interpolation in Mathfx, dates in UtilTime, files in UtilFile
 * and log text in OXDebug. The date tests write through UtilTime and read back through it or
 * PlayerPrefsWrapper, so the stored text is checked as well as the value. The file tests work in a
 * data folder inside a temporary folder, which lets them see whether anything escaped it. Where a
 * helper reports a problem instead of throwing, a LogCapture counts the entries.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "foundation/Mathfx.h"
#include "foundation/OXDebug.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/UtilFile.h"
#include "foundation/UtilTime.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;
using foundation_test::TempDir;
using OXUtils::UtilFile;
using OXUtils::UtilTime;

// The result is not brought back into 0..360. From 350 to 10 the difference of -340 becomes +20,
// so the halfway value is 350 + 10 = 360 and the end is 370, not 10.
TEST(Mathfx, ClerpTurnsTheShortWayRound) {
    const struct {
        float start, end, value, expected;
    } cases[] = {
        {0, 90, 0.5f, 45},    {90, 0, 0.5f, 45},      // no wrap
        {350, 10, 0.5f, 360}, {350, 10, 1.0f, 370},   // up through 360
        {10, 350, 0.5f, 0},   {10, 350, 1.0f, -10},   // down through 0
        {0, 180, 0.5f, 90},   {170, 350, 0.25f, 215}, // exactly half a turn: no wrap
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathfx::Clerp(c.start, c.end, c.value), c.expected)
            << c.start << " -> " << c.end << " at " << c.value;
}

TEST(Mathfx, BerpStartsAndEndsOnItsEndpointsAndOvershootsBetween) {
    EXPECT_FLOAT_EQ(Mathfx::Berp(2, 10, 0), 2);
    EXPECT_FLOAT_EQ(Mathfx::Berp(2, 10, 1), 10);
    EXPECT_FLOAT_EQ(Mathfx::Berp(2, 10, -1), 2); // clamped
    EXPECT_FLOAT_EQ(Mathfx::Berp(2, 10, 3), 10);
    // Samples 101 points from 0 to 1, because the overshoot lies somewhere between the endpoints
    // and not at a known place.
    float highest = 0;
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, Mathfx::Berp(0, 1, i / 100.0f));
    EXPECT_GT(highest, 1.0f);
}

// The curve is 3t² - 2t³ with t the clamped place in the range: t = 0.25 gives 0.1875 - 0.03125 =
// 0.15625. A range of no width acts as a step, 0 below it and 1 above.
TEST(Mathfx, SmoothStepClampsToItsRange) {
    const struct {
        float x, min, max, expected;
    } cases[] = {
        {-5, 0, 1, 0},      {0, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.25f, 0, 1, 0.15625f}, {1, 0, 1, 1}, {7, 0, 1, 1},
        {15, 10, 20, 0.5f}, {3, 2, 2, 1}, {1, 2, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathfx::SmoothStep(c.x, c.min, c.max), c.expected) << c.x << " in " << c.min << ".." << c.max;
}

class UtilTimeTest : public FoundationTest {};

TEST_F(UtilTimeTest, DatesRoundTripThroughTheirEnUsText) {
    using namespace std::chrono;
    // The cases cover both sides of the 12-hour clock: 12 AM is hour 0, 12:30 PM stays 12, and 4
    // PM is 16.
    const struct {
        const char* text;
        int hour; // of the local time read back
    } cases[] = {
        {"3/7/2025 4:05:09 PM", 16},
        {"12/31/1999 11:59:59 PM", 23},
        {"1/1/2024 12:00:00 AM", 0},
        {"7/4/2030 12:30:00 PM", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<UtilTime::DateTime> date = UtilTime::ParseDate(c.text, error);
        ASSERT_TRUE(date) << error;
        EXPECT_EQ(UtilTime::FormatDate(*date), c.text);
        const std::time_t t = system_clock::to_time_t(*date);
        // The text carries no time zone and is read as local time, so the hour is compared in
        // local time too and does not depend on the machine's zone.
        std::tm local{};
        localtime_r(&t, &local);
        EXPECT_EQ(local.tm_hour, c.hour);

        UtilTime::SaveTime("Plain", *date);
        UtilTime::SaveTimeSecure("Secure", *date);
        // The plain entry holds the readable text itself, so its format is part of what is stored.
        EXPECT_EQ(PlayerPrefsWrapper::GetString("Plain"), c.text);
        EXPECT_EQ(UtilTime::LoadTime("Plain"), *date);
        EXPECT_EQ(UtilTime::LoadTimeSecure("Secure"), *date);
    }
    // Now, to the second.
    const UtilTime::DateTime now = time_point_cast<seconds>(UtilTime::Now());
    // The stored text has no unit below a second; without the cut above, the value read back would
    // differ from the one saved.
    UtilTime::SaveTime("Now", now);
    EXPECT_EQ(UtilTime::LoadTime("Now"), now);

    const UtilTime::DateTime hourAgo = now - hours(1);
    UtilTime::SaveTimeSecure("Then", hourAgo);
    // The slack covers the fraction of a second cut from now and the time the test itself takes.
    EXPECT_NEAR(duration_cast<duration<double>>(UtilTime::GetSecurePassedTimeSinceLastTime("Then")).count(), 3600.0,
                5.0);
    EXPECT_EQ(UtilTime::GetPassedTime(hourAgo, now), hours(1));
    EXPECT_EQ(UtilTime::GetTimeStamp().size(), 14u);
}

TEST_F(UtilTimeTest, ATextThatIsNoDateIsWarnedAboutAndReadsAsNow) {
    // Among these are a month 13, a 30th of February, an hour 13 on a 12-hour clock, a wrong day
    // half and text left over after a complete date.
    const char* bad[] = {"",
                         "yesterday",
                         "13/1/2024 1:00:00 PM",
                         "2/30/2024 1:00:00 PM",
                         "1/2/2024 13:00:00 PM",
                         "1/2/2024 1:00:00 XM",
                         "1/2/2024 1:00:00 PM extra"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        PlayerPrefsWrapper::SetString("Bad", text);
        engine::LogCapture cap;
        // Taken before the read, so a result that falls back to the current time cannot be earlier
        // than it.
        const auto before = UtilTime::Now();
        const auto read = UtilTime::LoadTime("Bad");
        EXPECT_GE(read, before);
        // This reads the bad entry a second time, which is why two warnings are expected. The
        // passed time must be exactly zero, not the tiny gap between two clock reads.
        EXPECT_EQ(UtilTime::GetPassedTimeSinceLastTime("Bad"), UtilTime::TimeSpan::zero());
        EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "Nie uda\u0142o sie wczytywanie date wyjscia = "), 2);
    }
    // Absent entries read as now, without a warning.
    engine::LogCapture cap;
    EXPECT_EQ(UtilTime::GetPassedTimeSinceLastTime("Absent"), UtilTime::TimeSpan::zero());
    EXPECT_GE(UtilTime::LoadTimeSecure("Absent"), UtilTime::Now() - std::chrono::seconds(1));
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0);
}

class UtilFileTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // The data folder is a subfolder, so the temporary folder around it counts as outside and
        // a test can put a file there.
        engine::Platform::SetDataDir((dir.Path() / "data").string());
    }
    TempDir dir;
};

TEST_F(UtilFileTest, NamesThatCouldLeaveTheDataFolderAreRefused) {
    std::filesystem::create_directories(dir.Path() / "data");
    // The target of "../outside.txt": its survival shows that neither the writes nor DeleteFile
    // followed the name out of the data folder.
    std::ofstream(dir.Path() / "outside.txt") << "keep me";
    // Two dots are refused even inside a name, as in "a..b", and both kinds of slash count as
    // separators.
    const char* refused[] = {
        "", ".", "..", "../outside.txt", "sub/file.txt", "sub\\file.txt", "/etc/passwd", "a..b", "line\nbreak"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(UtilFile::IsSafeFileName(name));
        EXPECT_THROW(UtilFile::WriteAllText(name, "x"), std::invalid_argument);
        EXPECT_THROW(UtilFile::ReadAllText(name), std::invalid_argument);
        // Unlike the two calls above, ReadAllLines does not let the exception out: it logs the
        // name and returns no lines.
        engine::LogCapture cap;
        EXPECT_TRUE(UtilFile::ReadAllLines(name).empty());
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, std::string("Exception -> ReadAllLines -> Path = ") + name), 1);
        // Must return quietly for a refused name; an exception here would fail the test.
        UtilFile::DeleteFile(name);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "outside.txt"));
    // No entry at all in the data folder means that no refused write left a file under some
    // altered name.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.Path() / "data"), std::filesystem::directory_iterator{}),
        0);
}

TEST_F(UtilFileTest, TextsAndLinesRoundTripInTheDataFolder) {
    // Each line gets its own newline, so the empty last line shows as a second newline at the end.
    // Reading back gives three lines, not four, because the final newline starts no new one.
    UtilFile::WriteAllLines("lines.txt", {"first", "zwei\xC5\xBC", ""});
    EXPECT_EQ(UtilFile::ReadAllText("lines.txt"), "first\nzwei\xC5\xBC\n\n");
    EXPECT_EQ(UtilFile::ReadAllLines("lines.txt"), (std::vector<std::string>{"first", "zwei\xC5\xBC", ""}));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "lines.txt"));

    // Byte order marks choose the encoding.
    const struct {
        // A std::string, because the UTF-16 and UTF-32 cases contain zero bytes and need their
        // length of 8 given. The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the
        // longer one has to be recognised first.
        std::string bytes;
        const char* text;
    } encoded[] = {
        {"\xEF\xBB\xBFgem", "gem"},
        {std::string("\xFF\xFEg\0e\0m\0", 8), "gem"},
        {std::string("\xFE\xFF\0g\0e\0m", 8), "gem"},
        {std::string("\xFF\xFE\0\0g\0\0\0", 8), "g"},
        {"a\r\nb\rc", "a\r\nb\rc"},
    };
    for (const auto& e : encoded) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(dir.Path() / "data" / "enc.txt", std::ios::binary) << e.bytes;
        EXPECT_EQ(UtilFile::ReadAllText("enc.txt"), e.text);
    }
    // The file still holds the last case, "a\r\nb\rc": CR LF ends one line, not two, and a lone CR
    // ends a line as well.
    EXPECT_EQ(UtilFile::ReadAllLines("enc.txt"), (std::vector<std::string>{"a", "b", "c"}));

    UtilFile::DeleteFile("enc.txt");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data" / "enc.txt"));
    // What remains is the path below the Resources folder, without the extension.
    EXPECT_EQ(UtilFile::GetResourceFilePath("Assets/Resources/Sounds/coin.wav"), "Sounds/coin");
}

TEST(OXDebug, FormatFillsNumberedPlaceholders) {
    EXPECT_EQ(OXDebug::Format("{1} of {0}", {"10", "3"}), "3 of 10");
    // The format after the colon does not change a text argument ("7", not "07"), doubled braces
    // become single ones, and a number without an argument stays as written.
    EXPECT_EQ(OXDebug::Format("{0:D2} {{0}} {2}", {"7"}), "7 {0} {2}");
    engine::LogCapture cap;
    OXDebug::error("wave {0} at {1}: {2}", 3, 1.5, true);
    OXDebug::Assert(false, "never");
    // The third argument decides whether a failed assert is logged: left out, as in the call
    // above, it logs nothing. The total of two errors below confirms that.
    OXDebug::Assert(false, "shown", false);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "wave 3 at 1.5: True"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "assert failed! shown"), 1);
    EXPECT_EQ(cap.Errors(), 2);
}

} // namespace
