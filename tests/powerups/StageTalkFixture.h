#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/EffectsTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/FoundationAudioTextTypes.h"
#include "foundation/FoundationTypes.h"
#include "foundation/LocalizationManager.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/DialogManager.h"
#include "gui/DialogScaleInOut.h"
#include "gui/GUICamera.h"
#include "gui/CameraStageEnter.h"
#include "gui/Drag.h"
#include "gui/GuiTypes.h"
#include "monsters/MonstersTypes.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "powerups/PowerUpManager.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageEconomyTypes.h"
#include "powerups/DialogGeneral.h"
#include "powerups/DialogTimer.h"
#include "powerups/DialogTutorial.h"
#include "powerups/PowerupsTypes.h"
#include "stage/StageTypes.h"

namespace talk_test {

constexpr float kFrame = 1.0f / 60.0f;
// The dialogs' transitions take this long (the text box and the whole dialog alike).
constexpr float kFade = 0.5f;
// Where the speech box lies on the 1280 x 720 screen: the GUI camera shows one unit per pixel
// around the screen's centre, and the box is 400 x 120 around (0, -200).
constexpr float kBoxPixelX = 640.0f, kBoxPixelY = 160.0f;

// A wave that only carries its hold flag and index.
class TestWave : public Wave {
public:
    void Awake() override {}
    void Start() override {}
};

// The GUI root, writing down the HUD calls the scripts make.
class TalkGui : public GUICamera {
public:
    std::vector<std::string> calls;
    void ShowButtonNewEnemy(bool bVisible, MenuHelp::EUnlockHelp eUnlockID) override {
        calls.push_back(bVisible ? "new enemy " + std::to_string(eUnlockID) : std::string("hide new enemy"));
    }
};

// Every end of a message, counted.
struct EndCounter {
    int ends = 0;
    void On() { ++ends; }
};

// A fresh engine world with a memory store and a small text table, and the stage talk of a GUI
// root built from code: the GUI camera, the dialog manager, the general's box (its transition, its
// text box with its own, the window collider and the OK sign), the help picture with two pictures
// and the countdown. No stage root: the talk acts as in play.
class StageTalkTest : public ::testing::Test {
protected:
    StageTalkTest() : world(rt.world()) {
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        RegisterFoundationTypes();
        RegisterFoundationAudioTextTypes();
        RegisterEffectsTypes();
        RegisterStageTypes();
        RegisterStageEconomyTypes();
        RegisterMonstersTypes();
        RegisterGuiTypes();
        RegisterPowerupsTypes();
        world.SetContentRoot(GEMRING_TEST_CONTENT);
        Clear();
        Build();
        DialogGeneral::EventMessageEndShow += engine::Callback<>(&ends, &EndCounter::On);
    }
    ~StageTalkTest() override {
        Clear();
        engine::Preferences::Install(nullptr);
    }
    static void Clear() {
        LogicManager::ResetClock();
        GameStatus::ClearEvents();
        Level::EventGameRestart.Clear();
        PowerUpManager::ClearEvents();
        PowerUpStage::EventPowerUpCreated.Clear();
        PowerUpStage::EventPowerUpLost.Clear();
        Wave::EventWaveStartedEmiting.Clear();
        DialogGeneral::EventMessageEndShow.Clear();
        DialogTutorial::EventBtnOkPressed.Clear();
        DialogTutorial::EventDialogEndHidng.Clear();
        DialogTutorial::EventTutorialShowed.Clear();
    }

    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = world.CreateGameObject(name, parent ? parent->transform() : nullptr);
        go->SetLayer(8);
        return go;
    }

    void Build() {
        world.CreateGameObject("LocalizationManager")->AddComponent<LocalizationManager>();
        engine::GameObject* root = Make("GUICamera");
        root->transform()->SetPosition(engine::Vector3(0, 0, -100));
        camera = root->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 360.0f;
        gui = root->AddComponent<TalkGui>();
        engine::GameObject* managerGo = Make("DialogManager");
        manager = managerGo->AddComponent<DialogManager>();
        manager->_Camera = camera;

        // The general's box: hidden at first, its text box inside.
        // Objects are made inactive and woken once their references are set.
        engine::GameObject* box = Make("DialogGeneral");
        box->SetActive(false);
        box->transform()->SetPosition(engine::Vector3(0, -200, 0));
        auto* boxInOut = box->AddComponent<DialogScaleInOut>();
        boxInOut->_FadeInOutTime = kFade;
        engine::GameObject* textBox = Make("TextBox", box);
        auto* textInOut = textBox->AddComponent<DialogScaleInOut>();
        textInOut->_FadeInOutTime = kFade;
        engine::GameObject* text = Make("Text", textBox);
        text->AddComponent<engine::TextMesh>();
        engine::GameObject* window = Make("Window", box);
        auto* collider = window->AddComponent<engine::BoxCollider>();
        collider->SetSize(engine::Vector3(400, 120, 10));
        engine::GameObject* ok = Make("Ok", box);
        ok->AddComponent<engine::MeshRenderer>();
        general = box->AddComponent<DialogGeneral>();
        general->_DialogInOut = boxInOut;
        general->_Text = text->GetComponent<engine::TextMesh>();
        general->_TextScaleInOut = textInOut;
        general->_WindowCollider = collider;
        general->_ButtonOk = ok->GetComponent<engine::MeshRenderer>();
        gui->_CODialogGeneral = general;
        box->SetActive(true);

        // The help picture: the tap area and two pictures.
        engine::GameObject* help = Make("DialogTutorial");
        help->SetActive(false);
        auto* helpInOut = help->AddComponent<DialogScaleInOut>();
        helpInOut->_FadeInOutTime = kFade;
        tutorial = help->AddComponent<DialogTutorial>();
        tutorial->_DialogInOut = helpInOut;
        engine::GameObject* images = Make("HelpImages", help);
        for (int i = 0; i < 2; ++i) Make("Picture" + std::to_string(i), images);
        tutorial->_HelpImages = images;
        tutorial->InitHelpImages();
        gui->_CODialogTutorial = tutorial;
        help->SetActive(true);

        engine::GameObject* timerGo = Make("DialogTimer");
        timerGo->AddComponent<engine::TextMesh>();
        timer = timerGo->AddComponent<DialogTimer>();
        timer->_TextMesh = timerGo->GetComponent<engine::TextMesh>();
        gui->_CODialogTimer = timer;
        Step();
    }

