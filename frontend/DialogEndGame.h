#pragma once
#include "engine/core/Component.h"
#include "foundation/Delegate.h"

// The results dialog. This first form holds only the event the stage root listens to and the
// layout flags the stage end writes; the front-end work completes the dialog.
class DialogEndGame : public engine::Component {
public:
    using delegateVoid = Delegate<>;

    // The player restarts the stage from the results.
    static inline delegateVoid EventBtnRestartPressed;

    // Layout of the next results: a bonus stage's, a tutorial's.
    static bool IsBonusStage() { return s_bIsBonusStage; }
    static void SetIsBonusStage(bool b) { s_bIsBonusStage = b; }
    static bool IsTutorial() { return s_bIsTutorial; }
    static void SetIsTutorial(bool b) { s_bIsTutorial = b; }

private:
    static inline bool s_bIsBonusStage = false;
    static inline bool s_bIsTutorial = false;
};
