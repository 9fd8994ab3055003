#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Keyframe.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Transform;

// The playback state of one clip in an Animation component: a time, a speed, a weight, a wrap
// mode (the clip's to start with) and whether it plays. Made and owned by the Animation; pointers
// stay valid until the clip is removed or the component goes.
//
// `time` is not wrapped: a looping clip's time keeps growing, so normalizedTime (time / length)
// passes 1 after the first lap, 2 after the second; sampleTime() is the clip time actually shown.
class alignas(64) AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);

    const std::string& name() const { return m_name; }
    const std::shared_ptr<AnimationClip>& clip() const { return m_clip; }

    float time() const { return m_time; }
    void SetTime(float t) { m_time = t; }
    // time / length (0 for a clip of no length).
    float normalizedTime() const;
    void SetNormalizedTime(float n);
    // Clip seconds per second of frame time; 0 holds, negative plays backwards.
    float speed() const { return m_speed; }
    void SetSpeed(float s) { m_speed = s; }
    float length() const { return m_clip ? m_clip->length() : 0.0f; }
    WrapMode wrapMode() const { return m_wrapMode; }
    void SetWrapMode(WrapMode m) { m_wrapMode = m; }
    // Blend weight; setting it cancels a fade of this state.
    float weight() const { return m_weight; }
    void SetWeight(float w);
    // Playing. Enabling a state plays it (at its weight) without stopping others; disabling keeps
    // its time.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool e) { m_enabled = e; }
    // The clip time shown: time mapped into 0..length by the wrap mode.
    float sampleTime() const { return AnimationClip::WrapTime(m_time, length(), m_wrapMode); }
    // True while a cross-fade moves this state's weight.
    bool isFading() const { return m_fading; }

private:
    friend class Animation;
    void StartFade(float to, float length, bool stopWhenDone);
    void StopAndRewind();

    // What every frame reads of every state, together in the first cache line (the class starts
    // one): the clip, the playback, the fade and what the state gave the last pose.
    std::shared_ptr<AnimationClip> m_clip;
    float m_time = 0.0f;
    float m_speed = 1.0f;
    float m_weight = 1.0f;
    WrapMode m_wrapMode = WrapMode::Once;
    bool m_enabled = false;
    bool m_fading = false;
    bool m_stopWhenFaded = false;
    // Whether the state played in the last pose written (from m_poseClip's curves, m_poseCurves, at
    // clip time m_poseAt and weight m_poseWeight).
    bool m_inPose = false;
    float m_fadeFrom = 0.0f;
    float m_fadeTo = 0.0f;
    float m_fadeLength = 0.0f;
    float m_fadeElapsed = 0.0f;
    float m_poseAt = 0.0f;
    float m_poseWeight = 0.0f;
    const AnimationClip* m_poseClip = nullptr;
    uint64_t m_poseCurves = 0;

    // Per curve of the clip, by index: its object (found again when freed), that object's
    // version() as the last held pose left it, and the key search memo (AnimationCurve::Evaluate).
    struct CurveTarget {
        Handle<Transform> target;
        uint64_t version = 0;
        uint32_t cursor = 0;
    };
    std::vector<CurveTarget> m_targets;
    const AnimationClip* m_targetsFor = nullptr;
    size_t m_targetsCurveCount = 0;
    std::vector<bool> m_missingReported;
    std::string m_name;
};

} // namespace engine
