#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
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
// With a time limit (seconds), a run that outlasts it is stopped and counts as failed.
ProgramRun RunProgram(const std::string& args, int timeLimit = 0) {
    ProgramRun r;
    const std::string limit = timeLimit > 0 ? "timeout -s KILL " + std::to_string(timeLimit) + " " : "";
    const std::string cmd = limit + std::string(GEMRING_EXE) + " " + args + " 2>&1";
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

// Without towers the monsters win: the waves come until the ring is emptied, and a second run with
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
    const int emitted = std::stoi(waves.substr(0, slash));
    const int total = std::stoi(waves.substr(slash + 1));
    EXPECT_GE(total, 10);
    EXPECT_GE(emitted, 1);
    EXPECT_LE(emitted, total);
    EXPECT_GE(std::stoi(f["escaped"]), 10) << "each life went with an escaped monster";
}

namespace {

// A copy of the game's content to damage, removed with everything in it.
class ContentCopy {
public:
    ContentCopy() {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        fs::copy(GameContent(), content, fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(m_root); }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    fs::path Scene() const { return content / "scenes" / "Stage1.1.json"; }
    fs::path Template(const std::string& name) const { return content / "templates" / (name + ".json"); }

    static nlohmann::json ReadJson(const fs::path& path) {
        nlohmann::json j;
        std::ifstream(path) >> j;
        return j;
    }
    // Writes the document; each "@RAW@n" text in it becomes raw[n] unquoted, for JSON that the
    // library would not write (huge numbers, deep nesting, repeated keys).
    static void WriteJson(const fs::path& path, const nlohmann::json& j, const std::vector<std::string>& raw = {}) {
        std::string text = j.dump(1);
        for (size_t i = 0; i < raw.size(); ++i) {
            const std::string mark = "\"@RAW@" + std::to_string(i) + "\"";
            const size_t at = text.find(mark);
            if (at != std::string::npos) text.replace(at, mark.size(), raw[i]);
        }
        std::ofstream(path, std::ios::trunc) << text;
    }
    // The scene's root entry of that name.
    static nlohmann::json& Object(nlohmann::json& scene, const std::string& name) {
        for (auto& o : scene["objects"])
            if (o.value("name", "") == name) return o;
        ADD_FAILURE() << "no object " << name;
        return scene;
    }
    void ReplaceWithFolder(const fs::path& path) const {
        fs::remove(path);
        fs::create_directory(path);
    }

    const fs::path m_root = fs::temp_directory_path() / ("gemring-stage-bad-" + std::to_string(getpid()));
    const fs::path content = m_root / "content";
};

std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

} // namespace

// Bad content stops the stage with a message naming the file and the key (or what is wrong), and
// exit code 1: whether the scene holds it, a template the stage builds only during play, or a file
// that is not a file at all.
TEST(StageRunTest, BadContentNamesFileAndKeyAndFails) {
    using Damage = std::function<void(ContentCopy&)>;
    auto inScene = [](std::function<void(nlohmann::json&, std::vector<std::string>&)> edit) -> Damage {
        return [edit](ContentCopy& c) {
            nlohmann::json scene = ContentCopy::ReadJson(c.Scene());
            std::vector<std::string> raw;
            edit(scene, raw);
            ContentCopy::WriteJson(c.Scene(), scene, raw);
        };
    };
    auto inTemplate = [](std::string name,
                         std::function<void(nlohmann::json&, std::vector<std::string>&)> edit) -> Damage {
        return [name, edit](ContentCopy& c) {
            nlohmann::json t = ContentCopy::ReadJson(c.Template(name));
            std::vector<std::string> raw;
            edit(t, raw);
            ContentCopy::WriteJson(c.Template(name), t, raw);
        };
    };
    struct Case {
        const char* name;
        Damage damage;
        const char* expectFile; // the file the message must name
        const char* expectKey;  // and the key (or what is wrong)
    };
    const Case cases[] = {
        {"missing template", inScene([](nlohmann::json& s, auto&) {
             ContentCopy::Object(s, "WaveManager")["children"][0]["components"][0]["MonstersToSpawn"] =
                 "Monster Nowhere";
         }),
         "Stage1.1.json", "MonstersToSpawn"},
        {"unknown component type", inScene([](nlohmann::json& s, auto&) {
             ContentCopy::Object(s, "GameStatus")["components"].push_back({{"type", "NoSuchComponent"}});
         }),
         "Stage1.1.json", "NoSuchComponent"},
        {"malformed template",
         [](ContentCopy& c) {
             std::ofstream(c.Template("Monster Red Fast")) << "{ \"format\": 1, \"object\": { \"name\": ";
         },
         "Monster Red Fast.json", "MonstersToSpawn"},
        {"malformed scene", [](ContentCopy& c) { std::ofstream(c.Scene()) << "{ \"format\": 1, \"objects\": [ {"; },
         "Stage1.1.json", "JSON"},
        {"path with one point", inScene([](nlohmann::json& s, auto&) {
             auto& path = ContentCopy::Object(s, "PathNorth");
             path["children"] = nlohmann::json::array({path["children"][0]});
         }),
         "PathNorth", "PathNorth"},
        {"number too large for a double in the scene", inScene([](nlohmann::json& s, auto& raw) {
             ContentCopy::Object(s, "GameStatus")["position"] = {"@RAW@0", 0, 0};
             raw.push_back("1e999");
         }),
         "Stage1.1.json", "number out of range"},
        {"number too large for a double in a template",
         inTemplate("Monster Red Fast",
                    [](nlohmann::json& t, auto& raw) {
                        t["object"]["components"][0]["Armor"] = "@RAW@0";
                        raw.push_back("-1e400");
                    }),
         "Monster Red Fast.json", "number out of range"},
        {"arrays nested without end", inScene([](nlohmann::json& s, auto& raw) {
             ContentCopy::Object(s, "GameStatus")["position"] = "@RAW@0";
             raw.push_back(Nested("[", "]", 200000, "0"));
         }),
         "Stage1.1.json", "nested deeper"},
        {"children nested too deep", inScene([](nlohmann::json& s, auto& raw) {
             s["objects"].push_back("@RAW@0");
             raw.push_back(Nested("{\"name\":\"Deep\",\"children\":[", "]}", 40, "{\"name\":\"Leaf\"}"));
         }),
         "Stage1.1.json", "children"},
        {"repeated key", inScene([](nlohmann::json& s, auto& raw) {
             ContentCopy::Object(s, "GameStatus")["name"] = "@RAW@0";
             raw.push_back("\"GameStatus\", \"name\": \"Again\"");
         }),
         "Stage1.1.json", "duplicate key"},
        {"layer out of range",
         inScene([](nlohmann::json& s, auto&) { ContentCopy::Object(s, "GameStatus")["layer"] = 4294967306LL; }),
         "Stage1.1.json", "layer"},
        {"a folder in place of a template", [](ContentCopy& c) { c.ReplaceWithFolder(c.Template("Monster Red Fast")); },
         "Monster Red Fast.json", "folder"},
        {"a folder in place of the monster mesh",
         [](ContentCopy& c) { c.ReplaceWithFolder(c.content / "meshes" / "MonsterQuad.json"); }, "MonsterQuad.json",
         "folder"},
        {"a folder in place of a material",
         [](ContentCopy& c) { c.ReplaceWithFolder(c.content / "materials" / "SpriteAtlas.json"); }, "SpriteAtlas.json",
         "folder"},
        {"a pipe in place of the scene",
         [](ContentCopy& c) {
             fs::remove(c.Scene());
             ASSERT_EQ(mkfifo(c.Scene().c_str(), 0600), 0);
         },
         "Stage1.1.json", "not a regular file"},
        {"a texture linked to an endless device",
         [](ContentCopy& c) {
             const fs::path texture = c.content / "textures" / "SpriteAtlas.png";
             fs::remove(texture);
             fs::create_symlink("/dev/zero", texture);
         },
         "SpriteAtlas.png", "not a regular file"},
        {"unknown component in a template built only during play",
         inTemplate("Monster Red Fast",
                    [](nlohmann::json& t, auto&) {
                        t["object"]["components"].push_back({{"type", "NoSuchComponent"}});
                    }),
         "Monster Red Fast.json", "NoSuchComponent"},
        {"missing mesh in a template built only during play",
         inTemplate(
             "Monster Red Fast",
             [](nlohmann::json& t, auto&) { t["object"]["children"][0]["components"][0]["mesh"] = "NoSuchMesh"; }),
         "Monster Red Fast.json", "NoSuchMesh"},
        {"settings that are not JSON",
         [](ContentCopy& c) { std::ofstream(c.content / "settings.json") << "{ garbage"; }, "settings.json", "JSON"},
        {"a folder in place of the settings", [](ContentCopy& c) { c.ReplaceWithFolder(c.content / "settings.json"); },
         "settings.json", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentCopy copy;
        c.damage(copy);
        // A program that hangs on a file is stopped and counts as failed.
        const ProgramRun r = RunProgram("--headless --stage Stage1.1 --seed 1 --content " + copy.content.string(), 120);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("cannot"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.expectFile), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.expectKey), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("outcome="), std::string::npos) << "no result for a stage that cannot run\n" << r.out;
    }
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
