#pragma once
#include "services/OXCloudManager.h"

// The cloud manager the start-up object adds to itself after the wrapper; registers itself as the
// cloud manager's singleton when it wakes.
class OXCloudManagerAndroid : public OXCloudManager {};
