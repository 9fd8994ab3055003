#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "effects/EffectsTypes.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/AnimationClip.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/GuiTypes.h"
#include "monsters/Monster.h"
#include "monsters/MonsterBoss.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonstersTypes.h"
#include "monsters/RNS.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "monsters/WavesTypes.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageTypes.h"
#include "support/GameStatics.h"

namespace waves_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kMonster = "WaveTestMonster";
constexpr const char* kBoss = "WaveTestBoss";
constexpr const char* kCarrier = "BigDaddyNormal";

// The game's content folder.
inline std::filesystem::path GameContent() {
    return std::filesystem::path(GEMRING_TEST_CONTENT) / ".." / ".." / "content";
}

// A content root for the wave tests, made once per run: the game's carrier template with its
// clips and materials, and a small monster and boss of the tests' own.
inline const std::filesystem::path& TestContentRoot() {
    // Removes the folder when the run ends.
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder root{[] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("gemring-wave-tests-" + std::to_string(::getpid()));
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "materials");
        for (const char* folder : {"animations", "textures"})
            fs::copy(GameContent() / folder, dir / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* t : {"BigDaddyNormal", "BigDaddyFast", "BigDaddySlow", "DeathSplashBlob"})
            fs::copy_file(GameContent() / "templates" / (std::string(t) + ".json"),
                          dir / "templates" / (std::string(t) + ".json"), fs::copy_options::overwrite_existing);
        for (const auto& e : fs::directory_iterator(GameContent() / "materials"))
            fs::copy_file(e.path(), dir / "materials" / e.path().filename(), fs::copy_options::overwrite_existing);
        const auto write = [&](const std::string& name, const nlohmann::json& object) {
            std::ofstream(dir / "templates" / (name + ".json"))
                << nlohmann::json{{"format", 1}, {"object", object}}.dump(2);
        };
        // 1.5 units a second, 10 health, grows in over half a second.
        write(kMonster, {{"name", kMonster},
                         {"components",
                          {{{"type", "Monster"},
                            {"splineSpeed", 150},
                            {"Armor", 10},
                            {"m_fRadius", 0.3},
                            {"TimeScaleMonsterHit", 0.2}},
                           {{"type", "ScaleObjFromZero"}, {"ScaleTime", 0.5}, {"ScaleObject", true}}}}});
        write(kBoss, {{"name", kBoss},
                      {"components",
                       {{{"type", "MonsterBoss"},
                         {"splineSpeed", 100},
                         {"Armor", 30},
                         {"m_fRadius", 0.5},
                         {"TimeScaleMonsterHit", 0.2}}}}});
        return dir;
    }()};
    return root.path;
}

// Test helpers placed in the stage.
//
// A turret: each logic step, every monster within _Range of it is hit with _Power with a chance
// of _Chance (drawn from the engine's generator).
class WaveTestTurret : public engine::Component {
public:
    float _Range = 1.5f;
    float _Power = 0.5f;
    float _Chance = 0.5f;
    static void Describe(engine::TypeBuilder& b) {
        b.Field("_Range", &WaveTestTurret::_Range);
        b.Field("_Power", &WaveTestTurret::_Power);
        b.Field("_Chance", &WaveTestTurret::_Chance);
    }
    void Start() override { LogicManager::EventLogicUpdate += engine::Callback<>(this, &WaveTestTurret::Step); }
    void OnDestroy() override { LogicManager::EventLogicUpdate -= engine::Callback<>(this, &WaveTestTurret::Step); }
    void Step() {
        const Level* level = Level::instance.Get();
        MonsterManager* monsters = MonsterManager::instance.Get();
        if (!monsters || (level && level->StageState() != Level::MODE_NORMAL)) return;
        monsters->GetMonstersInRange(m_vFound, transform()->position(), _Range);
        for (const auto& pair : m_vFound)
            if (engine::Random::value() < _Chance) pair.m_COObj->Hit(_Power);
    }

private:
    std::vector<MonsterManager::CMonsterDistPair> m_vFound;
};

