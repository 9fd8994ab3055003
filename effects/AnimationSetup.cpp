/*
 * Prepares the wrap modes of an Animation's clips in two passes, a common default first and then
 * the overrides from the designer's records.
 */
#include "effects/AnimationSetup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"

void AnimationSetup::SetupData::DescribeRecord(engine::RecordBuilder<SetupData>& b) {
    b.Field("_AnimationIndex", &SetupData::_AnimationIndex);
    b.Field("_WrapMode", &SetupData::_WrapMode);
}

void AnimationSetup::Describe(engine::TypeBuilder& b) { b.Field("_AnimationSetup", &AnimationSetup::_AnimationSetup); }

void AnimationSetup::Awake() {
    engine::Animation* animation = GetComponent<engine::Animation>();
    if (!animation) return;
    const auto& states = animation->states();
    m_strAnimName.clear();
    for (const auto& s : states) {
        s->SetWrapMode(engine::WrapMode::ClampForever);
        m_strAnimName.push_back(s->name());
    }
    // Signed, to compare with the record's index: with 3 clips, index 2 is used while -1 and 3 are
    // skipped. When two records name one clip, the later one wins.
    const int count = static_cast<int>(states.size());
    for (const SetupData& rec : _AnimationSetup)
        if (rec._AnimationIndex >= 0 && rec._AnimationIndex < count)
            states[static_cast<size_t>(rec._AnimationIndex)]->SetWrapMode(rec._WrapMode);
}
