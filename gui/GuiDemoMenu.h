#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "gui/DialogConfirm.h"
#include "gui/TDialog.h"

namespace engine {
class TextMesh;
}
class DialogInOut;
class MyProgressBar;
class ProgressRing;

// The GUI showcase's main menu (scene GuiDemo): its buttons open the confirm dialog (over a
// darkening, the answer shown on the menu), the list window and the transitions window; it keeps a
// progress bar, a ring and two counters moving so they can be looked at.
class GuiDemoMenu : public TDialog {
public:
    // ---- designer-set ----
    engine::Handle<DialogInOut> _Darken;
    engine::Handle<MyProgressBar> _Bar;
    engine::Handle<ProgressRing> _Ring;
    engine::Handle<engine::TextMesh> _RingText;
    engine::Handle<engine::TextMesh> _CoinsText;
    engine::Handle<engine::TextMesh> _WaveText;
    engine::Handle<engine::TextMesh> _AnswerText;
    // Seconds for the bar and the ring to fill once.
    float _CyclePeriod = 6.0f;

    static void Describe(engine::TypeBuilder& b);
    void Update() override;
    void OnDestroy() override;
    void ButtonPressed(const std::string& strName) override;

    const std::string& LastAnswer() const { return m_strLastAnswer; }

private:
    void EvConfirmAnswer(TDialog::EButtonType eButton, DialogConfirm::EType eType);

    std::string m_strLastAnswer;
    float m_fTime = 0.0f;
    int m_nShownCoins = -1;
};
