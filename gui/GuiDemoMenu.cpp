/*
 * Animates a showcase menu from one accumulated clock and answers its buttons. Update derives the
 * bar, ring, coin count and wave text from m_fTime and sets a text only when its content changes.
 * ButtonPressed opens dialogs by name; for the confirm dialog it also subscribes to a static
 * event, which EvConfirmAnswer leaves again before showing the answer.
 */
#include "gui/GuiDemoMenu.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "gui/DialogInOut.h"
#include "gui/DialogManager.h"
#include "gui/MyProgressBar.h"
#include "gui/ProgressRing.h"

namespace {
constexpr int kWaves = 10;
constexpr float kCoinsPerSecond = 37.0f;
} // namespace

void GuiDemoMenu::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_Darken", &GuiDemoMenu::_Darken);
    b.Field("_Bar", &GuiDemoMenu::_Bar);
    b.Field("_Ring", &GuiDemoMenu::_Ring);
    b.Field("_RingText", &GuiDemoMenu::_RingText);
    b.Field("_CoinsText", &GuiDemoMenu::_CoinsText);
    b.Field("_WaveText", &GuiDemoMenu::_WaveText);
    b.Field("_AnswerText", &GuiDemoMenu::_AnswerText);
    b.Field("_CyclePeriod", &GuiDemoMenu::_CyclePeriod);
}

// The menu may go while a question is still open, and the static event would then keep a callback
// to it.
void GuiDemoMenu::OnDestroy() {
    DialogConfirm::EventButtonPressed -=
        engine::Callback<TDialog::EButtonType, DialogConfirm::EType>(this, &GuiDemoMenu::EvConfirmAnswer);
    TDialog::OnDestroy();
}

void GuiDemoMenu::Update() {
    m_fTime += engine::Time::deltaTime();
    // A period of zero or less becomes 1, as it is a divisor below. With a period of 6 and 15 s on
    // the clock, cycle is 0.5, the ring text reads "50%" and the wave is 1 + 2 % 10, so "Wave
    // 3/10".
    const float period = _CyclePeriod > 0.0f ? _CyclePeriod : 1.0f;
    const float cycle = std::fmod(m_fTime, period) / period;
    // The sine swings the bar between 0 and 1 about every 4.8 s, whatever _CyclePeriod is.
    if (MyProgressBar* bar = _Bar.Get()) bar->Value = 0.5f + 0.5f * std::sin(m_fTime * 1.3f);
    if (ProgressRing* ring = _Ring.Get()) ring->Percent(cycle);
    char line[64];
    if (engine::TextMesh* t = _RingText.Get()) {
        std::snprintf(line, sizeof line, "%d%%", static_cast<int>(cycle * 100.0f));
        if (t->text() != line) t->SetText(line);
    }
    const int coins = static_cast<int>(m_fTime * kCoinsPerSecond);
    // The shown count starts at -1, so a count of 0 is written too.
    if (engine::TextMesh* t = _CoinsText.Get(); t && coins != m_nShownCoins) {
        m_nShownCoins = coins;
        t->SetText(std::to_string(coins));
    }
    if (engine::TextMesh* t = _WaveText.Get()) {
        std::snprintf(line, sizeof line, "Wave %d/%d", 1 + static_cast<int>(m_fTime / period) % kWaves, kWaves);
        if (t->text() != line) t->SetText(line);
    }
}

void GuiDemoMenu::ButtonPressed(const std::string& strName) {
    DialogManager* dm = DialogManager::singleton();
    if (!dm) return;
    if (strName == "ButtonConfirm") {
        DialogConfirm::EventButtonPressed +=
            engine::Callback<TDialog::EButtonType, DialogConfirm::EType>(this, &GuiDemoMenu::EvConfirmAnswer);
        if (DialogInOut* darken = _Darken.Get()) darken->Visible(true);
        dm->ShowDialog("DialogConfirm");
        // The cast gives null if the dialog found by that name is of another class, and its text
        // is then left alone.
        if (auto* confirm = dynamic_cast<DialogConfirm*>((*dm)["DialogConfirm"]))
            confirm->InitText(DialogConfirm::EType::QUIT);
    } else if (strName == "ButtonList") {
        dm->ShowDialog("DialogList");
    } else if (strName == "ButtonTransitions") {
        dm->ShowDialog("DialogTransitions");
    }
}

void GuiDemoMenu::EvConfirmAnswer(TDialog::EButtonType eButton, DialogConfirm::EType) {
    // Each opening adds a subscription, so it is removed here to get one call per answer.
    DialogConfirm::EventButtonPressed -=
        engine::Callback<TDialog::EButtonType, DialogConfirm::EType>(this, &GuiDemoMenu::EvConfirmAnswer);
    if (DialogInOut* darken = _Darken.Get()) darken->Visible(false);
    m_strLastAnswer = eButton == TDialog::EButtonType::YES ? "YES" : "NO";
    if (engine::TextMesh* t = _AnswerText.Get()) t->SetText("You answered " + m_strLastAnswer);
}
