/*
 * Hands RunEndGame a rule set like the bonus stage's, plus fullLivesForScore; rules not set here
 * keep their defaults.
 */
#include "stage/GameStatusEndless.h"

void GameStatusEndless::EndGame() {
    EndGameRules rules;
    rules.godModeRestoresLives = false;
    rules.canBeLost = false;
    rules.recordGems = false;
    rules.easyModeZeroesScore = false;
    rules.fullLivesForScore = true;
    rules.scoreGems = false;
    rules.lifetimeTotals = false;
    rules.bonusResults = true;
    RunEndGame(rules);
}
