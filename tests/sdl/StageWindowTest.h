#pragma once
// Shared set-up of the window tests that play Stage1.1 through "GUIpanel" in a 1280 x 720 window
// with SDL mouse and key events: the game's types registered, its class-wide state reset, trigger
// contacts on (a dragged tower finds its place by them), and a temporary folder for the pictures
// each test writes to be looked at.
#include "WindowTestSupport.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "gui/GUICamera.h"
#include "gui/GameplayInput.h"
#include "support/GameStatics.h"

namespace sdltest {

class StageWindowTest : public WindowTest {
public:
    static constexpr int kStageWidth = 1280;
    static constexpr int kStageHeight = 720;

protected:
    // `tag` names the pictures' folder: gemring-TAG-PID in the temporary folder.
    explicit StageWindowTest(std::string tag) : WindowTest(kStageWidth, kStageHeight), m_tag(std::move(tag)) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        test_support::ResetGameStatics();
        GameplayInput::IsActive(true);
        RegisterGameTypes();
        m_physics = std::make_unique<engine::PhysicsSystem>(*m_world);
        m_world->AddSystem(m_physics.get());
        m_shots = PictureFolder(m_tag);
    }
    void TearDown() override {
        if (m_physics && m_world) m_world->RemoveSystem(m_physics.get());
        m_physics.reset();
        WindowTest::TearDown();
        test_support::ResetGameStatics();
        engine::Preferences::Install(nullptr);
    }

    // An engine screen point (origin bottom-left) as a window pixel (origin top-left).
    static SDL_Point Window(const engine::Vector3& screen) {
        return {static_cast<int>(screen.x), kStageHeight - 1 - static_cast<int>(screen.y)};
    }
    // Window pixel of a GUI object's point, and of a point of the stage.
    SDL_Point GuiPoint(const engine::Vector3& world) const {
        return Window(GUICamera::instance->COGUICamera()->WorldToScreenPoint(world));
    }
    SDL_Point StagePoint(const engine::Vector3& world) const {
        return Window(engine::Camera::main()->WorldToScreenPoint(world));
    }

    void Button(bool down, SDL_Point p) { PushMouseButton(down, p.x, p.y); }
    void Motion(SDL_Point p) { MoveMouse(p.x, p.y); }
    // The pointer moves there, then the button goes down for `heldFrames` frames and up again.
    void Click(SDL_Point p, int heldFrames = 1) {
        Motion(p);
        Frame();
        Button(true, p);
        Frames(heldFrames);
        Button(false, p);
        Frames(2);
    }
    // The pointer moves to `from`, the button goes down, and the pointer moves to `to` over
    // `steps` frames; the button stays down there (the caller lets go).
    void PressAndDrag(SDL_Point from, SDL_Point to, int steps = 20) {
        Motion(from);
        Frame();
        Button(true, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Motion({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
            Frame();
        }
    }
    void PressKey(SDL_Keycode key) {
        for (const bool down : {true, false}) {
            PushKey(down, key);
            Frame();
        }
    }
    void Shot(const std::string& name) { EXPECT_TRUE(m_backend->SaveScreenshot((m_shots / (name + ".png")).string())); }

    std::filesystem::path m_shots;
    std::unique_ptr<engine::PhysicsSystem> m_physics;

private:
    std::string m_tag;
};

} // namespace sdltest
