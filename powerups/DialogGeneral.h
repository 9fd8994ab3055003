#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "foundation/Delegate.h"
#include "gui/TDialog.h"

namespace engine {
class Animation;
class Camera;
class Collider;
class MeshRenderer;
class TextMesh;
} // namespace engine
class DialogScaleInOut;

// The general's speech box: every stage script pages through it, and the results dialog uses it
// too. The whole dialog (figure, box and text) comes and goes with its transition; the text box
// inside has its own (_TextScaleInOut) and only ever scales in once the dialog has arrived, so every
// change of page runs the text out and in.
//
// A message has a kind (EMessageType) that decides the general's clip, the OK sign and how it can be
// closed: a TASK_COMPLETED page by a tap on the box at any time or the back key once its text is
// fully shown; a MESSAGE page by either once its text is fully shown; every other kind only by the
// script (a new SetText, or the GUI root closing the box). Taps and the back key count only in
// MODE_NORMAL, TUTORIAL and END_GAME (a world without a stage root counts as playing). Closing runs
// the text box out; when it has gone the dialog hides and EventMessageEndShow is raised, which every
// script hears whoever showed the message. While a kind other than NONE is current the dialog
// refuses to hide: writing Visible false then does nothing, which is how a task page is swapped in
// place for its completed page.
//
// Frame time only (never the logic clock). A tap is found by a ray from the GUI camera (the dialog
// manager's camera, else the second camera of the scene) through the pointer, against
// _WindowCollider alone.
class DialogGeneral : public TDialog {
public:
    enum EMessageType : int {
        NONE = 0,
        TASK_TO_DO = 1,
        HURRY_UP = 2,
        TASK_COMPLETED = 3,
        TASK_FAILED = 4,
        MESSAGE = 5
    };
    using delegateEvVoid = Delegate<>;

    static constexpr const char* kClipTalk = "GuiGenTalk";
    static constexpr const char* kClipWow = "GuiGenWow";

    // A message was closed and its text box has finished scaling out.
    static inline delegateEvVoid EventMessageEndShow;

    // ---- designer-set ----
    engine::Handle<engine::TextMesh> _Text;
    engine::Handle<DialogScaleInOut> _TextScaleInOut;
    engine::Handle<engine::Animation> _AnimGeneral;
    engine::Handle<engine::Collider> _WindowCollider;
    engine::Handle<engine::MeshRenderer> _ButtonOk;
    // Longer lines of a message are broken at spaces to at most this many characters (0: never).
    int _LineLength = 0;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Stores the kind, then sets the clip and the OK sign by kind, then the (already localized)
    // text. Shows and hides nothing.
    void SetText(const std::string& strText, EMessageType eMsgType);
    std::string GetText() const;
    EMessageType CurrentMessage() const { return m_eCurrentMessage; }

    // True: the dialog's show starts, the text box waits hidden until the dialog has arrived.
    // False: refused while a kind other than NONE is current; otherwise the text runs out and the
    // dialog hides. Reading: showing or shown.
    bool Visible() const override;
    void Visible(bool bVisible) override;
    // The dialog has arrived: the text box scales in.
    void EvEndShowing() override;
    // The back key: closes a TASK_COMPLETED or MESSAGE page whose text is fully shown (true, the key
    // is consumed); false otherwise.
    bool EvBtnBackPressed();
    // The text box is fully shown.
    bool TextShown() const;
    // The text broken at spaces into lines of at most nLineLength characters (counted as UTF-8
    // code points); a longer word stays whole on its own line. Existing line breaks are kept.
    static std::string WrapLines(const std::string& strText, int nLineLength);

private:
    bool StageAllowsClosing() const;
    void CloseMessage();
    void OnTextHidden();
    void OnTextShown() {}
    const engine::Camera* GuiCamera() const;

    EMessageType m_eCurrentMessage = NONE;
};
