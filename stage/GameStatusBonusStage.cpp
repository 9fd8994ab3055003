/*
 * Fills an EndGameRules record for RunEndGame, which does the work; rules not set here keep their
 * defaults.
 */
#include "stage/GameStatusBonusStage.h"

void GameStatusBonusStage::EndGame() {
    EndGameRules rules;
    rules.godModeRestoresLives = false;
    rules.canBeLost = false;
    rules.recordGems = false;
    rules.easyModeZeroesScore = false;
    rules.scoreGems = false;
    rules.lifetimeTotals = false;
    rules.bonusResults = true;
    RunEndGame(rules);
}
