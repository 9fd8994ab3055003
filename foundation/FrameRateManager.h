#pragma once
#include "engine/core/Component.h"

// A scene marker without behaviour.
class FrameRateManager : public engine::Component {};
