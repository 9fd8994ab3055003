#pragma once

// The program's own components: the demo scene's (spinner, orb spawner, ray probe, clicker) and the
// stand-in in-stage GUI root of the stage mode.
void RegisterDemoTypes();
