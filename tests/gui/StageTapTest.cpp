// Stage taps by layer and state (coins and gems, GUI buttons, towers; nearest first), the tower
// drag following the acting finger in real time, and the HUD buttons' states.
#include "GuiFixture.h"

#include "engine/core/ComponentType.h"
#include "engine/render/MeshRenderer.h"
#include "gui/Drag.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUIButtonFastForward.h"
#include "gui/GUIButtonNewMonster.h"
#include "gui/GUIButtonPause.h"
#include "gui/GUIButtonPlay.h"
#include "gui/GUIButtonPowerUp.h"
#include "gui/GUICamera.h"
#include "gui/GameplayInput.h"
#include "gui/DialogScaleInOut.h"
#include "monsters/MonsterBoss.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerUpStage.h"
#include "stage/GameStatus.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"

using namespace gui_test;
using engine::Vector2;
using engine::Vector3;

namespace {

// Checks how taps, finger drags, HUD clicks and keys act on a small hand-built stage. TapTarget
// components write the messages they receive into the fixture's log through this pointer, so a
// test can compare both who was hit and in what order. StageTapTest builds the cameras, level,
// drag and routing; HudTest adds a builder for HUD buttons and SlotTest a power-up slot with its
// manager. Input goes in as queued mouse, touch or key events and takes effect on the next Step,
// while the HUD tests often call EvClick or raise the game's static events directly.
std::vector<std::string>* g_hits = nullptr;

// Writes "name tap" for "EvMouseLBClick" and "name click 7" for "EvClick" with touch 7.
class TapTarget : public engine::Component {
public:
    // Handlers are bound by message name, so these strings have to match the ones the routing
    // sends. With a different name the target would stay silent and the expected log entries would
    // be missing.
    static void Describe(engine::TypeBuilder& b) {
        b.Message("EvMouseLBClick", &TapTarget::Tap);
        b.Message("EvClick", &TapTarget::Click);
    }
    void Tap(engine::Vector3) {
        if (g_hits) g_hits->push_back(name() + " tap");
    }
    void Click(int id) {
        if (g_hits) g_hits->push_back(name() + " click " + std::to_string(id));
    }
};

// A stage seen from above by a main camera (10 units high, looking down), a bare GUI root with its
// GUI camera, and the routing; stage objects are boxes on a layer at a height.
class StageTapTest : public GuiTest {
protected:
    // The static state is reset before any object exists: events cleared later would also lose the
    // subscriptions made by the objects created below.
    StageTapTest() {
        g_hits = &log;
        LogicManager::ResetClock();
        GameStatus::ClearEvents();
        Wave::ClearEvents();
        GameplayInput::IsActive(true);
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition(Vector3(0, 20, 0));
        cam->transform()->SetEulerAngles(Vector3(90, 0, 0));
        stageCam = cam->AddComponent<engine::Camera>();
        stageCam->orthographic = true;
        stageCam->orthographicSize = 4.5f;
        // The stage camera leaves out layers 5 and 8. GuiButton puts its boxes on layer 8, so they
        // belong to the GUI camera's view and not to this one.
        stageCam->cullingMask = 0x7FFFFFFF & ~((1 << 5) | (1 << 8));
        engine::GameObject* guiGo = GuiCamera()->gameObject();
        // The GUI object is switched off while GUICamera is added, so the component becomes active
        // with _GUICamera already assigned.
        guiGo->SetActive(false);
        gui = guiGo->AddComponent<GUICamera>();
        gui->_GUICamera = GuiCamera();
        guiGo->SetActive(true);
        engine::GameObject* ground = world.CreateGameObject("Ground");
        world.CreateGameObject(Level::kGemsPoolName, ground->transform())->AddComponent<GemsPool>();
        level = ground->AddComponent<Level>();
        drag = ground->AddComponent<Drag>();
        status = world.CreateGameObject("GameStatus")->AddComponent<GameStatus>();
        world.CreateGameObject("LogicManager")->AddComponent<LogicManager>();
        routing = world.CreateGameObject("GameplayInput")->AddComponent<GameplayInput>();
        world.CreateGameObject("GameInput")->AddComponent<GameInput>();
        // One frame lets the new components start. The state is set after it, so a test begins in
        // normal play whatever the start-up did to the state.
        Step();
        level->SetStageState(Level::MODE_NORMAL);
    }
    // The log belongs to the fixture, so the pointer is cleared before the log is destroyed; a
    // late message then finds null and writes nothing.
    ~StageTapTest() override { g_hits = nullptr; }

