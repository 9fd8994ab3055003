#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class TextMesh;
}
class SOColor;

// Paints a text in a colour preset when it wakes (red, green and blue; the text keeps its alpha).
// Without a text or a preset it logs a warning and leaves the text alone.
class TextMeshColorSetup : public engine::Component {
public:
    // ---- designer-set ----
    // The text to paint; the one on this object when not set.
    engine::Handle<engine::TextMesh> _TextMesh;
    std::shared_ptr<SOColor> _Color;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
};
