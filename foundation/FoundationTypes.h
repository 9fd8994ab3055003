#pragma once

// Registers the foundation's component classes by data name. Safe to call again.
void RegisterFoundationTypes();