    // A tappable box at stage point (x, z) of the given height and layer.
    engine::GameObject* StageBox(const std::string& name, float x, float z, float y, int layer, float size = 1.0f) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(Vector3(x, y, z));
        go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(size, 0.2f, size));
        go->AddComponent<TapTarget>();
        return go;
    }
    // A GUI button at GUI point (x, y).
    engine::GameObject* GuiButton(const std::string& name, float x, float y) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->SetLayer(8);
        go->SetTag("GUIButton");
        go->transform()->SetPosition(Vector3(x, y, 0));
        go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(80, 80, 10));
        go->AddComponent<TapTarget>();
        return go;
    }
    // The screen pixel of a stage point.
    Vector2 StagePixel(float x, float z) const {
        const Vector3 s = stageCam->WorldToScreenPoint(Vector3(x, 0, z));
        return {s.x, s.y};
    }
    // Press and release fall in separate frames, so the routing sees a complete tap. Anything the
    // tap triggers has run when this returns.
    void TapAt(Vector2 p) {
        input.events().MouseDown(p);
        Step();
        input.events().MouseUp(p);
        Step();
    }

    engine::Camera* stageCam = nullptr;
    GUICamera* gui = nullptr;
    Level* level = nullptr;
    Drag* drag = nullptr;
    GameStatus* status = nullptr;
    GameplayInput* routing = nullptr;
};

// The low coin is created before the high one, so the expected order can only come from distance,
// not from creation. TowerUnder also carries a TapTarget and would show up in the log if the pass
// for layer 14 still ran after a coin was hit.
TEST_F(StageTapTest, CoinsAndGemsComeFirstNearestFirstThenGuiButtonsThenTowers) {
    StageBox("CoinLow", 1, 1, 0.2f, 13);
    StageBox("CoinHigh", 1, 1, 0.6f, 13);
    StageBox("TowerUnder", 1, 1, 0.1f, 14);
    TapAt(StagePixel(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"CoinHigh tap", "CoinLow tap"})) << "nearest first; no tower pass";

    // A GUI button over the stage: the GUI pass takes it before the towers.
    log.clear();
    engine::GameObject* btn = GuiButton("ButtonA", 0, 0);
    // ButtonB is 80 wide and centred at x = 10, so it spans -30 to 50 and contains the tapped
    // point 0. Mouse taps arrive in EvClick with the id 100.
    GuiButton("ButtonB", 10, 0); // overlapping: both fire
    engine::GameObject* off = GuiButton("ButtonOff", 0, 0);
    off->SetTag("Untagged");
    TapAt(Pixel(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"ButtonA click 100", "ButtonB click 100"}));
    btn->SetActive(false);

    // A layer-14 hit without a tower is skipped.
    log.clear();
    engine::LogCapture capture;
    // The first tap lands on empty ground at z = 4, still inside the camera's half height of 4.5.
    // The second hits a box on layer 14 that has no Tower. Both must leave the selection null and
    // log no error.
    TapAt(StagePixel(1, 1.0f + 3.0f));
    StageBox("Bare14", -2, 0, 0.1f, 14);
    TapAt(StagePixel(-2, 0));
    EXPECT_EQ(capture.Errors(), 0);
    EXPECT_EQ(routing->SelectedTower(), nullptr);
}

