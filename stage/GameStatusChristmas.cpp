/*
 * Hands RunEndGame the default rules with gem recording switched off.
 */
#include "stage/GameStatusChristmas.h"

void GameStatusChristmas::EndGame() {
    EndGameRules rules;
    rules.recordGems = false;
    RunEndGame(rules);
}
