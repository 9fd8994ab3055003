#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Animation.h"
#include "monsters/CAnimData.h"

class TowerAnimation;

// One clip sequence of a tower body: entries (clip index, speed) played in order on the body's
// Animation, driven by the logic clock (a clip's own playback speed is set to 0 when its entry's
// speed is above 0). UpdateSequance reports true once the last entry has ended and goes back to
// entry 0, its clip resting at its end (clips clamp), so a finished one-entry sequence keeps
// reporting true until it is started again. An empty sequence counts as ended.
class CIdleSequenceDataTower {
public:
    CIdleSequenceDataTower() = default;
    CIdleSequenceDataTower(engine::GameObject* goAnim, TowerAnimation* coAnim) : m_GOAnim(goAnim), m_COAnim(coAnim) {}

    void AddAnim(const CAnimData& animData) { m_vAnimSequance.push_back(animData); }
    // Entry 0, its clip rewound and faded to.
    void StartSequance();
    void InitAnim(int nIndex);
    // Advances the current clip by the logic step x the entry's speed; true when the last entry
    // has ended.
    bool UpdateSequance();
    void Clean() { m_vAnimSequance.clear(); }
    void Restart() { m_nCurrentAnim = 0; }

    const std::vector<CAnimData>& AnimSequance() const { return m_vAnimSequance; }
    int CurrentAnim() const { return m_nCurrentAnim; }

private:
    // The body's Animation and the state of the entry's clip (null when either is missing). The
    // component and the state are looked up again only when the component went or its states
    // changed, or another clip index is asked for.
    engine::AnimationState* StateOf(int clipIndex, engine::Animation** outAnim);

    std::vector<CAnimData> m_vAnimSequance;
    int m_nCurrentAnim = 0;
    engine::Handle<engine::GameObject> m_GOAnim;
    TowerAnimation* m_COAnim = nullptr;
    engine::Handle<engine::Animation> m_anim;
    int m_stateClip = -1;
    engine::Animation::StateRef m_state;
};
