#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/StagesNames.h"

namespace {

struct Result {
    int code = -1;
    std::string out;
};

// Runs the program with fixed arguments (no shell words from outside) and collects stdout.
Result RunProgram(const std::string& args) {
    Result r;
    std::string cmd = std::string(GEMRING_EXE) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) r.out += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string FreshDataDir(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() / ("gemring-test-" + std::string(tag) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace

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
    EXPECT_EQ(RunProgram("--frames abc").code, 105 /* CLI11's conversion error */);
    std::filesystem::remove_all(dir);
}

TEST(Program, AFreshDataFolderGetsFirstRunProgressOnce) {
    const std::string dir = FreshDataDir("firstrun");
    ASSERT_EQ(RunProgram("--headless --frames 5 --data-dir " + dir).code, 0);
    {
        engine::Preferences::Install(std::make_unique<engine::SqlitePreferenceStore>(
            engine::SqlitePreferenceStore::DefaultPath(dir)));
        EXPECT_TRUE(PlayerPrefsWrapper::HasKeySecure("LaunchFirstTime"));
        EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure(StagesNames::GetStageFileName(StagesNames::kFirstStageNr) + "State", -1), 2);
        EXPECT_EQ(PlayerPrefsWrapper::GetIntSecure("Stage1.2State", -1), 0);   // the others hidden
        engine::Preferences::Uninstall();
    }
    std::filesystem::remove_all(dir);
}
