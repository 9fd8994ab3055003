#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/input/InputEvents.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine::sdl {

// Translates SDL's window events into the engine's raw input events. Positions become screen
// pixels with the origin at the bottom left: a mouse pixel (x, y) counted from the top-left of the
// window is (x, height - 1 - y) in drawable pixels (scaled from window points on a high-DPI
// screen); a finger at normalised (fx, fy) is (fx * width, (1 - fy) * height).
//
// The mouse goes out as mouse events (the input system reports the left button as touch 0);
// mouse events SDL synthesises from fingers are dropped, since the fingers arrive themselves as
// touches, each with the smallest identifier not held by another finger. Keys go out without
// their auto-repeats; Android's back button counts as Escape.
class SdlInput {
public:
    // The window's size in points and its drawable size in pixels.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Appends the engine events for one SDL event to `out`. False when it is not an input event.
    bool Handle(const SDL_Event& event, InputEvents& out);
    // Cancels every finger still down and releases every mouse button still held: the window lost
    // them (focus loss), and no release would follow.
    void ReleaseAll(InputEvents& out);

    Vector2 MouseToScreen(int x, int y) const;
    Vector2 FingerToScreen(float x, float y) const;
    static KeyCode MapKey(SDL_Keycode key);
    // 0 left, 1 right, 2 middle; -1 for other buttons.
    static int MapButton(std::uint8_t sdlButton);

    int fingersDown() const { return static_cast<int>(m_fingers.size()); }

private:
    int AllocateFinger(SDL_FingerID id);
    int FindFinger(SDL_FingerID id) const;
    void ReleaseFinger(SDL_FingerID id);

    int m_windowWidth = 1;
    int m_windowHeight = 1;
    int m_pixelWidth = 1;
    int m_pixelHeight = 1;
    std::vector<std::pair<SDL_FingerID, int>> m_fingers; // SDL finger -> engine id
    static constexpr int kButtons = 3;
    bool m_buttonsHeld[kButtons] = {};
};

} // namespace engine::sdl
