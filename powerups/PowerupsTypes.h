#pragma once

// Registers the component types of this subsystem by data name; safe to call again.
void RegisterPowerupsTypes();
