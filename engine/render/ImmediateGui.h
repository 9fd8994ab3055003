#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace engine {

// The immediate-mode layer for simple screens: each frame, code calls Label, Box, Button,
// TextField and DrawTexture with rectangles in GUI pixels (origin at the top-left of the screen,
// y down) and the calls are recorded as a draw list that the backend draws over the world and
// tests read. The list belongs to one frame: the first call of a new frame (Time::frameCount)
// clears it, and commands() reads empty when nothing was drawn this frame. BeginFrame clears it
// explicitly.
//
// Input comes from injected sources, so this layer needs no input module:
//  - SetPointerSource: the primary pointer (mouse or first touch) in screen pixels, origin
//    bottom-left (as the input system reports positions); it is read once per frame.
//  - SetTextSource: the text typed this frame (UTF-8), where '\b' erases the last character and
//    '\n' ends editing (unfocuses the field).
// Without sources nothing is pressed and nothing is typed.
//
// A Button returns true in the frame the pointer is released inside it, when the press also
// began inside it. A TextField takes the keyboard focus when pressed; one field has it at a time
// (fields are told apart by their order of calls in the frame).
class ImmediateGui {
public:
    struct PointerState {
        bool present = false;           // a mouse or touch exists
        Vector2 position;               // screen pixels, origin bottom-left
        bool held = false;              // button or finger down now
        bool pressedThisFrame = false;  // went down this frame
        bool releasedThisFrame = false; // went up this frame
    };

    enum class CommandKind { Box, Label, Button, TextField, Texture };

    // One recorded element. Text is drawn with `font` at `fontSize` pixels (0: the default size),
    // aligned within rect by `alignment`; colours are already multiplied by the global tint.
    struct Command {
        CommandKind kind = CommandKind::Label;
        Rect rect; // GUI pixels, origin top-left
        std::string text;
        std::shared_ptr<Texture> texture; // Texture commands
        std::shared_ptr<Font> font;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Color textColor = Color::White();
        Color backgroundColor = Color::White();
        bool hovered = false; // pointer over it
        bool pressed = false; // held down on it
        bool focused = false; // text field with the keyboard focus
    };

    static void SetPointerSource(std::function<PointerState()> source);
    static void SetTextSource(std::function<std::string()> source);

    // Starts a new frame's list (and reads the sources).
    static void BeginFrame();
    // The list recorded this frame (empty when nothing was drawn this frame).
    static const std::vector<Command>& commands();
    // Forgets state, sources and styles (tests).
    static void Reset();

    // ---- style state (kept across frames) ----
    static Color color;                // tints everything
    static Color contentColor;         // tints text
    static Color backgroundColor;      // tints boxes and buttons
    static int fontSize;               // 0: the default size
    static std::shared_ptr<Font> font; // null: the default font
    static bool enabled;               // false: buttons and fields do not react

    static void Label(const Rect& r, const std::string& text);
    static void Box(const Rect& r, const std::string& text = {});
    static bool Button(const Rect& r, const std::string& text);
    // Edits `text` while focused; returns true when it changed this frame. maxLength < 0: no limit
    // (counted in code points).
    static bool TextField(const Rect& r, std::string& text, int maxLength = -1);
    static void DrawTexture(const Rect& r, std::shared_ptr<Texture> texture);

    // The pointer in GUI pixels (top-left origin), as sampled this frame.
    static Vector2 PointerGuiPosition();

    // How a backend draws a command's text: the layout (font pixels, y up) and the GUI point
    // (top-left origin, y down) where its (0, 0) goes; a layout point (x, y) lands at
    // (anchor.x + x, anchor.y - y). False when there is no text or no font.
    static bool LayoutText(const Command& c, TextLayout::Result& out, Vector2& anchor);
    // Size in pixels the text takes with the current font and size.
    static Vector2 CalcSize(const std::string& text);

private:
    static void EnsureFrame();
    static Command& Record(CommandKind kind, const Rect& r, const std::string& text, TextAnchor align);
};

} // namespace engine
