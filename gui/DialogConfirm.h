#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "gui/TDialog.h"

// The yes/no question of the stage and the menus. Its buttons are named "YES" and "NO"; an answer
// raises EventButtonPressed with the answer and the question kind, then the dialog hides. The back
// key released while it is fully shown answers NO (read from the engine's keys directly, so it
// works while GameInput is switched off). Callers subscribe just before they show it and
// unsubscribe in their handler.
class DialogConfirm : public TDialog {
public:
    enum class EType { RESTART = 0, QUIT = 1, NEED_HELP = 2 };
    using delegateButton = Delegate<TDialog::EButtonType, EType>;
    using delegateVoid = Delegate<>;

    static inline delegateButton EventButtonPressed;
    static inline delegateVoid EventEndHiding;

    // ---- designer-set ----
    // The three question texts; exactly the asked one is shown. Each may be absent; with
    // `_FindParts` unset ones are the children named "TextRestart", "TextQuit", "TextNeedHelp".
    engine::Handle<engine::GameObject> _TextRestart;
    engine::Handle<engine::GameObject> _TextQuit;
    engine::Handle<engine::GameObject> _TextNeedHelp;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    // Shows exactly the text of that kind and remembers the kind.
    void InitText(EType eType);
    EType Type() const { return m_eType; }

    void ButtonPressed(const std::string& strName) override;
    void EvEndHiding() override;

protected:
    EType m_eType = EType::RESTART;
};
