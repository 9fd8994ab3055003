#pragma once
#include "engine/core/Handle.h"
#include "foundation/Delegate.h"
#include "gui/TDialog.h"

namespace engine {
class TextMesh;
}

// The results dialog at the end of a stage: a title (won or lost) and the score, "ButtonNext"
// leaves the stage through the curtain and "ButtonReset" restarts it (EventBtnRestartPressed).
// This form is the least the in-stage GUI needs; the front-end work adds the crystals, the count-up
// and the ranks.
class DialogEndGame : public TDialog {
public:
    using delegateVoid = Delegate<>;

    // The player restarts the stage from the results.
    static inline delegateVoid EventBtnRestartPressed;

    // ---- designer-set ----
    engine::Handle<engine::TextMesh> _TextTitle;
    engine::Handle<engine::TextMesh> _TextTotalPoints;

    static void Describe(engine::TypeBuilder& b);
    void ButtonPressed(const std::string& strName) override;
    void EvEndShowing() override;

    // Shown or showing.
    bool IsVisible() const { return Visible(); }

    // Layout of the next results: a bonus stage's, a tutorial's.
    static bool IsBonusStage() { return s_bIsBonusStage; }
    static void SetIsBonusStage(bool b) { s_bIsBonusStage = b; }
    static bool IsTutorial() { return s_bIsTutorial; }
    static void SetIsTutorial(bool b) { s_bIsTutorial = b; }

    void Visible(bool bVisible) override;
    bool Visible() const override { return TDialog::Visible(); }

private:
    void FillIn();

    static inline bool s_bIsBonusStage = false;
    static inline bool s_bIsTutorial = false;
};