// A gem ring stand-in: a monster that comes within _Range of it takes one gem (a life).
class WaveTestRing : public engine::Component {
public:
    float _Range = 0.8f;
    static void Describe(engine::TypeBuilder& b) { b.Field("_Range", &WaveTestRing::_Range); }
    void Start() override { LogicManager::EventLogicUpdate += engine::Callback<>(this, &WaveTestRing::Step); }
    void OnDestroy() override { LogicManager::EventLogicUpdate -= engine::Callback<>(this, &WaveTestRing::Step); }
    void Step() {
        MonsterManager* monsters = MonsterManager::instance.Get();
        if (!monsters) return;
        monsters->GetMonstersInRangeNotPaseedHealthpool(m_vFound, transform()->position(), _Range);
        for (const auto& pair : m_vFound) {
            pair.m_COObj->SetHasPassedPool(true);
            pair.m_COObj->SetNumHoldingGems(1);
        }
    }

private:
    std::vector<MonsterManager::CMonsterDistPair> m_vFound;
};

// The game status without the results screen: the end of the stage is counted and passed to the
// managers.
class WaveTestStatus : public GameStatus {
public:
    int endGames = 0;
    void EndGame() override {
        ++endGames;
        EndGameManagers(false);
    }
};

// One control point list per path; paths are objects with an RNS and one child per point.
struct PathLayout {
    std::string name;
    std::vector<engine::Vector3> points;
};

// A stage scene written as data: the stage root with its default paths, the game status, the
// logic clock, the monster manager, the wave manager with the given waves, the paths and the
// test turret and ring. Loading it wakes everything as a loaded stage does.
struct StageLayout {
    int lives = 10;
    float difficultyEasy = 1.0f;
    std::vector<PathLayout> paths = {
        {"PathIn", {{-8, 0, 4}, {-6, 0, 3.5f}, {-4, 0, 3}}},
        {"PathOut", {{-4, 0, 3}, {-6, 0, 4.5f}, {-9, 0, 5}}},
        {"PathMonsters", {{-4, 0, 3}, {-2, 0, 1.5f}, {0, 0, 0}, {2, 0, -1.5f}, {4, 0, -3}}},
        {"PathExtra", {{-4, 0, 3}, {-4, 0, 0}, {-3, 0, -2}}},
        {"PathExtra2", {{-3, 0, -2}, {-1, 0, -3}, {1, 0, -3}}},
        {"PathSide", {{-4, 0, 3}, {-3, 0, 0}, {-2, 0, -3}}},
    };
    // Wave entries: {"name": ..., "components": [{"type": "Wave", ...}]}.
    std::vector<nlohmann::json> waves;
    int startFromWave = 0;
    bool turret = false;
    float turretChance = 0.5f;
    bool ring = true;
};

inline nlohmann::json PathEntry(const PathLayout& p) {
    nlohmann::json children = nlohmann::json::array();
    for (size_t i = 0; i < p.points.size(); ++i)
        children.push_back(
            {{"name", p.name + "_" + std::to_string(i)}, {"position", {p.points[i].x, p.points[i].y, p.points[i].z}}});
    return {{"name", p.name}, {"components", {{{"type", "RNS"}}}}, {"children", children}};
}

// A wave entry with the tests' usual values (a carrier, 1 s waits, walks and happy time, the
// test monster), overridden by `fields`.
inline nlohmann::json WaveEntry(const std::string& name, const nlohmann::json& fields = nlohmann::json::object()) {
    nlohmann::json wave = {
        {"type", "Wave"},        {"MonstersToSpawn", kMonster}, {"MonstersDaddy", kCarrier}, {"NumMonstersToSpawn", 3},
        {"WaitTimeToMove", 1},   {"TimeToReachPortal", 1},      {"TimeBtwEmitMonsters", 5},  {"HappyTime", 1},
        {"WaveDestroyMoney", 90}};
    for (const auto& [k, v] : fields.items()) wave[k] = v;
    return {{"name", name}, {"components", {wave}}};
}

class WaveStageTest : public ::testing::Test {
protected:
    WaveStageTest() {
        RegisterStageTypes();
        RegisterStageEconomyTypes();
        RegisterGuiTypes();
        RegisterEffectsTypes();
        RegisterMonstersTypes();
        RegisterWavesTypes();
        engine::ComponentRegistry::Register<WaveTestTurret>("WaveTestTurret");
        engine::ComponentRegistry::Register<WaveTestRing>("WaveTestRing");
        engine::ComponentRegistry::Register<WaveTestStatus>("WaveTestStatus");
        FreshWorld(1);
    }
    ~WaveStageTest() override {
        m_rt.reset();
        ResetClassState();
        engine::Preferences::Install(nullptr);
    }

