/*
 * Narrows the default end-of-game rules for a tutorial and passes them to RunEndGame.
 */
#include "stage/GameStatusTutorial.h"

void GameStatusTutorial::EndGame() {
    EndGameRules rules;
    rules.recordGems = false;
    rules.finishedStageAchievement = false;
    rules.hasScore = false;
    rules.lifetimeTotals = false;
    rules.tutorialResults = true;
    RunEndGame(rules);
}
