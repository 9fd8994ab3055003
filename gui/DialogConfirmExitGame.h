#pragma once
#include "gui/DialogConfirm.h"

// The confirm dialog for leaving the game: after a YES it stays on screen (its listener closes
// the application).
class DialogConfirmExitGame : public DialogConfirm {
public:
    void ButtonPressed(const std::string& strName) override;
};
