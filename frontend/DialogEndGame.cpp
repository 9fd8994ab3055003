/*
 * Fills in and shows the stage results and handles their two buttons. Restart is passed on as an
 * event for others to act on, while the next button stores the scene to load and starts the
 * curtain's fade.
 */
#include "frontend/DialogEndGame.h"

#include <string>

#include "engine/render/TextMesh.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "frontend/GUILoadingScreen2.h"
#include "stage/GameStatus.h"

namespace {
constexpr const char* kPlanetScene = "Planeta";
} // namespace

void DialogEndGame::Describe(engine::TypeBuilder& b) {
    TDialog::Describe(b);
    b.Field("_TextTitle", &DialogEndGame::_TextTitle);
    b.Field("_TextTotalPoints", &DialogEndGame::_TextTotalPoints);
}

void DialogEndGame::Visible(bool bVisible) {
    // Filled before the base class shows the dialog, so old results are not on display.
    if (bVisible) FillIn();
    TDialog::Visible(bVisible);
}

void DialogEndGame::FillIn() {
    const GameStatus* status = GameStatus::instance.Get();
    // Without a game status the texts keep what they had.
    if (!status) return;
    if (engine::TextMesh* t = _TextTitle.Get()) t->SetText(status->CurrentLife() > 0 ? "Stage won!" : "Stage lost");
    if (engine::TextMesh* t = _TextTotalPoints.Get()) t->SetText("Score " + std::to_string(status->TotalPoints()));
}

void DialogEndGame::EvEndShowing() { TDialog::EvEndShowing(); }

void DialogEndGame::ButtonPressed(const std::string& strName) {
    if (strName == "ButtonReset") {
        EventBtnRestartPressed.Invoke();
    } else if (strName == "ButtonNext") {
        // Stored before the fade starts, so the scene name is already in place when the curtain
        // begins.
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", kPlanetScene);
        if (GUILoadingScreen2* curtain = GUILoadingScreen2::singleton()) curtain->ActivateFadeIn();
    }
}
