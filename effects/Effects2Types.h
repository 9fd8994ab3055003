#pragma once

// Registers the tentacle pointers, the spline tube meshes and the decorations by data name. Safe
// to call again.
void RegisterEffects2Types();
