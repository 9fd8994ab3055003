#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class TypeBuilder;
}

// Warms up object templates: when it wakes, makes one instance of each listed template and
// destroys it again (at the end of the frame, as every gameplay destroy), so their content is
// loaded before it is needed. Empty slots are skipped.
class Preloader : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Template>> _PreloadObjects;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
};
