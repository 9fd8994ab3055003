// The touch hub: which static events a down, a hold and an up raise, the click window, the mouse
// as touch 100, fingers, the back key and the dialogs' first refusal.
#include "GuiFixture.h"

#include "engine/input/Input.h"

using namespace gui_test;
using engine::Vector2;

namespace {

// Each test queues raw events on the fixture's input system, steps the world so the touch hub
// turns them into static events, and compares the strings the listeners left in log. Subscribing
// comes after the base constructor, which resets the static state, and the closing frame runs the
// new component once before a test queues input.
class GameInputTest : public GuiTest {
protected:
    GameInputTest() {
        world.CreateGameObject("GameInput")->AddComponent<GameInput>();
        ListenToTouches();
        Step();
    }
};

TEST_F(GameInputTest, TheMouseIsTouch100DownHeldUp) {
    input.events().MouseDown(Vector2(10, 20));
    Step();
    input.events().MouseMove(Vector2(15, 20));
    Step();
    input.events().MouseUp(Vector2(15, 20));
    Step();
    // One entry per frame except the last: the frame of the up raises no held, and the click comes
    // before the up.
    EXPECT_EQ(log, (std::vector<std::string>{"down 100", "held 100", "click 100", "up 100"}));
    EXPECT_EQ(GameInput::GetTouchID(GameInput::m_nPenTouchID), 100);
    EXPECT_EQ(GameInput::GetPosition(100), engine::Vector3(15, 20, 0));
}

// The click window is measured in real time, inclusive, whatever the time scale.
TEST_F(GameInputTest, AClickIsAnUpWithinTheClickWindowOfRealTime) {
    struct Row {
        int heldFrames;
        float timeScale;
        bool click;
    };
    // The up is seen heldFrames frames after the down, so 19 frames are 0.19 s and click while 20
    // are 0.20 s and do not. The last two rows separate real from scaled time: 10 frames at scale
    // 5 are 0.10 s real but 0.5 s scaled, and 25 at 0.5 are 0.25 s real but 0.125 s scaled.
    const Row rows[] = {{1, 1.0f, true}, {19, 1.0f, true}, {20, 1.0f, false}, {10, 5.0f, true}, {25, 0.5f, false}};
    for (const Row& r : rows) {
        log.clear();
        engine::Time::SetTimeScale(r.timeScale);
        input.events().MouseDown(Vector2(100, 100));
        Step(1, 0.01f);
        for (int i = 1; i < r.heldFrames; ++i) Step(1, 0.01f);
        input.events().MouseUp(Vector2(100, 100));
        Step(1, 0.01f);
        const bool clicked = std::find(log.begin(), log.end(), "click 100") != log.end();
        EXPECT_EQ(clicked, r.click) << r.heldFrames << " frames of 0.01 s at time scale " << r.timeScale;
        EXPECT_EQ(log.back(), "up 100");
    }
}

TEST_F(GameInputTest, FingersAreTheirOwnTouchesAndTheMouseWaitsWhileOneIsDown) {
    input.events().TouchDown(3, Vector2(50, 60));
    input.events().TouchDown(7, Vector2(400, 300));
    input.events().MouseDown(Vector2(1, 1)); // ignored while fingers are down
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"down 3", "down 7"}));
    EXPECT_EQ(GameInput::GetPosition(7), engine::Vector3(400, 300, 0));
    // An id that is not down has no index, reported as -1.
    EXPECT_EQ(GameInput::GetTouchIndex(42), -1);

    // The first finger lifts; the other's movement is its own.
    log.clear();
    input.events().TouchUp(3, Vector2(50, 60));
    input.events().TouchMove(7, Vector2(410, 290));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"click 3", "up 3", "held 7"}));
    // The delta is this frame's movement: 410 - 400 and 290 - 300.
    EXPECT_EQ(GameInput::DeltaPosition(7), engine::Vector3(10, -10, 0));
    EXPECT_EQ(GameInput::DeltaPosition(3), engine::Vector3::Zero());
}

TEST_F(GameInputTest, AnUpWhoseDownWasNeverSeenIsNoClick) {
    GameInput::SetIsActive(false);
    input.events().MouseDown(Vector2(10, 10));
    // The hub misses the down while inactive. After 30 frames, 0.5 s, the up still reaches the
    // listeners, but without a click.
    Step(30);
    GameInput::SetIsActive(true);
    input.events().MouseUp(Vector2(10, 10));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"up 100"}));
}

TEST_F(GameInputTest, TheBackKeyAndTheSwitch) {
    input.events().KeyDown(engine::KeyCode::Escape);
    Step();
    input.events().KeyUp(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"back"}));

    log.clear();
    GameInput::SetIsActive(false);
    int rotated = 0;
    GameInput::EventScreenRotated += engine::Callback<engine::ScreenOrientation>::Bind(
        &rotated, [&rotated](engine::ScreenOrientation) { ++rotated; });
    input.events().KeyDown(engine::KeyCode::Escape);
    input.events().MouseDown(Vector2(5, 5));
    // The fixture starts at 1280 x 720, so this is a single change of orientation and must raise
    // the event once.
    engine::Screen::SetResolution(720, 1280); // the window turned portrait
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(rotated, 1) << "the orientation is watched while inactive too";
    // Polling is silenced along with the events, although the key and the mouse went down in this
    // frame.
    EXPECT_FALSE(GameInput::GetKey(engine::KeyCode::Escape));
    EXPECT_FALSE(GameInput::GetMouseButtonDown(100));
}

} // namespace
