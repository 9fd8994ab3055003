#pragma once
#include "engine/core/Component.h"

// Base of the singleton components (see TSingleton). Holds nothing; its start does nothing.
class SingletonBase : public engine::Component {
public:
    void Start() override {}
};
