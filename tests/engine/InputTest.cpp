/*
 * Pushes raw touch, mouse, key and text events into an InputSystem's InputEvents, steps a World by
 * fixed frames, and checks what the static Input queries then answer. An event shows only once the
 * World has stepped, so the order is push, step, ask. Each step stands for one frame: edges such
 * as Began or a key going down are true for a single step, while held state carries over. Input
 * takes no system as an argument, so one test asks it with no World at all and expects resting
 * values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// Tests that depend on elapsed time count in these: Step(60) is one second.
constexpr float kFrame = 1.0f / 60.0f;

// Turns a phase into text so a failed comparison prints words rather than enumerator numbers.
const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value outside the five enumerators.
    return "?";
}

// The touches of this frame as "id:Phase id:Phase".
std::string Touches() {
    std::string out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // The space goes between entries, never first, so a frame without touches gives exactly
        // "".
        if (!out.empty()) out += ' ';
        // Entries follow the index order of GetTouch, so comparing the string also checks the
        // order of the touches.
        out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase);
    }
    return out;
}

struct InputTest : ::testing::Test {
    InputTest() {
        // The clock is static and outlives a test; resetting it gives each test of this fixture
        // the same start.
        Time::Reset();
        world.AddSystem(&input);
    }
    World world;
    InputSystem input;
    // Refers into `input`, so it must stay declared after it: members are initialised in
    // declaration order.
    InputEvents& ev = input.events();
    // Events pushed beforehand are waiting at the first of the n steps; nothing is pushed between
    // steps, so the later ones show what is left over or held.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

} // namespace

TEST(InputPhases, TouchPhasesFrameByFrame) {
    using Push = std::function<void(InputEvents&)>;
    // One step: the events pushed before it and the touches seen after it. A null push is a frame
    // in which nothing new arrives.
    struct Frame {
        Push push;
        std::string expected;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Vector2 a(10, 10), b(15, 10);
    const std::vector<Case> cases = {
        {"down, held, moved, up",
         {{[&](InputEvents& e) { e.TouchDown(1, a); }, "1:Began"},
          {nullptr, "1:Stationary"},
          {[&](InputEvents& e) { e.TouchMove(1, b); }, "1:Moved"},
          {[&](InputEvents& e) { e.TouchUp(1, b); }, "1:Ended"},
          {nullptr, ""}}},
        {"down and up in one frame keeps the tap",
         {{[&](InputEvents& e) {
               // Both events arrive before one step, yet Began must be seen, so the release waits
               // for the next frame.
               e.TouchDown(1, a);
               e.TouchUp(1, a);
           },
           "1:Began"},
          {nullptr, "1:Ended"},
          {nullptr, ""}}},
        {"two taps of one finger in one frame are both seen",
         {{[&](InputEvents& e) {
               // Four events for one finger need four frames, one phase in each; merging them
               // would lose the second tap.
               e.TouchDown(1, a);
               e.TouchUp(1, a);
               e.TouchDown(1, b);
               e.TouchUp(1, b);
           },
           "1:Began"},
          {nullptr, "1:Ended"},
          {nullptr, "1:Began"},
          {nullptr, "1:Ended"},
          {nullptr, ""}}},
        {"two fingers keep their ids and order",
         {{[&](InputEvents& e) { e.TouchDown(3, a); }, "3:Began"},
          {[&](InputEvents& e) {
               // Finger 7 is pushed before finger 3's move, but 3 still comes first: the order is
               // that of touching down, not of the latest events.
               e.TouchDown(7, b);
               e.TouchMove(3, b);
           },
           "3:Moved 7:Began"},
          {[&](InputEvents& e) { e.TouchUp(3, b); }, "3:Ended 7:Stationary"},
          {nullptr, "7:Stationary"},
          {[&](InputEvents& e) { e.TouchCancel(7); }, "7:Canceled"},
          {nullptr, ""}}},
        {"the mouse is touch 0",
         {{[&](InputEvents& e) { e.MouseDown(a); }, "0:Began"},
          {[&](InputEvents& e) { e.MouseMove(b); }, "0:Moved"},
          {nullptr, "0:Stationary"},
          {[&](InputEvents& e) { e.MouseUp(b); }, "0:Ended"},
          {nullptr, ""}}},
        {"a real touch hides the mouse touch",
         {{[&](InputEvents& e) { e.MouseDown(a); }, "0:Began"},
          {[&](InputEvents& e) { e.TouchDown(5, b); }, "5:Began"},
          {[&](InputEvents& e) { e.TouchUp(5, b); }, "5:Ended"},
          {nullptr, "0:Stationary"}}},
    };
    for (const Case& c : cases) {
        // A new World and system for each case keep leftovers out of the next; the last case, for
        // one, ends with the mouse still held.
        World w;
        InputSystem sys;
        w.AddSystem(&sys);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Calling an empty std::function throws, hence the test for null pushes.
            if (c.frames[f].push) c.frames[f].push(sys.events());
            w.Step(kFrame);
            EXPECT_EQ(Touches(), c.frames[f].expected) << c.name << ", frame " << f + 1;
        }
    }
}

TEST_F(InputTest, TouchPositionsAndDeltas) {
    ev.TouchDown(2, {100, 50});
    Step();
    EXPECT_EQ(Input::GetTouch(0).position.x, 100);
    // A new touch has no earlier position to differ from, so its delta is zero.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, 0);
    ev.TouchMove(2, {104, 47});
    Step();
    const Touch t = Input::GetTouch(0);
    // The delta is this frame's position minus the last one's: 104 - 100 = 4 and 47 - 50 = -3.
    EXPECT_EQ(t.deltaPosition.x, 4);
    EXPECT_EQ(t.deltaPosition.y, -3);
    EXPECT_NEAR(t.deltaTime, kFrame, 1e-5);
    // The first touch drives mouse button 0 and the pointer.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().x, 104);
    // Out of range answers a dead touch.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
}

TEST_F(InputTest, QuickSecondTapCountsUp) {
    ev.TouchDown(1, {10, 10});
    ev.TouchUp(1, {10, 10});
    Step(3);
    // Another finger id, two units to the side and three frames later: it still counts as the
    // second tap, so the id plays no part in the match.
    ev.TouchDown(4, {12, 11});
    Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    ev.TouchUp(4, {12, 11});
    // A full second passes, too long for a further tap, and the count starts again at 1.
    Step(60);
    ev.TouchDown(4, {12, 11});
    Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, KeyAndButtonEdgesLastOneFrame) {
    ev.KeyDown(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    ev.KeyDown(KeyCode::Escape); // a held key's repeat is no new press
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    ev.KeyUp(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    // Pressed and released within one frame: down in it, up in the next.
    ev.KeyDown(KeyCode::Space);
    ev.KeyUp(KeyCode::Space);
    // Mouse buttons defer a same-frame release just as keys do.
    ev.MouseButton(1, true);
    ev.MouseButton(1, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, TextIsThisFramesOnly) {
    ev.Text("ab");
    // Backspace also lands in the text as '\b', at its place among the Text events: "ab", '\b',
    // "c".
    ev.KeyDown(KeyCode::Backspace);
    ev.Text("c");
    Step();
    EXPECT_EQ(Input::inputString(), "ab\bc");
    Step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, MultiTouchOffIgnoresASecondFingerUntilItLifts) {
    Input::SetMultiTouchEnabled(false);
    ev.TouchDown(1, {0, 0});
    ev.TouchDown(2, {5, 5});
    Step();
    EXPECT_EQ(Touches(), "1:Began");
    ev.TouchUp(1, {0, 0});
    // Finger 2 is still down when finger 1 lifts, but it is not taken up late: only a fresh
    // TouchDown can start a touch.
    ev.TouchMove(2, {6, 6});
    // The first step shows finger 1 ending, the second that nothing has followed it.
    Step(2);
    EXPECT_EQ(Touches(), "");
    // The ignored finger's lift makes no touch and takes no frame, so the new press begins in this
    // same step.
    ev.TouchUp(2, {6, 6});
    ev.TouchDown(2, {7, 7});
    Step();
    EXPECT_EQ(Touches(), "2:Began");
}

TEST_F(InputTest, ArrowKeysTiltTheAccelerometer) {
    // At rest the reading is one unit along -z, even before the first step.
    EXPECT_EQ(Input::acceleration().z, -1.0f);
    input.SetTiltFromArrowKeys(true);
    ev.KeyDown(KeyCode::RightArrow);
    Step();
    EXPECT_GT(Input::acceleration().x, 0.0f);
    EXPECT_LT(Input::acceleration().z, 0.0f);
    // Tilting turns the vector without stretching it, so x grows while the length stays 1.
    EXPECT_NEAR(Input::acceleration().magnitude(), 1.0f, 1e-5);
    ev.KeyUp(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(Input::acceleration().x, 0.0f);
}

// With no system to ask, the queries must still answer: no touches, nothing pressed, and the
// device lying flat.
TEST(InputWithoutSystem, AnswersNoInput) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::acceleration().z, -1.0f);
}
