/*
 * Runs the speech box as a chain of two transitions, the dialog's own and the text box's. On
 * showing, the dialog moves first and EvEndShowing then starts the text box; on closing,
 * CloseMessage starts the text box's exit and OnTextHidden then hides the dialog and raises the
 * event. The message kind is the state they share: SetText stores it, CloseMessage resets it, and
 * it decides whether a hide, a tap or the back key has an effect.
 */
#include "powerups/DialogGeneral.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "gui/DialogManager.h"
#include "gui/DialogScaleInOut.h"
#include "stage/Level.h"

void DialogGeneral::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_Text", &DialogGeneral::_Text);
    b.Field("_TextScaleInOut", &DialogGeneral::_TextScaleInOut);
    b.Field("_AnimGeneral", &DialogGeneral::_AnimGeneral);
    b.Field("_WindowCollider", &DialogGeneral::_WindowCollider);
    b.Field("_ButtonOk", &DialogGeneral::_ButtonOk);
    b.Field("_LineLength", &DialogGeneral::_LineLength);
}

void DialogGeneral::Awake() {
    TDialog::Awake();
    if (DialogScaleInOut* text = _TextScaleInOut.Get()) {
        text->_EvHidingEnd += engine::Callback<>(this, &DialogGeneral::OnTextHidden);
        text->_EvShowingEnd += engine::Callback<>(this, &DialogGeneral::OnTextShown);
    }
}

