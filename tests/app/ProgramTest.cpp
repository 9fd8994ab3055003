/*
 * Drives the built program from outside as a child process and judges it by exit code, printed
 * text and the preference file it leaves. RunProgram starts it through the shell, and FreshDataDir
 * gives a test an empty folder to pass as --data-dir. Where stored progress matters, the test
 * installs a store on the same file in its own process, between runs and not during one. The last
 * test starts the program without RunProgram, to put a loader setting in its environment.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/PlanetStageIcon.h"
#include "frontend/StagesNames.h"

namespace {

struct Result {
    // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one; it stays when popen
    // fails.
    int code = -1;
    std::string out;
};

// Runs the program with fixed arguments (no shell words from outside) and collects stdout, and
// stderr too when asked.
Result RunProgram(const std::string& args, bool withErrors = false) {
    Result r;
    // The shell splits args, so '' in a test's string reaches the program as an empty argument.
    std::string cmd = std::string(GEMRING_EXE) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) r.out += buf.data();
    // pclose waits for the child and returns a packed wait status; WEXITSTATUS has a meaning only
    // when WIFEXITED holds.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The process id keeps test processes that run side by side apart. Wiping the folder first matters
// for a tag used more than once, such as "marker", and for what an aborted run left behind.
std::string FreshDataDir(const char* tag) {
    auto dir =
        std::filesystem::temp_directory_path() / ("gemring-test-" + std::string(tag) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace

// The second run starts on the folder the first one left, so equal output also means that
// preferences stored by the first do not show in it. 600 frames at 1/60 s make the 10.000 s
// expected below.
TEST(Program, HeadlessDemoRunsAndRepeatsForOneSeed) {
    const std::string dir = FreshDataDir("demo");
    Result a = RunProgram("--headless --frames 600 --seed 7 --data-dir " + dir);
    Result b = RunProgram("--headless --frames 600 --seed 7 --data-dir " + dir);
    Result c = RunProgram("--headless --frames 600 --seed 8 --data-dir " + dir);
    ASSERT_EQ(a.code, 0);
    EXPECT_NE(a.out.find("frames=600"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("time=10.000"), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    std::filesystem::remove_all(dir);
}

TEST(Program, AMissingStartSceneStopsWithAnError) {
    const std::string dir = FreshDataDir("missing");
    EXPECT_EQ(RunProgram("--headless --frames 5 --scene NoSuchScene --data-dir " + dir).code, 1);
    std::filesystem::remove_all(dir);
}

// Every bad command line is refused before anything runs, with one exit code and a message that
// names the option; --help lists the exit codes.
TEST(Program, ABadCommandLineIsAUsageError) {
    const std::string dir = FreshDataDir("usage");
    const std::string run = "--headless --frames 1 --data-dir " + dir + " ";
    struct Case {
        std::string args;
        const char* named; // in the message
    };
    // Two cases do not build on run: one replaces the --data-dir that run already holds, the other
    // drops --headless, which is itself refused beside --screenshot, so that the empty value is
    // what gets tested. 4294967296 is 2^32, one more than 32 unsigned bits can hold.
    const Case cases[] = {
        {run + "--window 800x600junk", "--window"},
        {run + "--window 800x", "--window"},
        {run + "--window x600", "--window"},
        {run + "--window +800x600", "--window"},
        {run + "--window 99999999999x600", "--window"},
        {"--headless --frames 1 --data-dir ''", "--data-dir"},
        {run + "--stage ''", "--stage"},
        {run + "--scene ''", "--scene"},
        {run + "--content ''", "--content"},
        {"--frames 1 --data-dir " + dir + " --screenshot ''", "--screenshot"},
        {run + "--frames abc", "--frames"},
        {run + "--frames -3", "--frames"},
        {run + "--seed -1", "--seed"},
        {run + "--seed 4294967296", "--seed"},
        {run + "--log-level loud", "--log-level"},
        {run + "--stage", "--stage"},
        {run + "--no-such-option", "--no-such-option"},
        {run + "--screenshot shot.png", "--screenshot"},
        {run + "--render-stats", "--render-stats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = RunProgram(c.args, true);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("frames="), std::string::npos) << "it ran: " << r.out;
    }
    // The same base options with a good size succeed, so the refusals above come from the added
    // option.
    EXPECT_EQ(RunProgram(run + "--window 800x600").code, 0);

    const Result help = RunProgram("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* line : {"0 ", "1 ", "2 ", "3 "})
        EXPECT_NE(help.out.find(std::string("  ") + line), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("usage error"), std::string::npos) << help.out;
    std::filesystem::remove_all(dir);
}

TEST(Program, AFreshDataFolderGetsFirstRunProgressOnce) {
    const std::string dir = FreshDataDir("firstrun");
    ASSERT_EQ(RunProgram("--headless --frames 5 --data-dir " + dir).code, 0);
    {
        engine::Preferences::Install(
            std::make_unique<engine::SqlitePreferenceStore>(engine::SqlitePreferenceStore::DefaultPath(dir)));
        EXPECT_TRUE(PlayerPrefsWrapper::HasKeySecure("LaunchFirstTime"));
        // The default of -1 differs from both expected states, so a missing key fails instead of
        // passing for a stored 0.
        EXPECT_EQ(
            PlayerPrefsWrapper::GetIntSecure(StagesNames::GetStageFileName(StagesNames::kFirstStageNr) + "State", -1),
            2);
        EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("Stage1.2State", -1), 0); // the others hidden
        engine::Preferences::Uninstall();
    }
    std::filesystem::remove_all(dir);
}

namespace {

// Runs a statement on the store's file directly, behind the game's back.
void ExecOnFile(const std::string& path, const std::string& sql) {
    // ASSERT_EQ leaves only this helper, so after a failed open the calling test goes on, already
    // marked as failed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "?");
    sqlite3_free(error);
    sqlite3_close(db);
}

// SQL text literal.
std::string Sql(const std::string& text) {
    // A quote inside the text is doubled: it's becomes 'it''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace

// A player's progress beside a damaged first-run marker: the game must not take the damage for a
// first run and set up fresh progress over the player's.
TEST(Program, ADamagedFirstRunMarkerKeepsThePlayersProgress) {
    using P = PlayerPrefsWrapper;
    struct Case {
        const char* name;
        const char* damage; // SQL run on the file; %K is the marker's stored key
    };
    const Case cases[] = {
        {"marker of the wrong type", "UPDATE prefs SET value = 12 WHERE key = %K"},
        {"marker of an unknown type", "UPDATE prefs SET type = 9 WHERE key = %K"},
        {"marker key bit-flipped", "UPDATE prefs SET key = %F WHERE key = %K"},
        {"marker gone", "DELETE FROM prefs WHERE key = %K"},
    };
    const std::string firstState = StagesNames::GetStageFileName(StagesNames::kFirstStageNr) + "State";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = FreshDataDir("marker");
        const std::string path = engine::SqlitePreferenceStore::DefaultPath(dir);
        // The first run creates the file, its table and the marker, which the damage below needs
        // to find.
        ASSERT_EQ(RunProgram("--headless --frames 2 --data-dir " + dir).code, 0);
        // The player completes the first stage and opens the next.
        engine::Preferences::Install(std::make_unique<engine::SqlitePreferenceStore>(path));
        P::SetIntSecure(firstState, PlanetStageIcon::STAGE_STATE_PERFECT);
        P::SetIntSecure("Stage1.2State", PlanetStageIcon::STAGE_STATE_AVAILABLE);
        P::SetIntSecure("Stage1.1HiScore", 4321);
        // The progress has to be in the file before the program opens it in a process of its own.
        ASSERT_TRUE(engine::Preferences::Get().Save());
        engine::Preferences::Uninstall();

        const std::string marker = P::SecurePrefs::StoredKey("LaunchFirstTime");
        std::string flipped = marker;
        // Changing the lowest bit of the first character, for instance b (0x62) to c (0x63),
        // leaves the row in place under a key that the game does not ask for.
        flipped[0] = static_cast<char>(flipped[0] ^ 0x01);
        std::string sql = c.damage;
        if (auto at = sql.find("%F"); at != std::string::npos) sql.replace(at, 2, Sql(flipped));
        if (auto at = sql.find("%K"); at != std::string::npos) sql.replace(at, 2, Sql(marker));
        ExecOnFile(path, sql);

        EXPECT_EQ(RunProgram("--headless --frames 2 --data-dir " + dir).code, 0);
        engine::Preferences::Install(std::make_unique<engine::SqlitePreferenceStore>(path));
        EXPECT_EQ(P::GetIntSecure(firstState, -1), PlanetStageIcon::STAGE_STATE_PERFECT);
        EXPECT_EQ(P::GetIntSecure("Stage1.2State", -1), PlanetStageIcon::STAGE_STATE_AVAILABLE);
        EXPECT_EQ(P::GetIntSecure("Stage1.1HiScore", -1), 4321);
        engine::Preferences::Uninstall();
        std::filesystem::remove_all(dir);
    }
}

// A headless run never maps the desktop backend or the window and sound libraries behind it: the
// dynamic loader's own trace of the files it opens names none of them.
TEST(Program, AHeadlessRunMapsNoDesktopLibrary) {
    // LD_DEBUG=files makes the loader write its trace to stderr, which 2>&1 folds into the pipe.
    // RunProgram has no place for a variable ahead of the program's path, hence the separate
    // popen.
    const std::string cmd =
        "LD_DEBUG=files " + std::string(GEMRING_EXE) + " --headless --stage Stage1.1 --frames 2 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string trace;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) trace += buf.data();
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << trace;
    // An empty trace would pass the search below, so a library that the program surely loads must
    // show up first.
    ASSERT_NE(trace.find("file=libstdc++"), std::string::npos) << "the loader traced nothing";
    // The names carry no version, so libSDL2 also matches a file such as libSDL2-2.0.so.0.
    for (const char* library : {"libSDL2", "libgemring_sdl", "libasound", "libpulse", "libX11", "libwayland"})
        EXPECT_EQ(trace.find(library), std::string::npos) << library;
}
