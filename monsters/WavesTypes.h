#pragma once

// Registers the component types of the waves, their carriers, the death splashes and the tool
// splines by data name; safe to call again.
void RegisterWavesTypes();
