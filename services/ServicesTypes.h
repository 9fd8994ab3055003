#pragma once

// Registers the online services' component classes by data name. Safe to call again.
void RegisterServicesTypes();
