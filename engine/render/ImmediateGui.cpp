/*
 * Collects one frame's GUI as a list of drawing commands and tells the caller, as each control is
 * made, whether it was clicked or edited. The first control of a frame reaches BeginFrame through
 * EnsureFrame, which clears the list and reads pointer and text once; controls then append through
 * Record in call order. The press position and the focus last across frames, while typed text and
 * the field count start afresh. The public style values are copied into each command, so a change
 * affects only the controls after it.
 */
#include "engine/render/ImmediateGui.h"

#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/render/Screen.h"

namespace engine {

Color ImmediateGui::color = Color::White();
Color ImmediateGui::contentColor = Color::White();
Color ImmediateGui::backgroundColor = Color::White();
int ImmediateGui::fontSize = 0;
// Null means Font::Default(), looked up when text is laid out or measured.
std::shared_ptr<Font> ImmediateGui::font;
bool ImmediateGui::enabled = true;

namespace {

constexpr int64_t kNoFrame = -1;
constexpr int kNoControl = -1;
constexpr uint32_t kBackspace = '\b';
constexpr uint32_t kEnter = '\n';

struct GuiState {
    std::function<ImmediateGui::PointerState()> pointerSource;
    std::function<std::string()> textSource;
    std::vector<ImmediateGui::Command> commands;
    int64_t frame = kNoFrame;
    ImmediateGui::PointerState pointer;
    Vector2 guiPointer;
    Vector2 pressPosition; // GUI pixels of the last press
    bool hasPress = false;
    std::string typed;      // this frame's text, until a focused field takes it
    int controlCounter = 0; // text fields drawn so far this frame
    int focus = kNoControl;
};

GuiState& State() {
    static GuiState s;
    return s;
}

const std::vector<ImmediateGui::Command>& Empty() {
    static const std::vector<ImmediateGui::Command> e;
    return e;
}

// Screen y runs up and GUI y runs down: at a screen height of 600, y 590 becomes 10.
Vector2 ToGui(const Vector2& screen) { return Vector2(screen.x, static_cast<float>(Screen::height()) - screen.y); }

} // namespace

void ImmediateGui::SetPointerSource(std::function<PointerState()> source) { State().pointerSource = std::move(source); }

void ImmediateGui::SetTextSource(std::function<std::string()> source) { State().textSource = std::move(source); }

void ImmediateGui::BeginFrame() {
    GuiState& s = State();
    s.commands.clear();
    // Set before the sources are called, so a source that uses the GUI does not begin the frame
    // again.
    s.frame = Time::frameCount();
    s.pointer = s.pointerSource ? s.pointerSource() : PointerState{};
    s.guiPointer = ToGui(s.pointer.position);
    if (s.pointer.present && s.pointer.pressedThisFrame) {
        s.pressPosition = s.guiPointer;
        s.hasPress = true;
        s.focus = kNoControl; // a press anywhere moves the focus; a field under it takes it
    }
    // Replaces what was left of the last frame's text, so typing that no field took does not turn
    // up in a field focused later.
    s.typed = s.textSource ? s.textSource() : std::string();
    s.controlCounter = 0;
}

void ImmediateGui::EnsureFrame() {
    if (State().frame != Time::frameCount()) BeginFrame();
}

// Does not begin a frame: when nothing has been drawn in this one, the list is empty and not the
// previous frame's.
const std::vector<ImmediateGui::Command>& ImmediateGui::commands() {
    const GuiState& s = State();
    return s.frame == Time::frameCount() ? s.commands : Empty();
}

void ImmediateGui::Reset() {
    // The pointer and text sources go too and must be set again.
    State() = GuiState{};
    color = contentColor = backgroundColor = Color::White();
    fontSize = 0;
    font.reset();
    enabled = true;
}

Vector2 ImmediateGui::PointerGuiPosition() {
    EnsureFrame();
    return State().guiPointer;
}

// The reference points into the command list, so it is good only until the next Record.
ImmediateGui::Command& ImmediateGui::Record(CommandKind kind, const Rect& r, const std::string& text,
                                            TextAnchor align) {
    EnsureFrame();
    GuiState& s = State();
    Command c;
    c.kind = kind;
    c.rect = r;
    c.text = text;
    c.font = font;
    c.fontSize = fontSize;
    c.alignment = align;
    c.textColor = color * contentColor;
    c.backgroundColor = color * backgroundColor;
    c.hovered = s.pointer.present && r.Contains(s.guiPointer);
    // The press must have begun inside as well, so dragging a held pointer onto a control does not
    // show it pressed.
    c.pressed = c.hovered && s.pointer.held && s.hasPress && r.Contains(s.pressPosition);
    s.commands.push_back(std::move(c));
    return s.commands.back();
}

void ImmediateGui::Label(const Rect& r, const std::string& text) {
    Record(CommandKind::Label, r, text, TextAnchor::UpperLeft);
}

void ImmediateGui::Box(const Rect& r, const std::string& text) {
    Record(CommandKind::Box, r, text, TextAnchor::UpperCenter);
}

bool ImmediateGui::Button(const Rect& r, const std::string& text) {
    Record(CommandKind::Button, r, text, TextAnchor::MiddleCenter);
    const GuiState& s = State();
    // A click counts on release, with both press and release inside, so dragging off cancels it. A
    // disabled button is still drawn.
    return enabled && s.pointer.present && s.pointer.releasedThisFrame && s.hasPress && r.Contains(s.pressPosition) &&
           r.Contains(s.guiPointer);
}

bool ImmediateGui::TextField(const Rect& r, std::string& text, int maxLength) {
    // Must come before the id is taken, because a new frame sets the counter back to 0.
    EnsureFrame();
    GuiState& s = State();
    // The id is the field's place in drawing order, so the focus stays with a field only while the
    // same fields are drawn before it.
    const int id = s.controlCounter++;
    if (enabled && s.pointer.present && s.pointer.pressedThisFrame && r.Contains(s.guiPointer)) s.focus = id;
    bool changed = false;
    if (enabled && s.focus == id && !s.typed.empty()) {
        // Edited as code points, so Backspace removes a whole code point and maxLength does not
        // count bytes. A negative maxLength means no limit; with a limit of 3, typing "cd" after
        // "ab" adds only the c.
        std::vector<uint32_t> cps = Font::DecodeUtf8(text);
        for (uint32_t cp : Font::DecodeUtf8(s.typed)) {
            if (cp == kBackspace) {
                if (!cps.empty()) {
                    cps.pop_back();
                    changed = true;
                }
            } else if (cp == kEnter) {
                // Enter gives up the focus, and any text typed after it is discarded.
                s.focus = kNoControl;
                break;
            } else if (cp >= ' ' && (maxLength < 0 || static_cast<int>(cps.size()) < maxLength)) {
                cps.push_back(cp);
                changed = true;
            }
        }
        // Keeps a later field from taking the same text in this frame.
        s.typed.clear();
        // Text that was not edited is not encoded again, so its bytes stay exactly as the caller
        // gave them.
        if (changed) {
            std::string out;
            for (uint32_t cp : cps) Utf8::Append(out, cp);
            text = std::move(out);
        }
    }
    // Recorded after the edit, so the new text is drawn in the same frame.
    Command& c = Record(CommandKind::TextField, r, text, TextAnchor::MiddleLeft);
    c.focused = s.focus == id;
    return changed;
}

bool ImmediateGui::LayoutText(const Command& c, TextLayout::Result& out, Vector2& anchor) {
    // On false, neither `out` nor `anchor` has been written.
    if (c.text.empty()) return false;
    std::shared_ptr<Font> f = c.font ? c.font : Font::Default();
    if (!f) return false;
    TextLayout::Params p;
    p.size = c.fontSize;
    p.anchor = c.alignment;
    TextLayout::Layout(*f, c.text, p, out);
    // With a share of 0.5, a rect at x 10 and 100 wide puts the anchor at x 60.
    anchor = Vector2(c.rect.x + c.rect.width * TextLayout::AnchorShareX(c.alignment),
                     c.rect.y + c.rect.height * TextLayout::AnchorShareY(c.alignment));
    return true;
}

Vector2 ImmediateGui::CalcSize(const std::string& text) {
    // Uses the current font and size, the same values Record would copy into a control made next.
    std::shared_ptr<Font> f = font ? font : Font::Default();
    if (!f || text.empty()) return Vector2::Zero();
    TextLayout::Params p;
    p.size = fontSize;
    const TextLayout::Result r = TextLayout::Layout(*f, text, p);
    return Vector2(r.block.width, r.block.height);
}

void ImmediateGui::DrawTexture(const Rect& r, std::shared_ptr<Texture> texture) {
    Command& c = Record(CommandKind::Texture, r, std::string(), TextAnchor::UpperLeft);
    c.texture = std::move(texture);
    // Replaces the product Record stored, so backgroundColor does not tint textures.
    c.backgroundColor = color;
}

} // namespace engine
