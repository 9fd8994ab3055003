#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "gui/DialogConfirm.h"
#include "gui/DialogManager.h"
#include "gui/GameInput.h"
#include "gui/TDialog.h"
#include "support/GameStatics.h"

namespace gui_test {

constexpr float kFrame = 1.0f / 60.0f;
// The GUI camera's half height: one unit is one pixel of a 720-pixel-high screen.
constexpr float kGuiHalfHeight = 360.0f;
constexpr int kDialogLayer = 8;
constexpr int kButtonLayer = 5;

// A dialog that writes what happens to it into a shared list ("A:press YES", "A:got focus").
class RecDialog : public TDialog {
public:
    std::vector<std::string>* log = nullptr;
    void Put(const std::string& what) const {
        if (log) log->push_back(name() + ":" + what);
    }
    void ButtonPressed(const std::string& strName) override { Put("press " + strName); }
    void EvGotFocus() override { Put("got focus"); }
    void EvLostFocus() override { Put("lost focus"); }
    void EvKeyESCPressed() override { Put("back"); }
    bool EvMouseButtonDown(int nID, const engine::Vector3& vPos, const engine::Camera* cam) override {
        Put("down");
        return TDialog::EvMouseButtonDown(nID, vPos, cam);
    }
    bool EvMouseClick(int, const engine::Vector3&, const engine::Camera*) override {
        Put("click");
        return false;
    }
    void EvMouseButtonUp(int, const engine::Vector3&, const engine::Camera*) override { Put("up"); }
    void EvMouseButton(int, const engine::Vector3&, const engine::Camera*) override { Put("held"); }
};

// A fresh world at a fixed frame time with an input system, the game's types, an in-memory
// preference store, a 1280 x 720 screen and the touch hub's static state reset. Screen points are
// pixels from the bottom-left; the GUI camera maps pixel (640, 360) to the world origin.
class GuiTest : public ::testing::Test {
protected:
    GuiTest() {
        engine::Time::Reset();
        engine::Screen::Reset();
        RegisterGameTypes();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        world.AddSystem(&input);
        test_support::ResetGameStatics();
    }
    ~GuiTest() override {
        test_support::ResetGameStatics();
        world.RemoveSystem(&input);
        engine::Preferences::Install(nullptr);
    }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    // Screen pixel of a GUI-world point (x, y) for the camera of GuiCamera().
    static engine::Vector2 Pixel(float x, float y) { return {640.0f + x, 360.0f + y}; }

    engine::Camera* GuiCamera() {
        if (m_camera) return m_camera;
        engine::GameObject* go = world.CreateGameObject("GUICamera");
        go->transform()->SetPosition(engine::Vector3(0, 0, -100));
        m_camera = go->AddComponent<engine::Camera>();
        m_camera->orthographic = true;
        m_camera->orthographicSize = kGuiHalfHeight;
        m_camera->nearClipPlane = 1.0f;
        m_camera->farClipPlane = 601.0f;
        return m_camera;
    }

    struct ButtonSpec {
        std::string name;
        engine::Vector2 centre; // relative to the dialog
        engine::Vector2 size;
    };

    // A dialog at `centre` covering `size` on the dialog layer, with buttons on the button layer,
    // listed in _Buttons in the given order. Made inactive first so fields are set before it wakes.
    template <class T = RecDialog>
    T* MakeDialog(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                  const std::vector<ButtonSpec>& buttons = {}, bool modal = false) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->SetActive(false);
        go->SetLayer(kDialogLayer);
        go->transform()->SetPosition(engine::Vector3(centre.x, centre.y, 0));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(size.x, size.y, 10));
        T* d = go->AddComponent<T>();
        if constexpr (std::is_base_of_v<RecDialog, T>) d->log = &log;
        d->_IsModal = modal;
        for (const ButtonSpec& b : buttons) {
            engine::GameObject* bgo = world.CreateGameObject(b.name, go->transform());
            bgo->SetLayer(kButtonLayer);
            bgo->transform()->SetLocalPosition(engine::Vector3(b.centre.x, b.centre.y, -1));
            bgo->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(b.size.x, b.size.y, 2));
            d->_Buttons.emplace_back(bgo->GetComponent<engine::BoxCollider>());
        }
        return d;
    }

    // The dialog manager over the given dialogs, started (so they are registered), and a touch
    // hub that hands it the touches.
    DialogManager* MakeManager(const std::vector<TDialog*>& dialogs, bool sort = false) {
        engine::GameObject* go = world.CreateGameObject("DialogManager");
        auto* dm = go->AddComponent<DialogManager>();
        dm->_Camera = GuiCamera();
        dm->_SortDialogs = sort;
        for (TDialog* d : dialogs) dm->_Dialogs.emplace_back(d);
        engine::GameObject* hub = world.CreateGameObject("GameInput");
        m_hub = hub->AddComponent<GameInput>();
        m_hub->_DialogManager = dm;
        Step();
        return dm;
    }

    // Listens to the touch hub's static events, writing "down 100", "up 3", "click 100", "held 7",
    // "back" into `log`.
    void ListenToTouches() {
        const auto put = [this](std::string what) {
            return [this, what](int id) { log.push_back(what + " " + std::to_string(id)); };
        };
        GameInput::EventTouchDown += engine::Callback<int>::Bind(this, put("down"));
        GameInput::EventTouchUp += engine::Callback<int>::Bind(&log, put("up"));
        GameInput::EventTouchClicked += engine::Callback<int>::Bind(&input, put("click"));
        GameInput::EventTouchPressed += engine::Callback<int>::Bind(&world, put("held"));
        GameInput::EventBtnBackPressed += engine::Callback<>::Bind(this, [this] { log.push_back("back"); });
    }

    // Mouse down at a GUI-world point, one frame; then up, one frame.
    void Tap(float x, float y) {
        input.events().MouseDown(Pixel(x, y));
        Step();
        input.events().MouseUp(Pixel(x, y));
        Step();
    }

    engine::World world;
    engine::InputSystem input;
    std::vector<std::string> log;
    GameInput* m_hub = nullptr;

private:
    engine::Camera* m_camera = nullptr;
};

} // namespace gui_test
