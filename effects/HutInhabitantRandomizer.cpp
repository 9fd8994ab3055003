/*
 * Decides once, at start, whether the object's renderer gets a randomly picked main texture.
 */
#include "effects/HutInhabitantRandomizer.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

void HutInhabitantRandomizer::Describe(engine::TypeBuilder& b) {
    b.Field("_Textures", &HutInhabitantRandomizer::_Textures);
    b.Field("_Probability", &HutInhabitantRandomizer::_Probability);
    b.Field("_MeshRenderer", &HutInhabitantRandomizer::_MeshRenderer);
}

void HutInhabitantRandomizer::Start() {
    // Replaces whatever was set in the field with the object's own renderer; without one, nothing
    // is changed.
    _MeshRenderer = GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* renderer = _MeshRenderer.Get();
    if (!renderer || !(engine::Random::value() <= _Probability)) return;
    const int count = static_cast<int>(_Textures.size());
    if (count == 0) return;
    // A single texture is taken directly, without drawing a second random number.
    const int pick = count >= 2 ? engine::Random::Range(0, count) : 0;
    renderer->material()->SetMainTexture(_Textures[static_cast<size_t>(pick)]);
}
