#pragma once

// Registers the component types of the engine and of every game subsystem by data name. Called by
// the program and by the tests; safe to call again.
void RegisterGameTypes();
