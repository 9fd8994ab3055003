// SDL events pushed into the window's queue reach the input system as the engine expects them.
#include "WindowTestSupport.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchPhase.h"

using namespace engine;

namespace {

// Each test pushes SDL events, runs Frame() to pump them and step the world, then reads m_input.
// Events pushed before one Frame() are taken in together, so a test that needs two separate steps
// must call Frame() between them.
class WindowInputTest : public sdltest::WindowTest {
protected:
    // Finger positions are fractions of the window from its top-left, 0 to 1, while the mouse
    // helpers take pixels. The window's id is filled in as the mouse and key helpers do. A failed
    // ASSERT_EQ leaves only this helper; the calling test runs on.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = WindowId();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Null when no touch has the id. The pointer leads into the input system's own list, so the
    // tests look the touch up again after a Frame() and do not keep it.
    const Touch* TouchWithId(int id) const {
        for (const Touch& t : m_input->touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
};

// Window pixel (x, y) from the top-left is engine screen (x, height - 1 - y).
Vector2 Flip(int x, int y) { return {static_cast<float>(x), static_cast<float>(sdltest::WindowTest::kHeight - 1 - y)}; }

TEST_F(WindowInputTest, MouseIsTouchZeroDownHeldUpAtItsPositions) {
    PushMouseButton(true, 40, 30);
    Frame();
    ASSERT_EQ(m_input->touches().size(), 1u);
    EXPECT_EQ(m_input->touches()[0].fingerId, Input::kMouseFingerId);
    EXPECT_EQ(m_input->touches()[0].phase, TouchPhase::Began);
    // With a height of 240, window pixel (40, 30) is engine position (40, 240 - 1 - 30) = (40,
    // 209).
    EXPECT_EQ(m_input->touches()[0].position, Flip(40, 30));
    EXPECT_TRUE(m_input->mouseDown(0));

    PushMouseMotion(100, 200);
    Frame();
    ASSERT_EQ(m_input->touches().size(), 1u);
    EXPECT_EQ(m_input->touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(m_input->touches()[0].position, Flip(100, 200));
    EXPECT_EQ(m_input->mousePosition(), Flip(100, 200));

    // A frame without any event: the button is still held, so the touch stays listed and its phase
    // goes from Moved to Stationary.
    Frame();
    ASSERT_EQ(m_input->touches().size(), 1u);
    EXPECT_EQ(m_input->touches()[0].phase, TouchPhase::Stationary);
    EXPECT_TRUE(m_input->mouseHeld(0));

    // No motion event comes before this release, so the Ended touch must take its position from
    // the button event itself.
    PushMouseButton(false, 110, 210);
    Frame();
    ASSERT_EQ(m_input->touches().size(), 1u);
    EXPECT_EQ(m_input->touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(m_input->touches()[0].position, Flip(110, 210));
    EXPECT_TRUE(m_input->mouseUp(0));

    // The ended touch is listed for exactly one frame and is gone in the next.
    Frame();
    EXPECT_TRUE(m_input->touches().empty());
}

TEST_F(WindowInputTest, MouseCopiesOfFingersAreDropped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = WindowId();
    // SDL marks the mouse events it makes out of touches with this id. Were they let through, one
    // finger would count both as itself and as the mouse.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 10;
    e.button.y = 10;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Frame();
    EXPECT_FALSE(m_input->mouseHeld(0));
    EXPECT_TRUE(m_input->touches().empty());
}

TEST_F(WindowInputTest, FingersBecomeTouchesWithSmallIdsAndFlippedPositions) {
    // Ids go by order of landing and not by value: 9001 lands first and becomes 0, 77 becomes 1.
    constexpr SDL_FingerID kFirst = 9001, kSecond = 77;
    PushFinger(SDL_FINGERDOWN, kFirst, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, kSecond, 0.75f, 0.25f);
    Frame();
    ASSERT_EQ(m_input->touches().size(), 2u);
    const Touch* a = TouchWithId(0);
    const Touch* b = TouchWithId(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->phase, TouchPhase::Began);
    EXPECT_EQ(a->position, Vector2(0.25f * sdltest::WindowTest::kWidth, 0.5f * sdltest::WindowTest::kHeight));
    // A y of 0.25 from the top is 0.75 from the bottom, here 180 of 240. Fingers flip as 1 - y
    // without the mouse's one-pixel step, so y = 0 below gives the full height.
    EXPECT_EQ(b->position, Vector2(0.75f * sdltest::WindowTest::kWidth, 0.75f * sdltest::WindowTest::kHeight));

    // The first finger lifts; a new finger takes the freed id 0 while the second keeps 1.
    PushFinger(SDL_FINGERUP, kFirst, 0.25f, 0.5f);
    // The lift gets a frame of its own, so id 0 is free before the next finger lands.
    Frame();
    PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    PushFinger(SDL_FINGERMOTION, kSecond, 0.5f, 0.0f);
    Frame();
    ASSERT_TRUE(TouchWithId(0));
    EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Began);
    ASSERT_TRUE(TouchWithId(1));
    EXPECT_EQ(TouchWithId(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(TouchWithId(1)->position, Vector2(0.5f * sdltest::WindowTest::kWidth, sdltest::WindowTest::kHeight));
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyAndRepeatsAreIgnored) {
    PushKey(true, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(m_input->keyDown(KeyCode::Escape));
    EXPECT_TRUE(m_input->keyHeld(KeyCode::Escape));

    PushKey(true, SDLK_ESCAPE, 1); // auto-repeat of the held key
    Frame();
    EXPECT_FALSE(m_input->keyDown(KeyCode::Escape));
    EXPECT_TRUE(m_input->keyHeld(KeyCode::Escape));

    PushKey(false, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(m_input->keyUp(KeyCode::Escape));
    EXPECT_FALSE(m_input->keyHeld(KeyCode::Escape));

    PushKey(true, SDLK_AC_BACK); // a phone's back button
    Frame();
    EXPECT_TRUE(m_input->keyDown(KeyCode::Escape));
}

TEST_F(WindowInputTest, ArrowKeysTiltTheAccelerometer) {
    EXPECT_TRUE(m_input->tiltFromArrowKeys());
    // Taken before any key is pressed, as the rest value that both directions are compared with.
    const Vector3 flat = m_input->acceleration();
    PushKey(true, SDLK_RIGHT);
    PushKey(true, SDLK_UP);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(m_input->acceleration().x, flat.x);
    EXPECT_GT(m_input->acceleration().y, flat.y);
    PushKey(false, SDLK_RIGHT);
    PushKey(false, SDLK_UP);
    PushKey(true, SDLK_LEFT);
    // Twice as many frames as the first tilt, since the value has to come back from the right
    // before it can pass the rest value to the left.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_LT(m_input->acceleration().x, flat.x);
}

TEST_F(WindowInputTest, TypedTextReachesTheInputString) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = WindowId();
    SDL_strlcpy(e.text.text, "gé", sizeof e.text.text);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // The backspace arrives as a key and not as text, yet must show up in the string as \b, behind
    // the text pushed before it.
    PushKey(true, SDLK_BACKSPACE);
    Frame();
    EXPECT_EQ(m_input->inputString(), "gé\b");
}

TEST_F(WindowInputTest, LosingFocusReleasesTheMouseAndCancelsFingers) {
    PushMouseButton(true, 10, 10);
    PushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Frame();
    ASSERT_TRUE(m_input->mouseHeld(0));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Frame();
    EXPECT_FALSE(m_input->mouseHeld(0));
    // The cancelled touch stays listed for this frame, so that game code can see the Canceled
    // phase.
    ASSERT_FALSE(m_input->touches().empty());
    EXPECT_EQ(m_input->touches()[0].phase, TouchPhase::Canceled);
}

TEST_F(WindowInputTest, ClosingTheWindowEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // Pumped directly, because Frame() drops the result that tells the program to stop.
    EXPECT_FALSE(m_backend->PumpEvents());
}

} // namespace
