#pragma once

// Registers the component classes of localization, sound effects, music and the utility library by
// data name. Safe to call again.
void RegisterFoundationAudioTextTypes();
