#pragma once
// Shared set-up of the window tests: a fresh world with an input system, and a small SDL window
// drawn by the desktop backend. Without an X display the tests skip (run them under xvfb-run).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/ImmediateGui.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlBackend.h"

namespace sdltest {

// The folder for the pictures a test writes to be looked at: gemring-TAG-PID in the temporary
// folder, made if missing and left in place (tests of one run that share a tag share it).
inline std::filesystem::path PictureFolder(const std::string& tag) {
    const auto dir = std::filesystem::temp_directory_path() / ("gemring-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the program with `args`, a window of the given size and a screenshot after its last frame,
// in a fresh folder named after `tag` (left in place to look at). The decoded picture, or null
// with `output` saying why; `output` always holds the program's own output.
inline std::shared_ptr<engine::Texture> ProgramScreenshot(const std::string& args, const std::string& tag, int width,
                                                          int height, std::string& output) {
    const auto dir = PictureFolder(tag);
    const std::string shot = (dir / "shot.png").string();
    // An earlier run's picture must not pass for this one's, nor its progress change this start.
    std::filesystem::remove(shot);
    std::filesystem::remove_all(dir / "data");
    std::ostringstream cmd;
    cmd << "SDL_AUDIODRIVER=dummy '" << GEMRING_EXE << "' " << args << " --screenshot '" << shot << "' --window "
        << width << "x" << height << " --data-dir '" << (dir / "data").string() << "' --log-level warning > '"
        << (dir / "out.txt").string() << "' 2>&1";
    const int status = std::system(cmd.str().c_str());
    std::ifstream log(dir / "out.txt");
    output.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    if (status != 0) {
        output = "the program failed (" + std::to_string(status) + ")\n" + output;
        return nullptr;
    }
    std::ifstream in(shot, std::ios::binary);
    if (!in) {
        output = "no screenshot written\n" + output;
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto picture = engine::Texture::DecodePng("shot", bytes.data(), bytes.size(), error);
    if (!picture) output = error + "\n" + output;
    return picture;
}

constexpr float kFrameTime = 1.0f / 60.0f;

// True when an X display is there to open windows on; sets SDL to use it.
// A test window: the given size, no vertical sync, no sound.
inline engine::BackendConfig TestWindowConfig(int width, int height) {
    engine::BackendConfig config;
    config.width = width;
    config.height = height;
    config.vsync = false;
    config.audio = false;
    return config;
}

inline bool PrepareDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    setenv("SDL_VIDEODRIVER", "x11", 0);
    return true;
}

// A picture read back from the window: rows from the top, as SDL and PNG count them; At() takes
// engine screen coordinates (origin bottom-left).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    engine::Color32 At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

inline bool Near(const engine::Color32& c, int r, int g, int b, int tolerance = 8) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// The window tests' fixture: a fresh world with an input system and a window of its size (kWidth x
// kHeight unless a test asks for another), closed and reset again when the test ends.
class WindowTest : public ::testing::Test {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

protected:
    WindowTest() = default;
    WindowTest(int width, int height) : m_width(width), m_height(height) {}

    void SetUp() override {
        if (!PrepareDisplay()) GTEST_SKIP() << "no X display: run the window tests under xvfb-run";
        engine::Time::Reset();
        engine::ImmediateGui::Reset();
        m_world = std::make_unique<engine::World>();
        m_input = std::make_unique<engine::InputSystem>();
        m_world->AddSystem(m_input.get());
        m_backend = std::make_unique<engine::sdl::SdlBackend>();
        ASSERT_TRUE(m_backend->Open(TestWindowConfig(m_width, m_height), *m_world)) << "the window did not open";
        ASSERT_EQ(m_backend->pixelWidth(), m_width);
        ASSERT_EQ(m_backend->pixelHeight(), m_height);
        // Let the window system's own start-up events (shown, exposed, focus) pass.
        for (int i = 0; i < 3; ++i) Frame();
    }

    void TearDown() override {
        if (m_backend) m_backend->Close();
        m_backend.reset();
        if (m_world && m_input) m_world->RemoveSystem(m_input.get());
        m_world.reset();
        m_input.reset();
        engine::Screen::Reset();
        engine::ImmediateGui::Reset();
    }

    // One frame as the program runs it.
    void Frame() {
        m_backend->PumpEvents();
        m_world->Step(kFrameTime);
        m_backend->Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `done` holds, at most `maxFrames`; whether it held.
    template <class F>
    bool FramesUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Opens the window again at another size.
    void Reopen(int width, int height) {
        m_backend->Close();
        ASSERT_TRUE(m_backend->Open(TestWindowConfig(width, height), *m_world)) << "the window did not open";
    }

    // SDL events pushed into the window's queue, at window pixels from the top-left.
    Uint32 WindowId() const { return SDL_GetWindowID(m_backend->window()); }
    void PushMouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PushMouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = WindowId();
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The real pointer goes there too, so the X server's own motion events agree with ours.
    void MoveMouse(int x, int y) {
        SDL_WarpMouseInWindow(m_backend->window(), x, y);
        PushMouseMotion(x, y);
    }
    void PushKey(bool down, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    Picture Read() {
        Picture p;
        EXPECT_TRUE(m_backend->ReadPixels(p.width, p.height, p.rgba));
        return p;
    }

    engine::Camera* MakeOrthoCamera(float size = 5.0f, const engine::Color& background = engine::Color::Black()) {
        engine::GameObject* go = m_world->CreateGameObject("Camera");
        go->transform()->SetPosition(engine::Vector3(0, 0, -10));
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = size;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }

    static std::shared_ptr<engine::Material> Flat(const engine::Color& c, engine::BlendMode blend) {
        auto m = std::make_shared<engine::Material>("Flat");
        m->SetColor(c);
        m->SetBlendMode(blend);
        return m;
    }

    engine::MeshRenderer* MakeQuad(const engine::Vector3& position, float size, std::shared_ptr<engine::Material> m,
                                   std::shared_ptr<engine::Mesh> mesh = nullptr) {
        engine::GameObject* go = m_world->CreateGameObject("Quad");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(engine::Vector3(size, size, size));
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh ? mesh : engine::Mesh::Quad());
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }

    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::InputSystem> m_input;
    std::unique_ptr<engine::sdl::SdlBackend> m_backend;

private:
    int m_width = kWidth;
    int m_height = kHeight;
};

} // namespace sdltest
