#pragma once
#include "stage/GameStatus.h"

// The game status of a tutorial stage: a win records the stage status but no score, gem record,
// achievement or lifetime totals; its results take the tutorial layout.
class GameStatusTutorial : public GameStatus {
public:
    void EndGame() override;
};