// Coin and button lie under the same centre pixel, so the log shows which pass took the tap. In
// the first three states the coin is passed over; at the end of the game it takes the tap and the
// button gets nothing.
TEST_F(StageTapTest, OutsideNormalPlayOnlyTheGuiButtonsAndInEndGameCoinsFirst) {
    StageBox("Coin", 0, 0, 0.2f, 13);
    GuiButton("Button", 0, 0);
    struct Row {
        Level::EGameState state;
        std::vector<std::string> hits;
    };
    const Row rows[] = {{Level::PAUSE, {"Button click 100"}},
                        {Level::FADE_IN, {"Button click 100"}},
                        {Level::TUTORIAL, {"Button click 100"}},
                        {Level::END_GAME, {"Coin tap"}}};
    for (const Row& r : rows) {
        log.clear();
        level->SetStageState(r.state);
        TapAt(StagePixel(0, 0));
        EXPECT_EQ(log, r.hits) << static_cast<int>(r.state);
    }
    // While the camera flies every tap is ignored.
    level->SetStageState(Level::MODE_NORMAL);
    // The lock is tested in MODE_NORMAL, where the coin would otherwise take this tap, so an empty
    // log can only be due to the lock.
    routing->MouseInputLocked(true);
    log.clear();
    TapAt(StagePixel(0, 0));
    EXPECT_TRUE(log.empty());
}

// Two fingers are down and only touch 7 is handed to the drag. Touch 3 moves and lifts first, to
// show that position and drop both depend on the id given to StartDraging.
TEST_F(StageTapTest, TheDragFollowsTheActingFingerInRealTimeAndDropsOnItsLift) {
    drag->_MoveTime = 0.2f;
    engine::GameObject* tower = StageBox("Carried", 0, 0, 0.2f, 0);
    engine::Time::SetTimeScale(3.0f); // fast-forward: the glide still takes 0.2 real seconds
    input.events().TouchDown(3, Vector2(100, 100));
    input.events().TouchDown(7, StagePixel(2, 1));
    Step();
    drag->StartDraging(tower, StagePixel(-2, -1), 7);
    const Vector3 start = tower->transform()->position();
    EXPECT_NEAR(start.x, -2.0f, 0.01f) << "starts over the icon it came from";
    EXPECT_NEAR(start.z, -1.0f, 0.01f);
    // The other finger moves: the tower stays.
    input.events().TouchMove(3, Vector2(600, 300));
    Step();
    // One frame into the glide the tower is still on the left half, so it moves towards the finger
    // at x = 2 instead of jumping there.
    EXPECT_LT(tower->transform()->position().x, 0.0f);
    for (int i = 0; i < 12; ++i) {
        // The finger wavers by 0.001 units to keep sending moves during the glide, far less than
        // the 0.01 tolerance below. Twelve frames of 1/60 s make up the 0.2 s of _MoveTime, so a
        // glide restarted by each move would not arrive in time.
        input.events().TouchMove(7, StagePixel(2.0f + 0.001f * static_cast<float>(i % 2), 1));
        Step(1, 1.0f / 60.0f);
    }
    EXPECT_NEAR(tower->transform()->position().x, 2.0f, 0.01f) << "under the carrying finger after 0.2 real s";
    EXPECT_NEAR(tower->transform()->position().z, 1.0f, 0.01f);
    // The height follows z: at z = 1 it is 0.1 + 0.3 * 0.4 = 0.22.
    EXPECT_NEAR(tower->transform()->position().y, 0.1f + 0.3f * ((5.0f - 1.0f) / 10.0f), 0.001f)
        << "its height from its depth";

    input.events().TouchUp(3, Vector2(600, 300));
    Step();
    EXPECT_TRUE(drag->IsDragingTower()) << "another finger's lift drops nothing";
    input.events().TouchUp(7, StagePixel(2, 1));
    Step();
    EXPECT_FALSE(drag->IsDragingTower());
    // -1 means that no finger carries anything, so id 0 stays free for a real touch.
    EXPECT_EQ(drag->TouchID(), -1);
    // The time scale is global and would speed up later tests. The checks above are EXPECTs, so a
    // failed one still reaches this line.
    engine::Time::SetTimeScale(1.0f);
}

// ---- HUD buttons ----

class HudTest : public StageTapTest {
protected:
    // The object stays inactive until the renderer, the sized quad and the button are all in
    // place, so the button never starts up half built. Fields set by a test after this call are
    // set on an already active button.
    template <class T>
    T* Button(const std::string& name) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->SetActive(false);
        go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<FastGUITextureC>()->Wymiary = Vector2(50, 50);
        T* b = go->AddComponent<T>();
        go->SetActive(true);
        return b;
    }
};

