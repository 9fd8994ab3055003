/*
 * Supplies the inherited flipbook with its own renderer's material, or null without a renderer.
 */
#include "effects/MoveOffsetAnim.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

std::shared_ptr<engine::Material> MoveOffsetAnim::TargetMaterial() {
    engine::Renderer* r = GetComponent<engine::Renderer>();
    return r ? r->material() : nullptr;
}
