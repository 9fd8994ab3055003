#pragma once
#include "stage/GameStatus.h"

// The game status of the Christmas stage: like a common stage, but it keeps no gem record.
class GameStatusChristmas : public GameStatus {
public:
    void EndGame() override;
};
