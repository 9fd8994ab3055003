#pragma once
#include "stage/GameStatus.h"

// The game status of the endless stage: always recorded as won and scored with full lives, without
// god mode, gem record, gem part, easy mode or lifetime totals; its results take the bonus-stage
// layout.
class GameStatusEndless : public GameStatus {
public:
    void EndGame() override;
};