TEST_F(HudTest, ThePauseButtonPausesOnlyInNormalPlayAndWhenShownAndUnlocked) {
    auto* pause = Button<GUIButtonPause>("ButtonPause");
    int pressed = 0;
    // The callback captures a local variable and the event is static, so the event has to be
    // cleared before the test returns.
    GUIButtonPause::EventButtonPressed += engine::Callback<>::Bind(&pressed, [&] { ++pressed; });
    struct Row {
        Level::EGameState state;
        bool locked, shown, pauses;
    };
    const Row rows[] = {{Level::MODE_NORMAL, false, true, true},
                        {Level::MODE_NORMAL, true, true, false},
                        {Level::MODE_NORMAL, false, false, false},
                        {Level::FADE_IN, false, true, false},
                        {Level::END_GAME, false, true, false}};
    for (const Row& r : rows) {
        level->SetStageState(r.state);
        pause->Locked(r.locked);
        if (r.shown) pause->ShowButton();
        else pause->HideButton();
        // Each row starts at triple speed, so a speed of 1 after a successful pause proves that
        // the pause reset it.
        LogicManager::SetSpeedUp(3);
        pressed = 0;
        pause->EvClick();
        EXPECT_EQ(level->StageState() == Level::PAUSE, r.pauses) << static_cast<int>(r.state) << r.locked << r.shown;
        EXPECT_EQ(pressed, r.pauses ? 1 : 0);
        if (r.pauses) {
            EXPECT_EQ(LogicManager::speedUp(), 1);
        }
        // Closes the pause menu before the next row; the row then sets its own state.
        level->EnablePauseMenu(false);
    }
    GUIButtonPause::EventButtonPressed.Clear();
}

TEST_F(HudTest, FastForwardWaitsForTheFlyInTogglesOncePerFrameAndComesBackForABoss) {
    auto* ff = Button<GUIButtonFastForward>("ButtonFastForward");
    Step();
    EXPECT_TRUE(ff->Locked()) << "locked until the fly-in has ended";
    // This click comes while the button is locked and has to leave the speed at 1.
    ff->EvClick();
    Step();
    EXPECT_EQ(LogicManager::speedUp(), 1);
    status->EvCameraZoomOutEnd();
    EXPECT_FALSE(ff->Locked());
    ff->EvClick();
    // If both clicks counted, the second would undo the first and the speed would be back at 1.
    ff->EvClick(); // twice in one frame: one toggle (the clock takes the new speed a frame later)
    Step(2);
    EXPECT_EQ(LogicManager::speedUp(), status->SpeedUp());
    EXPECT_TRUE(ff->ShowsSpeedUp());
    // The event is raised without a boss, so the test relies on handlers that do not need the
    // pointer.
    MonsterBoss::EventBossStartedDying.Invoke(nullptr);
    Step(2);
    EXPECT_EQ(LogicManager::speedUp(), 1) << "a dying boss brings the speed back";
    EXPECT_FALSE(ff->ShowsSpeedUp());

    // On a bonus stage it never unlocks.
    auto* bonus = Button<GUIButtonFastForward>("BonusFastForward");
    // The bonus flag is set before the fly-in's end is announced, because that announcement is
    // what unlocked the first button.
    level->SetIsBonusStage(true);
    status->EvCameraZoomOutEnd();
    EXPECT_TRUE(bonus->Locked());
}

// The events are raised by hand, so the test controls their order and no wave has to emit. The
// last wave is told by its place: of three waves, the end of w[1] offers the button again, while
// the end of w[2] leaves it locked.
TEST_F(HudTest, NextWaveIsOfferedBetweenWavesButNeverAfterTheLast) {
    // A wave manager over three waves that never run.
    engine::GameObject* wm = world.CreateGameObject("Waves");
    // The manager is activated only after its wave children exist and carry their ids 0 to 2.
    wm->SetActive(false);
    auto* waves = wm->AddComponent<WaveManager>();
    std::vector<Wave*> w;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = world.CreateGameObject("Wave" + std::to_string(i), wm->transform());
        go->SetActive(false);
        w.push_back(go->AddComponent<Wave>());
        w.back()->m_PrivateData.m_nWaveID = i;
    }
    wm->SetActive(true);
    auto* next = Button<GUIButtonPlay>("ButtonNextWave");
    Step();
    EXPECT_TRUE(next->Locked());
    status->EvCameraZoomOutEnd();
    GameStatus::EventWaveActivated.Invoke(w[0]);
    EXPECT_FALSE(next->Locked()) << "offered at the first wave's activation";
    Wave::EventWaveStartedEmiting.Invoke(w[0]);
    EXPECT_TRUE(next->Locked()) << "taken away while a wave emits";
    Wave::EventWaveEndedEmiting.Invoke(w[1]);
    EXPECT_FALSE(next->Locked());
    Wave::EventWaveStartedEmiting.Invoke(w[2]);
    Wave::EventWaveEndedEmiting.Invoke(w[2]);
    EXPECT_TRUE(next->Locked()) << "never after the last wave";
    EXPECT_EQ(waves->NumWaves(), 3);
}

