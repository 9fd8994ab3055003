/*
 * Defines the one shared set of switches, which starts at the defaults.
 */
#include "foundation/ConsoleSwitches.h"

ConsoleSwitches ConsoleSwitches::current;
