#pragma once
#include "engine/core/Component.h"
#include "foundation/Delegate.h"

// The pause dialog. This first form holds only the events the stage root listens to; the front-end
// work completes the dialog.
class DialogPauseMenu : public engine::Component {
public:
    using delegateButtonPressed = Delegate<>;

    // The resume button was pressed.
    static inline delegateButtonPressed EventBtnResumePressed;
    // The player confirmed the restart.
    static inline delegateButtonPressed EventBtnRestartPressed;
};
