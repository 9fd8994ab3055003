#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int code = -1;
    std::string out; // stdout and stderr together
};

// Runs the program with fixed arguments (no words from outside) and collects what it prints.
ProgramRun RunProgram(const std::string& args) {
    ProgramRun r;
    const std::string cmd = std::string(GEMRING_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 1024> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The stage's result line ("gemring: stage=..."), as printed.
std::string RawResultLine(const std::string& out) {
    std::istringstream in(out);
    std::string l;
    while (std::getline(in, l))
        if (l.rfind("gemring: stage=", 0) == 0) return l;
    return {};
}

// The result line split into its key=value fields. `line` gets the line without its last field,
// the play time, which is the one field that differs between two runs of a seed.
std::map<std::string, std::string> ResultFields(const std::string& out, std::string* line = nullptr) {
    std::map<std::string, std::string> fields;
    const std::string l = RawResultLine(out);
    if (line) *line = l.substr(0, l.rfind(" play_ms="));
    std::istringstream words(l.substr(std::min(l.size(), std::string("gemring: ").size())));
    std::string w;
    while (words >> w) {
        const auto eq = w.find('=');
        if (eq != std::string::npos) fields[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return fields;
}

// The game's content folder, beside the tests in the source tree.
fs::path GameContent() { return fs::path(__FILE__).parent_path() / ".." / ".." / "content"; }

} // namespace

// Without towers the monsters win: every wave comes, the ring is emptied, and a second run with
// the same seed gives the same line.
TEST(StageRunTest, HeadlessStagePlaysToTheEndAndRepeats) {
    const ProgramRun start = RunProgram("--headless --stage Stage1.1 --seed 7 --frames 5");
    ASSERT_EQ(start.code, 0) << start.out;
    auto f = ResultFields(start.out);
    EXPECT_EQ(f["outcome"], "running");
    EXPECT_EQ(f["lives"], "10");
    // The play time comes last.
    const std::string raw = RawResultLine(start.out);
    const auto play = raw.rfind(" play_ms=");
    ASSERT_NE(play, std::string::npos) << raw;
    EXPECT_EQ(raw.find(' ', play + 1), std::string::npos) << raw;
    EXPECT_GE(std::stod(f["play_ms"]), 0.0) << raw;

    std::string line1, line2;
    const ProgramRun a = RunProgram("--headless --stage Stage1.1 --seed 7");
    const ProgramRun b = RunProgram("--headless --stage Stage1.1 --seed 7");
    ASSERT_EQ(a.code, 0) << a.out;
    ASSERT_EQ(b.code, 0) << b.out;
    f = ResultFields(a.out, &line1);
    ResultFields(b.out, &line2);
    ASSERT_FALSE(line1.empty()) << a.out;
    EXPECT_EQ(line1, line2);
    EXPECT_EQ(f["outcome"], "lost");
    EXPECT_EQ(f["lives"], "0");
    EXPECT_EQ(f["killed"], "0");
    const std::string waves = f["waves"];
    const auto slash = waves.find('/');
    ASSERT_NE(slash, std::string::npos) << line1;
    EXPECT_GE(std::stoi(waves.substr(slash + 1)), 6);
    EXPECT_EQ(waves.substr(0, slash), waves.substr(slash + 1)) << "every wave was emitted";
    EXPECT_GE(std::stoi(f["escaped"]), 10) << "each life went with an escaped monster";
}

// Bad content stops the stage with a message naming the file and the key, and a non-zero exit.
TEST(StageRunTest, BadContentNamesFileAndKeyAndFails) {
    struct Case {
        const char* name;
        const char* expectFile; // the file the message must name
        const char* expectKey;  // and the key (or what is missing)
    };
    const Case cases[] = {
        {"missing template", "Stage1.1.json", "MonstersToSpawn"},
        {"unknown component type", "Stage1.1.json", "NoSuchComponent"},
        {"malformed template", "Stage1.1.json", "MonstersToSpawn"},
        {"malformed scene", "Stage1.1.json", "JSON"},
        {"path with one point", "PathNorth", "PathNorth"},
    };
    const fs::path root = fs::temp_directory_path() / ("gemring-stage-bad-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path content = root / "content";
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(GameContent(), content, fs::copy_options::recursive);
        const fs::path scenePath = content / "scenes" / "Stage1.1.json";
        nlohmann::json scene;
        std::ifstream(scenePath) >> scene;
        for (auto& o : scene["objects"]) {
            const std::string n = o.value("name", "");
            if (std::string(c.name) == "missing template" && n == "WaveManager")
                o["children"][0]["components"][0]["MonstersToSpawn"] = "Monster Nowhere";
            if (std::string(c.name) == "unknown component type" && n == "GameStatus")
                o["components"].push_back({{"type", "NoSuchComponent"}});
            if (std::string(c.name) == "path with one point" && n == "PathNorth")
                o["children"] = nlohmann::json::array({o["children"][0]});
        }
        std::ofstream(scenePath) << scene.dump(1);
        if (std::string(c.name) == "malformed scene") std::ofstream(scenePath) << "{ \"format\": 1, \"objects\": [ {";
        if (std::string(c.name) == "malformed template")
            std::ofstream(content / "templates" / "Monster Red Fast.json")
                << "{ \"format\": 1, \"object\": { \"name\": ";

        const ProgramRun r = RunProgram("--headless --stage Stage1.1 --seed 1 --content " + content.string());
        EXPECT_NE(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("cannot"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.expectFile), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.expectKey), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("outcome="), std::string::npos) << "no result for a stage that cannot run\n" << r.out;
    }
    fs::remove_all(root);
}

// Progress that cannot be stored is a failed run, not a success: the store's file is a folder here,
// so every save fails.
TEST(StageRunTest, AStageRunWhoseSavesFailExitsNonZero) {
    const fs::path dir = fs::temp_directory_path() / ("gemring-stage-nosave-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs.sqlite");
    const ProgramRun r = RunProgram("--headless --stage Stage1.1 --seed 1 --frames 30 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_NE(r.out.find("outcome="), std::string::npos) << "the stage itself ran\n" << r.out;
    EXPECT_NE(r.out.find("progress could not be saved"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_directory(dir / "prefs.sqlite")) << "what is in the way is left alone";
    fs::remove_all(dir);
}
