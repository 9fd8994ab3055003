#pragma once
#include "foundation/ConsoleSwitches.h"
#include "foundation/Settings.h"
#include "frontend/DialogEndGame.h"
#include "frontend/DialogPauseMenu.h"
#include "gui/DialogConfirm.h"
#include "gui/GameInput.h"
#include "monsters/MonsterBoss.h"
#include "monsters/Wave.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerUpStage.h"
#include "services/AnalyticsService.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/PauseManager.h"
#include "towers/Tower.h"
#include "towers/TowerPlaceManager.h"

namespace test_support {

// Puts the game's class-wide state back as a fresh run has it: the logic clock, the listeners of
// every static event, the results dialog's flags, the console switches, the input gate, the
// settings, the analytics session, the pause manager and the GUI's touch and dialog events. Every game fixture calls it
// when it starts and when it ends, so no test sees what another left.
inline void ResetGameStatics() {
    LogicManager::ResetClock();
    GameStatus::ClearEvents();
    Level::EventGameRestart.Clear();
    Coin::EventCoinPressed.Clear();
    Coin::EventCoinLost.Clear();
    CoinsManager::EventCoinCreated.Clear();
    Wave::ClearEvents();
    MonsterBoss::ClearEvents();
    Tower::ClearEvents();
    TowerPlaceManager::EventEndPopUpTowerPlaces.Clear();
    PowerUpManager::ClearEvents();
    PowerUpStage::EventPowerUpCreated.Clear();
    PowerUpStage::EventPowerUpLost.Clear();
    DialogPauseMenu::EventBtnResumePressed.Clear();
    DialogPauseMenu::EventBtnRestartPressed.Clear();
    DialogEndGame::EventBtnRestartPressed.Clear();
    DialogEndGame::SetIsBonusStage(false);
    DialogEndGame::SetIsTutorial(false);
    ConsoleSwitches::Reset();
    GameInput::ResetStatics();
    GameInput::EventTouchDown.Clear();
    GameInput::EventTouchUp.Clear();
    GameInput::EventTouchClicked.Clear();
    GameInput::EventTouchPressed.Clear();
    GameInput::EventBtnBackPressed.Clear();
    GameInput::EventScreenRotated.Clear();
    DialogConfirm::EventButtonPressed.Clear();
    DialogConfirm::EventEndHiding.Clear();
    AnalyticsService::Reset();
    Settings::Clear();
    PauseManager::Clear();
}

} // namespace test_support
