/*
 * Reverses the hide that the base requests after a YES.
 */
#include "gui/DialogConfirmExitGame.h"

void DialogConfirmExitGame::ButtonPressed(const std::string& strName) {
    DialogConfirm::ButtonPressed(strName);
    if (strName == "YES") Visible(true);
}