    // A new world, preference store and class-wide state, the generator seeded. One finished
    // game is stored, so the extra-monster factor is 0 and sub-waves keep their counts.
    void FreshWorld(std::uint32_t seed) {
        m_rt.reset();
        level = nullptr;
        status = nullptr;
        manager = nullptr;
        monsters = nullptr;
        engine::Time::Reset();
        ResetClassState();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        m_rt = std::make_unique<engine::EngineRuntime>();
        world().SetContentRoot(TestContentRoot());
        engine::AnimationClip::ClearCache();
        engine::Random::InitState(seed);
        PlayerPrefsWrapper::SetIntSecure("NumFinishedGame", 1);
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
    }

    static void ResetClassState() { test_support::ResetGameStatics(); }

    engine::World& world() { return m_rt->world(); }

    // Loads the stage and runs one frame, so every component has started; the stage is in
    // normal play and no wave is activated yet.
    void Load(const StageLayout& layout) {
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back({{"name", "GUI"}, {"components", {{{"type", "GUICamera"}}}}});
        objects.push_back({{"name", "Ground"},
                           {"components",
                            {{{"type", "Level"},
                              {"initLife", layout.lives},
                              {"m_fDifficultEasy", layout.difficultyEasy},
                              {"defaultWavePathIn", "PathIn"},
                              {"defaultWavePathOut", "PathOut"},
                              {"defaultMonstersPath", "PathMonsters"}}}},
                           // The real ring stands aside, empty; the ring stand-in hands out the gems.
                           {"children",
                            {{{"name", "GemsPool"},
                              {"position", {0, 0, -20}},
                              {"components", {{{"type", "GemsPool"}, {"GemsNum", 0}}}}}}}});
        objects.push_back({{"name", "GameStatus"}, {"components", {{{"type", "WaveTestStatus"}}}}});
        objects.push_back({{"name", "Clock"}, {"components", {{{"type", "LogicManager"}}}}});
        objects.push_back({{"name", "Monsters"}, {"components", {{{"type", "MonsterManager"}}}}});
        for (const PathLayout& p : layout.paths) objects.push_back(PathEntry(p));
        nlohmann::json waves = {{"name", "Waves"},
                                {"components", {{{"type", "WaveManager"}, {"_StartFromWave", layout.startFromWave}}}},
                                {"children", layout.waves}};
        objects.push_back(waves);
        if (layout.ring)
            objects.push_back(
                {{"name", "Ring"}, {"position", {3, 0, -2.25f}}, {"components", {{{"type", "WaveTestRing"}}}}});
        if (layout.turret)
            objects.push_back({{"name", "Turret"},
                               {"position", {-1, 0, 0.75f}},
                               {"components", {{{"type", "WaveTestTurret"}, {"_Chance", layout.turretChance}}}}});
        std::istringstream in(nlohmann::json{{"format", 1}, {"objects", objects}}.dump());
        engine::ContentError error;
        if (!world().LoadSceneFromStream(in, "WaveTestStage", "WaveTestStage.json", engine::LoadSceneMode::Single,
                                         &error))
            throw std::runtime_error("the test stage did not load: " + error.ToString());
        world().Step(kFrame);
        level = Level::instance.Get();
        status = dynamic_cast<WaveTestStatus*>(GameStatus::instance.Get());
        manager = WaveManager::instance.Get();
        monsters = MonsterManager::instance.Get();
        if (!level || !status || !manager || !monsters) throw std::runtime_error("the test stage lacks a manager");
        level->SetStageState(Level::MODE_NORMAL);
    }

    Wave* GetWave(int i) const { return manager->GetWave(i); }
    RNS* Path(const std::string& name) { return world().Find(name)->GetComponent<RNS>(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world().Step(kFrame);
    }
    // Runs frames until the predicate holds; false after `maxFrames`.
    template <class F>
    bool StepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world().Step(kFrame);
        }
        return done();
    }

    std::unique_ptr<engine::EngineRuntime> m_rt;
    Level* level = nullptr;
    WaveTestStatus* status = nullptr;
    WaveManager* manager = nullptr;
    MonsterManager* monsters = nullptr;
};

} // namespace waves_test
