#pragma once

// Registers the component types of this subsystem by data name.
void RegisterFrontendTypes();
