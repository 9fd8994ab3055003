#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class TypeBuilder;
}

// A sample that would be loaded from outside the game's content. Nothing is loaded or played:
// when it starts, and on Load, a routine waits one frame and ends.
class ExtSound : public engine::Component {
public:
    std::string SampleName;
    bool PlayAfterLoad = false;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Load();

private:
    engine::Routine LoadRoutine();
};
