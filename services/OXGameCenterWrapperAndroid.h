#pragma once
#include "services/OXGameCenterWrapper.h"

// The game-service wrapper the start-up object adds to itself; registers itself as the wrapper's
// singleton when it wakes.
class OXGameCenterWrapperAndroid : public OXGameCenterWrapper {};
