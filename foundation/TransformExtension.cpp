/*
 * Walks the scene tree in both directions: down through the children to find a name, and up
 * through the parents to build a path.
 */
#include "foundation/TransformExtension.h"

#include <vector>

#include "engine/core/GameObject.h"

engine::Transform* TransformExtension::FindChildRecursively(const engine::Transform& coTransform,
                                                            std::string_view strChildName) {
    // Find runs before any descent, so a direct child beats a deeper match under an earlier
    // sibling.
    if (engine::Transform* direct = coTransform.Find(strChildName)) return direct;
    for (engine::Transform* child : coTransform.children())
        if (engine::Transform* found = FindChildRecursively(*child, strChildName)) return found;
    return nullptr;
}

std::string TransformExtension::GetHierarhyPath(const engine::Transform& coTransform) {
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = &coTransform; t; t = t->parent()) chain.push_back(t);
    std::string path;
    // The chain was collected from the object upwards, so it is read backwards to put the root
    // first: "Root->Panel->Button".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += "->";
        path += (*it)->gameObject()->name();
    }
    return path;
}
