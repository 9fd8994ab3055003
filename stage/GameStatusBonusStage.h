#pragma once
#include "stage/GameStatus.h"

// The game status of a timed bonus stage: always recorded as won, without god mode, gem record, gem
// part, easy mode or lifetime totals; its results take the bonus-stage layout.
class GameStatusBonusStage : public GameStatus {
public:
    void EndGame() override;
};