TEST_F(HudTest, TheNewEnemyButtonQueuesPages) {
    engine::GameObject* go = world.CreateGameObject("ButtonNewEnemy");
    go->SetActive(false);
    go->AddComponent<engine::MeshRenderer>();
    auto* io = go->AddComponent<DialogScaleInOut>();
    // A short fade, so the ten frames below are enough for the dialog to be fully shown and the
    // bounce to begin.
    io->_FadeInOutTime = 0.1f;
    auto* btn = go->AddComponent<GUIButtonNewMonster>();
    btn->_InOut = io;
    go->SetActive(true);
    Step();
    btn->UnlockID(MenuHelp::MONSTER_RED_FAST);
    btn->UnlockID(MenuHelp::MONSTER_BLUE_SLOW);
    btn->Visible(true);
    Step(10);
    EXPECT_TRUE(btn->EnableBounce()) << "it bounces once shown";
    // A click takes the oldest page from the queue: the red one leaves and the blue one stays. The
    // bounce stops although a page is still waiting.
    btn->EvClick();
    EXPECT_EQ(btn->Queue(), (std::vector<MenuHelp::EUnlockHelp>{MenuHelp::MONSTER_BLUE_SLOW}));
    EXPECT_FALSE(btn->EnableBounce());
    // HELP_UNLOCK_NOTHING is not queued as a page; it empties the queue.
    btn->UnlockID(MenuHelp::HELP_UNLOCK_NOTHING);
    EXPECT_TRUE(btn->Queue().empty());
}

// A power-up slot: a stand-in item, the manager that fires it.
class SlotTest : public HudTest {
protected:
    SlotTest() {
        manager = world.CreateGameObject("PowerUpManager")->AddComponent<PowerUpManager>();
        engine::GameObject* go = world.CreateGameObject("Slot");
        go->SetActive(false);
        go->SetLayer(8);
        // The local position is kept as it is under the GUI camera, so (0, 0, 100) is the slot's
        // home, which the tests compare against after a drag.
        go->transform()->SetParent(gui->transform(), false);
        go->transform()->SetLocalPosition(Vector3(0, 0, 100));
        engine::GameObject* pic = world.CreateGameObject("Item", go->transform());
        pic->AddComponent<engine::MeshRenderer>();
        auto* quad = pic->AddComponent<FastGUITextureC>();
        slot = go->AddComponent<GUIButtonPowerUp>();
        slot->_COFastGUI = quad;
        go->SetActive(true);
        Step();
    }
    PowerUpStage* Item() {
        engine::GameObject* go = world.CreateGameObject("Item");
        return go->AddComponent<PowerUpStage>();
    }
    // Presses the slot at (x, y), drags dx pixels, lets go.
    void DragBy(float dx, float dy = 0.0f) {
        const Vector2 p(640, 360);
        input.events().MouseDown(p);
        Step();
        // The fixture gives the slot no collider, so the click is called directly. The mouse is
        // already down at that point, and the following moves count from that pixel.
        slot->EvClick();
        input.events().MouseMove(Vector2(p.x + dx, p.y + dy));
        Step();
        input.events().MouseUp(Vector2(p.x + dx, p.y + dy));
        Step();
    }
    PowerUpManager* manager = nullptr;
    GUIButtonPowerUp* slot = nullptr;
};

