// Drawing 2,000 quads of one material: the CPU side (render model to one batched draw list) and a
// whole frame in a real window (skipped without a display). Both report the draw calls they took.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/sdl/DrawFrame.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/SdlBackend.h"

namespace {

constexpr int kQuads = 2000;
constexpr int kColumns = 50;
constexpr float kSpacing = 0.2f;
constexpr float kQuadSize = 0.15f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Every texture gets the same name: the CPU benchmark measures building, not uploading.
class CountingBinder final : public engine::sdl::TextureBinder {
public:
    // A null texture gets 0, which keeps it apart from the 1 shared by all real ones.
    std::uint32_t Bind(const std::shared_ptr<engine::Texture>& t) override { return t ? 1 : 0; }
};

void Populate(engine::World& world) {
    engine::GameObject* camGo = world.CreateGameObject("Camera");
    camGo->transform()->SetPosition(engine::Vector3(0, 0, -10));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;

    // One material and one mesh serve all the quads, so they differ only in position and can be
    // batched; a material per quad would measure something else.
    auto material = std::make_shared<engine::Material>("Gem");
    material->SetMainTexture(engine::Texture::FromPixels("Dot", 2, 2, std::vector<engine::Color32>(4)));
    material->SetBlendMode(engine::BlendMode::Alpha);
    auto mesh = engine::Mesh::Quad();
    for (int i = 0; i < kQuads; ++i) {
        engine::GameObject* go = world.CreateGameObject("Quad");
        // Quad 123 falls in column 23, row 2: x = 23 * 0.2 - 5 = -0.4 and y = 2 * 0.2 - 4 = -3.6.
        go->transform()->SetPosition(engine::Vector3(static_cast<float>(i % kColumns) * kSpacing - 5.0f,
                                                     static_cast<float>(i / kColumns) * kSpacing - 4.0f, 0));
        go->transform()->SetLocalScale(engine::Vector3(kQuadSize, kQuadSize, kQuadSize));
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }
}

void BM_BuildBatchedFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Time::Reset();
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::World world;
    Populate(world);
    // The world is stepped once, outside the timed loop, so each pass builds the same unmoving
    // scene and no game logic is timed.
    world.Step(1.0f / 60);
    engine::sdl::SceneDrawer drawer;
    engine::sdl::DrawFrame frame;
    CountingBinder binder;
    for (auto _ : state) {
        // Build is handed these running totals, so they are cleared on each pass to cover one
        // frame rather than the whole benchmark.
        engine::RenderRegistry::ResetStats();
        drawer.Build(frame, binder, kWidth, kHeight, engine::RenderRegistry::stats());
        benchmark::DoNotOptimize(frame.vertices().data());
    }
    state.counters["drawCalls"] = frame.drawCalls();
    state.counters["triangles"] = frame.triangles();
}

void BM_PresentInWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display too; the null test has to come first because getenv
    // returns null for an unset variable.
    if (!display || !*display) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Time::Reset();
    engine::World world;
    engine::sdl::SdlBackend backend;
    engine::BackendConfig config;
    config.width = kWidth;
    config.height = kHeight;
    // With vertical sync on, Present could wait for the screen's refresh, and the time would show
    // the refresh rate instead of the drawing cost.
    config.vsync = false;
    config.audio = false;
    if (!backend.Open(config, world)) {
        state.SkipWithError("the window did not open");
        return;
    }
    // The scene is filled only after the window has opened, so a failed Open returns before that
    // work.
    Populate(world);
    world.Step(1.0f / 60);
    for (auto _ : state) {
        backend.PumpEvents();
        backend.Present();
    }
    state.counters["drawCalls"] = engine::RenderRegistry::stats().drawCalls;
    state.counters["triangles"] = engine::RenderRegistry::stats().triangles;
    backend.Close();
}

} // namespace

BENCHMARK(BM_BuildBatchedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentInWindow)->Unit(benchmark::kMillisecond);
