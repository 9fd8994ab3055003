/*
 * Logs a message and changes no state on reset.
 */
#include "gui/DialogInOut.h"

#include "engine/core/Log.h"

void DialogInOut::Reset() { engine::Log::Info("Metoda niezdefiniowana", gameObject()); }
