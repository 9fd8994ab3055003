/*
 * Shakes the dialog and plays a sound when the text's animation ends; a missing target for one
 * leaves the other working.
 */
#include "gui/TextFail.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animation.h"

void TextFail::Describe(engine::TypeBuilder& b) {
    b.Field("_SfxFail", &TextFail::_SfxFail);
    b.Message("EvAnimationEnd", &TextFail::EvAnimationEnd);
}

void TextFail::EvAnimationEnd() {
    // The Animation is looked for exactly two levels up, so the text's nesting depth matters.
    const engine::Transform* parent = transform()->parent();
    const engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    if (grandparent)
        if (auto* anim = grandparent->gameObject()->GetComponent<engine::Animation>()) anim->Play("DlgEndGameShake");
    if (engine::AudioSource* sfx = _SfxFail.Get()) sfx->Play();
}
