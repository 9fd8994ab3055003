#pragma once

// Registers the component types of the stage economy (coins, the gem ring, gems) by data name;
// safe to call again.
void RegisterStageEconomyTypes();
