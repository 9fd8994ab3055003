#pragma once
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
} // namespace engine

// Runs a designer's list of timed actions (particles, sound, activation, messages, re-parenting,
// animation, rotation, enabling components). Each action waits its `_Time` after the previous one
// (scaled time, through the delayed call "ExecuteAction"); zero-time actions run in the same frame
// as the one before them. An action with `_Loops` n runs n extra times before the sequence moves
// on; the loops are used up for good by this instance, so a later run of the sequence runs it once.
// A negative loop count runs the action once, and a frame runs at most kMaxActionsPerFrame actions
// (the rest go on the next frame), so a frame never hangs. The component is enabled while a
// sequence runs and disables itself after the last action.
class OXT_FxSequencer : public engine::Component {
public:
    enum class FxSequencerActions {
        ParticleSystemEmit = 0,
        ParticleSystemPlay = 1,
        AudioPlay = 2,
        ObjectActivation = 3,
        SendNamedMessage = 4,
        SetParent = 5,
        PlayAnimation = 6,
        SetAnimatorState = 7,
        ParticleSystemStop = 8,
        SetRotation = 9,
        EnableScript = 10,
    };
    ENGINE_ENUM_NAMES(friend, FxSequencerActions, ParticleSystemEmit, ParticleSystemPlay, AudioPlay, ObjectActivation,
                      SendNamedMessage, SetParent, PlayAnimation, SetAnimatorState, ParticleSystemStop, SetRotation,
                      EnableScript)
    static constexpr int kMaxActionsPerFrame = 10000;

    struct ActionData {
        FxSequencerActions _ActionType = FxSequencerActions::ParticleSystemEmit;
        float _Time = 0.0f; // seconds after the previous action
        int _Loops = 0;     // extra runs before moving on
        engine::Handle<engine::ParticleSystem> _ParticleSystem;
        int _ParticlesToEmit = 0;
        engine::Handle<engine::AudioSource> _AudioSource;
        float _AudioVolumeMin = 0.5f;
        float _AudioVolumeMax = 1.0f;
        float _AudioPitchMin = 1.0f;
        float _AudioPitchMax = 1.0f;
        engine::Handle<engine::GameObject> _TargetObject;
        int _ActivationType = 0; // 0 on, 1 off, other: toggle
        std::string _Message;
        int _MessageTargetReference = 0; // 1: the target is found by tag
        std::string _MessageTargetTag;
        std::vector<float> _MessageParameters;
        engine::Handle<engine::GameObject> _NewParent; // none: the scene root
        std::string _AnimationName;                    // empty: the default clip
        float _AnimationCrossFadeTime = 0.0f;
        std::string _AnimatorState;
        engine::Vector3 _Rotation; // Euler degrees
        engine::Handle<engine::Component> _Script;
        // The component type to switch on _Script's object (data names a component by object and
        // type); empty: the component _Script names itself.
        std::string _ScriptType;

        static void DescribeRecord(engine::RecordBuilder<ActionData>& b);
    };

    // ---- designer-set ----
    std::vector<ActionData> _Actions;
    bool _PlayOnAwake = true;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;

    // Runs the current action and schedules (or, for a zero time, runs) the next.
    void ExecuteAction();
    // Restarts the sequence: when it has ended, from the first action; while it runs, the restart
    // happens when the running action asked for it, otherwise the sequence stops.
    void ResetSequence();

    int actionIndex() const { return m_nActionIndex; }
    // Extra runs left of an action.
    int loopsLeft(size_t action) const { return action < m_vLoopsLeft.size() ? m_vLoopsLeft[action] : 0; }

private:
    void RunAction(ActionData& a);
    // The loops left of each action, one entry per action: entries for actions added since are
    // made from their `_Loops` (a negative count is reported and runs once), entries of actions
    // taken away go.
    void SyncLoopTable();

    int m_nActionIndex = 0;
    bool m_ResetSequence = false;
    std::vector<int> m_vLoopsLeft;
};
