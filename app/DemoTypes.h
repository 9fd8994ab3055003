#pragma once

// The demo scene's own components: a spinner, an orb spawner and a ray-casting probe.
void RegisterDemoTypes();
