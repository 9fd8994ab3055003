#pragma once
#include "engine/core/Component.h"

// Keeps a desktop build out of full-screen mode: on the macOS desktop player it lives for the whole
// run and switches full-screen off whenever it is on; on any other platform it removes its object
// when it starts.
class AntiFullScreen : public engine::Component {
public:
    static constexpr const char* kMacPlayer = "OSXPlayer";

    void Start() override;
    void Update() override;
};
