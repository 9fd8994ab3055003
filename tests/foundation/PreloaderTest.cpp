#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/FoundationTypes.h"
#include "foundation/Preloader.h"

namespace {

std::vector<std::string> g_wakes;

// Notes its object's wake.
class WakeNote : public engine::Component {
public:
    void Awake() override { g_wakes.push_back(gameObject()->name()); }
    static void Describe(engine::TypeBuilder&) {}
};

// A scene with a preloader is loaded at once while another load waits in the queue: the preloader
// warms its template up and lets it go without running the world's flush inside the load, so the
// waiting scene loads at the end of the next frame, after this one has woken whole; the warmed-up
// instance is gone by then.
TEST(PreloaderTest, WarmsUpWithoutFlushingInsideTheLoad) {
    g_wakes.clear();
    engine::Time::Reset();
    RegisterFoundationTypes();
    if (!engine::ComponentRegistry::Find("WakeNote")) engine::ComponentRegistry::Register<WakeNote>("WakeNote");
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("gemring-preloader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "templates");
    std::ofstream(root / "templates" / "Warm.json")
        << R"({"format":1,"object":{"name":"Warm","components":[{"type":"WakeNote"}]}})";
    std::ofstream(root / "scenes" / "Menu.json") << R"({"format":1,"objects":[
        {"name":"Loader","components":[{"type":"Preloader","_PreloadObjects":["Warm"]}]},
        {"name":"AfterLoader","components":[{"type":"WakeNote"}]}]})";
    std::ofstream(root / "scenes" / "Queued.json")
        << R"({"format":1,"objects":[{"name":"Queued","components":[{"type":"WakeNote"}]}]})";
    {
        engine::World world;
        world.SetContentRoot(root);
        engine::LogCapture cap(true);
        world.LoadScene("Queued", engine::LoadSceneMode::Additive);
        ASSERT_TRUE(world.LoadSceneNow("Menu", engine::LoadSceneMode::Additive));
        EXPECT_EQ(g_wakes, (std::vector<std::string>{"Warm(Clone)", "AfterLoader"})) << "nothing else loaded inside";
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(g_wakes, (std::vector<std::string>{"Warm(Clone)", "AfterLoader", "Queued"}));
        EXPECT_EQ(world.Find("Warm(Clone)"), nullptr);
        EXPECT_NE(world.Find("AfterLoader"), nullptr);
        EXPECT_EQ(cap.Errors(), 0);
    }
    std::filesystem::remove_all(root);
}

} // namespace