    // A small stage beside the GUI: the stage root (in MODE_NORMAL), the game status, the logic
    // clock, a wave manager with three waves, the coins manager (items go under "PowerUps") and the
    // power-up manager. The script of type S is added to a "Script" object before anything starts;
    // set its data in `setUp`.
    template <class S, class F>
    S* BuildStage(F setUp) {
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "BonusStage_Test");
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->transform()->SetPosition(engine::Vector3(0, 10, 0));
        cam->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        auto* stageCam = cam->AddComponent<engine::Camera>();
        stageCam->orthographic = true;
        stageCam->orthographicSize = 5.0f;
        stageCam->depth = -1.0f;
        cam->AddComponent<CameraStageEnter>();
        engine::GameObject* ground = world.CreateGameObject("Ground");
        world.CreateGameObject(Level::kGemsPoolName, ground->transform());
        ground->AddComponent<Drag>();
        level = ground->AddComponent<Level>();
        status = world.CreateGameObject("GameStatus")->AddComponent<GameStatus>();
        world.CreateGameObject("Clock")->AddComponent<LogicManager>();
        engine::GameObject* wavesGo = world.CreateGameObject("WaveManager");
        for (int i = 0; i < 3; ++i)
            world.CreateGameObject("Wave" + std::to_string(i), wavesGo->transform())->AddComponent<TestWave>();
        waves = wavesGo->AddComponent<WaveManager>();
        coins = world.CreateGameObject("CoinsManager")->AddComponent<CoinsManager>();
        coins->_PowerUpsParent = world.CreateGameObject("PowerUps");
        world.CreateGameObject("PowerUpManager")->AddComponent<PowerUpManager>();
        engine::GameObject* scriptGo = world.CreateGameObject("Script");
        scriptGo->SetActive(false);
        S* script = scriptGo->AddComponent<S>();
        setUp(*script);
        scriptGo->SetActive(true);
        Step();
        level->SetStageState(Level::MODE_NORMAL);
        return script;
    }
    bool Held(int wave) const { return waves->GetWave(wave)->EnableWaitingBeforeEmitMonsters(); }
    // Closes the page on show as the player does (a tap on the box) and lets the next one arrive.
    void Read() {
        TapBox();
        StepSeconds(3.0f * kFade);
    }
    std::vector<engine::GameObject*> Items() const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : coins->_PowerUpsParent->transform()->children())
            if (!t->gameObject()->IsDestroying()) out.push_back(t->gameObject());
        return out;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }
    void StepSeconds(float seconds) { Step(Frames(seconds)); }
    // A tap on the screen point (the mouse down this frame, up the next).
    void Tap(float x, float y) {
        rt.input().events().MouseDown(engine::Vector2(x, y));
        Step();
        rt.input().events().MouseUp(engine::Vector2(x, y));
        Step();
    }
    void TapBox() { Tap(kBoxPixelX, kBoxPixelY); }
    // Shows a page and lets the dialog arrive and its text scale in.
    void ShowPage(const std::string& id, DialogGeneral::EMessageType kind) {
        gui->ShowDialogGeneral(true, id, kind);
        StepSeconds(2.0f * kFade + 0.1f);
    }

    engine::EngineRuntime rt;
    engine::World& world;
    engine::Camera* camera = nullptr;
    TalkGui* gui = nullptr;
    DialogManager* manager = nullptr;
    DialogGeneral* general = nullptr;
    DialogTutorial* tutorial = nullptr;
    DialogTimer* timer = nullptr;
    EndCounter ends;
    Level* level = nullptr;
    GameStatus* status = nullptr;
    WaveManager* waves = nullptr;
    CoinsManager* coins = nullptr;
};

} // namespace talk_test
