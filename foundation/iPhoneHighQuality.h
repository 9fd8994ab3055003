#pragma once
#include "engine/core/Component.h"

// A scene marker without behaviour.
class iPhoneHighQuality : public engine::Component {};
