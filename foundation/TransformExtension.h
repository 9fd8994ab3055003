#pragma once
#include <string>
#include <string_view>

#include "engine/core/Transform.h"

// Searches and names in the scene tree.
class TransformExtension {
public:
    TransformExtension() = delete;

    // The first object of that name (or path) below `coTransform`: a direct child wins; otherwise
    // each child's whole subtree is searched in turn, depth first. Null when there is none.
    static engine::Transform* FindChildRecursively(const engine::Transform& coTransform, std::string_view strChildName);
    // The names from the scene root down to the object, joined by "->".
    static std::string GetHierarhyPath(const engine::Transform& coTransform);
};
