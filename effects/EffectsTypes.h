#pragma once

// Registers the components of the visual effects by data name (and the GUI quad that its faders
// drive). Safe to call again.
void RegisterEffectsTypes();
