/*
 * Shows and hides the pane by switching its whole game object.
 */
#include "gui/GUIPane.h"

#include "engine/core/GameObject.h"

void GUIPane::Show() { gameObject()->SetActive(true); }
void GUIPane::Close() { gameObject()->SetActive(false); }