void DialogGeneral::OnDestroy() {
    // The text box may already be gone here, hence the check; otherwise its events must drop the
    // callbacks added in Awake.
    if (DialogScaleInOut* text = _TextScaleInOut.Get()) {
        text->_EvHidingEnd -= engine::Callback<>(this, &DialogGeneral::OnTextHidden);
        text->_EvShowingEnd -= engine::Callback<>(this, &DialogGeneral::OnTextShown);
    }
    TDialog::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Text

void DialogGeneral::SetText(const std::string& strText, EMessageType eMsgType) {
    m_eCurrentMessage = eMsgType;
    engine::Animation* anim = _AnimGeneral.Get();
    engine::MeshRenderer* ok = _ButtonOk.Get();
    // Kinds that leave something out keep what the page before had set: HURRY_UP does not touch
    // the OK sign, NONE does not touch the clip, and TASK_FAILED touches neither.
    switch (eMsgType) {
    case NONE:
        if (ok) ok->SetEnabled(true);
        break;
    case TASK_TO_DO:
        if (anim) anim->Play(kClipTalk);
        if (ok) ok->SetEnabled(false);
        break;
    case HURRY_UP:
        if (anim) anim->Play(kClipTalk);
        break;
    case TASK_COMPLETED:
        if (anim) anim->Play(kClipWow);
        if (ok) ok->SetEnabled(true);
        break;
    case MESSAGE:
        if (ok) ok->SetEnabled(true);
        if (anim) anim->Play(kClipTalk);
        break;
    case TASK_FAILED: break;
    }
    if (engine::TextMesh* text = _Text.Get()) text->SetText(WrapLines(strText, _LineLength));
}

namespace {

// Code points in a UTF-8 text (continuation bytes are not counted).
int Length(const std::string& s) {
    int n = 0;
    // Continuation bytes have the top bits 10. An "é" is stored as C3 A9: C3 is counted, A9 is
    // not, so it adds one.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

std::string DialogGeneral::WrapLines(const std::string& strText, int nLineLength) {
    if (nLineLength <= 0) return strText;
    std::string out;
    size_t start = 0;
    while (start <= strText.size()) {
        // The min turns "not found" into the end of the text, so the last paragraph needs no case
        // of its own.
        const size_t end = std::min(strText.find('\n', start), strText.size());
        const std::string paragraph = strText.substr(start, end - start);
        std::string line;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            const size_t space = std::min(paragraph.find(' ', pos), paragraph.size());
            const std::string word = paragraph.substr(pos, space - pos);
            // With a limit of 6, "aa bbb cc" first joins "aa" and "bbb" (2 + 1 + 3 = 6, which
            // fits), then breaks before "cc" (6 + 1 + 2 = 9). The test for an empty line keeps an
            // overlong first word from leaving a blank line above it.
            if (!line.empty() && Length(line) + 1 + Length(word) > nLineLength) {
                out += line + '\n';
                line = word;
            } else {
                line += (line.empty() ? "" : " ") + word;
            }
            // After the last word this goes one past the paragraph's size, which ends the loop; an
            // empty paragraph still gets its single pass.
            pos = space + 1;
        }
        out += line;
        if (end >= strText.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string DialogGeneral::GetText() const {
    const engine::TextMesh* text = _Text.Get();
    return text ? text->text() : std::string();
}

// A dialog without a text box counts as shown, so its pages can still be closed.
bool DialogGeneral::TextShown() const {
    const DialogScaleInOut* text = _TextScaleInOut.Get();
    return !text || text->IsActive();
}

// ---------------------------------------------------------------------------------------------
// Showing and hiding

bool DialogGeneral::Visible() const { return TDialog::Visible(); }

void DialogGeneral::Visible(bool bVisible) {
    if (bVisible) {
        // Read before the show begins, since it asks about the state this call found. If the
        // dialog was already there, its text box is left alone.
        const bool arrived = TDialog::IsActive();
        TDialog::Visible(true);
        // The text scales in only once the dialog has arrived.
        if (!arrived)
            if (DialogScaleInOut* text = _TextScaleInOut.Get()) text->SetVisible(false);
        return;
    }
    if (m_eCurrentMessage != NONE) return;
    if (DialogScaleInOut* text = _TextScaleInOut.Get()) text->Visible(false);
    TDialog::Visible(false);
}

void DialogGeneral::EvEndShowing() {
    if (DialogScaleInOut* text = _TextScaleInOut.Get()) text->Visible(true);
    TDialog::EvEndShowing();
}

void DialogGeneral::OnTextHidden() {
    // Calls the base version and so passes by this class's check of the kind. Hiding comes before
    // the event, so a listener that shows a new page at once is not undone by it.
    TDialog::Visible(false);
    EventMessageEndShow.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Closing

bool DialogGeneral::StageAllowsClosing() const {
    const Level* level = Level::instance.Get();
    if (!level) return true;
    const Level::EGameState s = level->StageState();
    return s == Level::MODE_NORMAL || s == Level::TUTORIAL || s == Level::END_GAME;
}

void DialogGeneral::CloseMessage() {
    // Reset first, so a second tap or back key while the text scales out finds NONE and does
    // nothing. Without a text box no hiding event would come, so OnTextHidden is called directly.
    m_eCurrentMessage = NONE;
    if (DialogScaleInOut* text = _TextScaleInOut.Get()) text->Visible(false);
    else OnTextHidden();
}

bool DialogGeneral::EvBtnBackPressed() {
    if (!StageAllowsClosing()) return false;
    if (m_eCurrentMessage != TASK_COMPLETED && m_eCurrentMessage != MESSAGE) return false;
    // Unlike a tap, the back key waits for the text on a TASK_COMPLETED page too.
    if (!TextShown()) return false;
    CloseMessage();
    return true;
}

const engine::Camera* DialogGeneral::GuiCamera() const {
    if (DialogManager::IsSingletonCreated())
        if (const engine::Camera* cam = DialogManager::singleton()->_Camera.Get()) return cam;
    const std::vector<engine::Camera*> cams = engine::Camera::allCameras();
    // Index 1 is read only when there are at least two cameras; with fewer, the main camera
    // serves.
    if (cams.size() > 1) return cams[1];
    return engine::Camera::main();
}

void DialogGeneral::Update() {
    if (!StageAllowsClosing()) return;
    if (m_eCurrentMessage == MESSAGE) {
        if (!TextShown()) return;
    } else if (m_eCurrentMessage != TASK_COMPLETED) {
        return;
    }
    // True only in the frame of the press, so a button held down since an earlier page does not
    // close this one.
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const engine::Collider* window = _WindowCollider.Get();
    const engine::Camera* cam = GuiCamera();
    if (!window || !cam) return;
    engine::RaycastHit hit;
    if (!window->Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit, engine::Mathf::Infinity)) return;
    CloseMessage();
}