TEST_F(SlotTest, ADragOfMoreThanTwentyPixelsToTheLeftFiresAndShorterOnesSpringBack) {
    EXPECT_FALSE(slot->Visible()) << "empty, it hides";
    struct Row {
        float dx, dy;
        bool fires;
    };
    // The limit is exclusive: 20 pixels to the left spring back and 21 fire. Moving right or
    // vertically never fires here, even over a longer way. The firing row comes last because it
    // leaves the slot empty.
    const Row rows[] = {{-20, 0, false}, {30, 0, false}, {0, -40, false}, {-21, 0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.dx) + ", " + std::to_string(r.dy));
        PowerUpStage* item = Item();
        slot->SetActivePowerUp(item);
        ASSERT_TRUE(slot->Visible());
        DragBy(r.dx, r.dy);
        Step();
        if (r.fires) {
            EXPECT_EQ(slot->ActivePowerUp(), nullptr) << "fired, with nothing waiting the slot empties";
            EXPECT_FALSE(slot->Visible());
        } else {
            EXPECT_EQ(slot->ActivePowerUp(), item);
            EXPECT_TRUE(slot->HintShown());
            Step(40);
            EXPECT_EQ(slot->transform()->localPosition(), Vector3(0, 0, 100)) << "back home";
            // The item is still in the slot after a short drag, so it is removed here to give the
            // next row an empty start.
            world.Destroy(item->gameObject());
            slot->SetActivePowerUp(nullptr);
        }
    }
}

TEST_F(SlotTest, OpeningAHelpPageCancelsADrag) {
    slot->SetActivePowerUp(Item());
    input.events().MouseDown(Vector2(640, 360));
    Step();
    slot->EvClick();
    // The move from 640 to 560 is 80 pixels to the left, well past the firing limit. Only the
    // cancel keeps the item in the slot, and one frame is enough to put the slot back home.
    input.events().MouseMove(Vector2(560, 360));
    Step();
    EXPECT_TRUE(slot->Pressed());
    level->SetStageState(Level::TUTORIAL);
    Step();
    EXPECT_FALSE(slot->Pressed());
    EXPECT_EQ(slot->transform()->localPosition(), Vector3(0, 0, 100));
    EXPECT_NE(slot->ActivePowerUp(), nullptr);
}

} // namespace

TEST_F(HudTest, TheDesktopKeysActThroughTheirButtons) {
    auto* pause = Button<GUIButtonPause>("ButtonPause");
    auto* ff = Button<GUIButtonFastForward>("ButtonFastForward");
    auto* next = Button<GUIButtonPlay>("ButtonNextWave");
    gui->_BtnPause = pause;
    gui->_BtnFastForward = ff;
    // The keys work through these references, and _BtnSpeedUp is the one that holds the next-wave
    // button.
    gui->_BtnSpeedUp = next;
    Step();
    status->EvCameraZoomOutEnd();
    // No wave is activated in this test, so the next-wave button is unlocked by hand.
    next->Locked(false);
    auto press = [&](engine::KeyCode key) {
        input.events().KeyDown(key);
        Step();
        input.events().KeyUp(key);
        Step();
    };

    press(GameplayInput::kKeyFastForward);
    // One frame more than the key press itself, because the clock takes over a new speed a frame
    // after the toggle.
    Step();
    EXPECT_EQ(LogicManager::speedUp(), status->SpeedUp()) << "F toggles fast-forward";
    press(GameplayInput::kKeyNextWave);
    EXPECT_TRUE(next->Locked()) << "N called the next wave (its button locks until the wave has emitted)";

    // Fast-forward is on at this point, so a key that still worked would switch it off and the
    // speed would drop to 1.
    ff->gameObject()->SetActive(false);
    press(GameplayInput::kKeyFastForward);
    Step();
    EXPECT_EQ(LogicManager::speedUp(), status->SpeedUp()) << "a hidden button ignores its key";
    ff->gameObject()->SetActive(true);

    press(GameplayInput::kKeyPause);
    EXPECT_EQ(level->StageState(), Level::PAUSE);
    EXPECT_EQ(LogicManager::speedUp(), 1) << "pausing ends fast-forward";
    level->EnablePauseMenu(false);
    // The state is back to normal play, so the lock alone has to stop the second pause key.
    pause->Locked(true);
    press(GameplayInput::kKeyPauseAlt);
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL) << "a locked pause button ignores Space";
}
