#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class TextMesh;
}

// A text that reads differently on a desktop computer: when it wakes on a desktop the text becomes
// `_TextMacPC` (for example "Click" in place of "Tap"); on phones and tablets it stays.
class PlatformText : public engine::Component {
public:
    // ---- designer-set ----
    std::string _TextMacPC;
    engine::Handle<engine::TextMesh> _TextMesh;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
};
