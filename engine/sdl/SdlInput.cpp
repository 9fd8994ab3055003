/*
 * Translates SDL mouse, finger, key and text events into the engine's input events, with positions
 * in drawable pixels measured from the bottom left. Handle does the work for one event and appends
 * the result to the caller's queue. It depends on the sizes last given to SetSizes, and on a list
 * of fingers and held buttons that it keeps up to date so that ReleaseAll can end them when focus
 * is lost.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>

namespace engine::sdl {

// The minimum of 1 keeps the divisions in MouseToScreen defined, even for a window that reports a
// zero size.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    m_windowWidth = std::max(1, windowWidth);
    m_windowHeight = std::max(1, windowHeight);
    m_pixelWidth = std::max(1, pixelWidth);
    m_pixelHeight = std::max(1, pixelHeight);
}

// Scales window units to pixels, then flips y. With a 400x300 window and 800x600 pixels, (100, 0)
// becomes (200, 599) and (100, 299) becomes (200, 1).
Vector2 SdlInput::MouseToScreen(int x, int y) const {
    const float sx = static_cast<float>(m_pixelWidth) / static_cast<float>(m_windowWidth);
    const float sy = static_cast<float>(m_pixelHeight) / static_cast<float>(m_windowHeight);
    const float px = static_cast<float>(x) * sx;
    const float py = static_cast<float>(y) * sy;
    return {px, static_cast<float>(m_pixelHeight - 1) - py};
}

// SDL gives finger positions as fractions of the window from its top left, so the window size is
// not needed. In 800x600 pixels, (0.5, 0.25) becomes (400, 450).
Vector2 SdlInput::FingerToScreen(float x, float y) const {
    const float fx = std::clamp(x, 0.0f, 1.0f), fy = std::clamp(y, 0.0f, 1.0f);
    return {fx * static_cast<float>(m_pixelWidth), (1.0f - fy) * static_cast<float>(m_pixelHeight)};
}

// SDL counts left, middle, right, while the engine's order is left, right, middle. Handle drops
// the other buttons on -1.
int SdlInput::MapButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// The ranges are mapped by offset: SDLK_d is 3 past SDLK_a and gives KeyCode::A + 3. This needs
// KeyCode to list those keys in SDL's order. Keypad 0 is in the switch because SDL places it after
// keypad 9.
KeyCode SdlInput::MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_MENU:
    case SDLK_APPLICATION: return KeyCode::Menu;
    default: return KeyCode::None;
    }
}

int SdlInput::FindFinger(SDL_FingerID id) const {
    for (const auto& [finger, engineId] : m_fingers)
        if (finger == id) return engineId;
    return -1;
}

// Hands out the lowest number not in use: with 0, 1 and 2 down, lifting 1 makes the next finger 1
// again. A finger already listed keeps its number.
int SdlInput::AllocateFinger(SDL_FingerID id) {
    if (int known = FindFinger(id); known >= 0) return known;
    int next = 0;
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const auto& f) { return f.second == next; })) ++next;
    m_fingers.emplace_back(id, next);
    return next;
}

void SdlInput::ReleaseFinger(SDL_FingerID id) {
    std::erase_if(m_fingers, [&](const auto& f) { return f.first == id; });
}

// Fingers are cancelled rather than lifted. With the list empty, later motion or up events for
// them find no number and are ignored.
void SdlInput::ReleaseAll(InputEvents& out) {
    for (const auto& f : m_fingers) out.TouchCancel(f.second);
    m_fingers.clear();
    for (int b = 0; b < kButtons; ++b)
        if (m_buttonsHeld[b]) {
            out.MouseButton(b, false);
            m_buttonsHeld[b] = false;
        }
}

// True means the event is of a kind dealt with here, even when it is dropped; false leaves it to
// the caller.
bool SdlInput::Handle(const SDL_Event& event, InputEvents& out) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // These are mouse events SDL makes from touches; the finger events already report them.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        out.MouseMove(MouseToScreen(event.motion.x, event.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        const int button = MapButton(event.button.button);
        if (button < 0) return true;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Moving first puts the press or release at its own position, even if no motion event came
        // before it.
        out.MouseMove(MouseToScreen(event.button.x, event.button.y));
        out.MouseButton(button, down);
        m_buttonsHeld[button] = down;
        return true;
    }
    case SDL_FINGERDOWN:
        out.TouchDown(AllocateFinger(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERMOTION: {
        const int id = FindFinger(event.tfinger.fingerId);
        if (id >= 0) out.TouchMove(id, FingerToScreen(event.tfinger.x, event.tfinger.y));
        return true;
    }
    case SDL_FINGERUP: {
        const int id = FindFinger(event.tfinger.fingerId);
        if (id >= 0) out.TouchUp(id, FingerToScreen(event.tfinger.x, event.tfinger.y));
        // Freed after TouchUp is queued, so the number can go to the next finger.
        ReleaseFinger(event.tfinger.fingerId);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key makes SDL send further down events; the first alone counts as a press.
        if (event.key.repeat) return true;
        const KeyCode key = MapKey(event.key.keysym.sym);
        if (key == KeyCode::None) return true;
        if (event.type == SDL_KEYDOWN) out.KeyDown(key);
        else out.KeyUp(key);
        return true;
    }
    // Typed text comes separately from key presses, already composed by the keyboard layout or
    // input method.
    case SDL_TEXTINPUT: out.Text(event.text.text); return true;
    default: return false;
    }
}

} // namespace engine::sdl
