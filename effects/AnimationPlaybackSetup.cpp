/*
 * Copies two designer-set values onto every state of the object's Animation, once, as the
 * component wakes.
 */
#include "effects/AnimationPlaybackSetup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"

void AnimationPlaybackSetup::Describe(engine::TypeBuilder& b) {
    b.Field("_AnimationSpeed", &AnimationPlaybackSetup::_AnimationSpeed);
    b.Field("_AnimationNormalizedTime", &AnimationPlaybackSetup::_AnimationNormalizedTime);
}

// Without an Animation nothing happens, and field changes made after waking are not passed on to
// the clips.
void AnimationPlaybackSetup::Awake() {
    engine::Animation* animation = GetComponent<engine::Animation>();
    if (!animation) return;
    for (const auto& s : animation->states()) {
        s->SetSpeed(_AnimationSpeed);
        s->SetNormalizedTime(_AnimationNormalizedTime);
    }
}
