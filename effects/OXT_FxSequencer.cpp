/*
 * Plays a list of timed effect actions one after another on the engine's delayed calls. Start or
 * ResetSequence schedules ExecuteAction, which runs the action at the current index through
 * RunAction, then repeats it or moves on, and schedules itself for the next delay. Actions without
 * a delay run in the same call, up to a limit. The index, the table of remaining loops and the
 * reset flag carry the progress between calls, and the component is disabled once the last action
 * is done.
 */
#include "effects/OXT_FxSequencer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"

using Kind = OXT_FxSequencer::FxSequencerActions;

namespace {
constexpr const char* kExecute = "ExecuteAction";
constexpr int kSwitchOn = 0;
constexpr int kSwitchOff = 1;
constexpr int kByTag = 1;

// Any type other than on or off toggles: an active object becomes inactive.
bool Switched(int activationType, bool current) {
    if (activationType == kSwitchOn) return true;
    if (activationType == kSwitchOff) return false;
    return !current;
}
} // namespace

void OXT_FxSequencer::ActionData::DescribeRecord(engine::RecordBuilder<ActionData>& b) {
    b.Field("_ActionType", &ActionData::_ActionType);
    b.Field("_Time", &ActionData::_Time);
    b.Field("_Loops", &ActionData::_Loops);
    b.Field("_ParticleSystem", &ActionData::_ParticleSystem);
    b.Field("_ParticlesToEmit", &ActionData::_ParticlesToEmit);
    b.Field("_AudioSource", &ActionData::_AudioSource);
    b.Field("_AudioVolumeMin", &ActionData::_AudioVolumeMin);
    b.Field("_AudioVolumeMax", &ActionData::_AudioVolumeMax);
    b.Field("_AudioPitchMin", &ActionData::_AudioPitchMin);
    b.Field("_AudioPitchMax", &ActionData::_AudioPitchMax);
    b.Field("_TargetObject", &ActionData::_TargetObject);
    b.Field("_ActivationType", &ActionData::_ActivationType);
    b.Field("_Message", &ActionData::_Message);
    b.Field("_MessageTargetReference", &ActionData::_MessageTargetReference);
    b.Field("_MessageTargetTag", &ActionData::_MessageTargetTag);
    b.Field("_MessageParameters", &ActionData::_MessageParameters);
    b.Field("_NewParent", &ActionData::_NewParent);
    b.Field("_AnimationName", &ActionData::_AnimationName);
    b.Field("_AnimationCrossFadeTime", &ActionData::_AnimationCrossFadeTime);
    b.Field("_AnimatorState", &ActionData::_AnimatorState);
    b.Field("_Rotation", &ActionData::_Rotation);
    b.Field("_Script", &ActionData::_Script);
    b.Field("_ScriptType", &ActionData::_ScriptType);
}

void OXT_FxSequencer::Describe(engine::TypeBuilder& b) {
    b.Field("_Actions", &OXT_FxSequencer::_Actions);
    b.Field("_PlayOnAwake", &OXT_FxSequencer::_PlayOnAwake);
    b.Message(kExecute, &OXT_FxSequencer::ExecuteAction);
    b.Message("ResetSequence", &OXT_FxSequencer::ResetSequence);
}

void OXT_FxSequencer::Awake() { SyncLoopTable(); }

void OXT_FxSequencer::SyncLoopTable() {
    // Counts already running down are kept when the list changes length; only entries beyond the
    // old table are filled from the actions.
    const size_t known = std::min(m_vLoopsLeft.size(), _Actions.size());
    m_vLoopsLeft.resize(_Actions.size());
    for (size_t i = known; i < _Actions.size(); ++i) {
        int loops = _Actions[i]._Loops;
        if (loops < 0) {
            engine::Log::Warning("OXT_FxSequencer: " + gameObject()->Path() + " action " + std::to_string(i) +
                                     " has a negative loop count; it runs once",
                                 gameObject());
            loops = 0;
        }
        // The count is of extra runs, so 0 means the action runs once.
        m_vLoopsLeft[i] = loops;
    }
}

void OXT_FxSequencer::Start() {
    // The first action waits for its own time as well, and an empty list schedules nothing.
    if (_PlayOnAwake && !_Actions.empty()) Invoke(kExecute, _Actions.front()._Time);
}

void OXT_FxSequencer::ExecuteAction() {
    for (int ran = 0;; ++ran) {
        if (m_nActionIndex < 0 || m_nActionIndex >= static_cast<int>(_Actions.size())) {
            engine::Log::Error(
                "Sequencer.ActionIndex out of range. (" + std::to_string(m_nActionIndex) + ") " + gameObject()->name(),
                gameObject());
            return;
        }
        // Repeated before each action so that the table matches the list even if actions were
        // added or removed since the last call.
        SyncLoopTable();
        // A finished sequence has disabled the component, and ResetSequence reads the enabled flag
        // to tell a running sequence from an idle one.
        SetEnabled(true);
        RunAction(_Actions[static_cast<size_t>(m_nActionIndex)]);
        // An action may destroy this very object, and then nothing more may be scheduled on it.
        if (IsDestroying()) return;

        // Set when an action itself led to ResetSequence. The rewind happens here, after the
        // action has returned, and skips the loop count and index step below.
        if (m_ResetSequence) {
            m_ResetSequence = false;
            m_nActionIndex = 0;
            CancelInvoke();
            Invoke(kExecute, _Actions.front()._Time);
            return;
        }
        int& loops = m_vLoopsLeft[static_cast<size_t>(m_nActionIndex)];
        // With a count of 2 the action runs, leaves 1, runs, leaves 0, runs a third time and only
        // then does the index advance. Each repeat waits for the action's own time again.
        if (loops > 0) --loops;
        else ++m_nActionIndex;
        if (m_nActionIndex >= static_cast<int>(_Actions.size())) {
            SetEnabled(false);
            return;
        }
        // Clears any call still pending, so that no more than one ExecuteAction is scheduled at a
        // time.
        CancelInvoke();
        const float next = _Actions[static_cast<size_t>(m_nActionIndex)]._Time;
        if (next != 0.0f) {
            Invoke(kExecute, next);
            return;
        }
        // ran starts at 0, so ran + 1 is the number of actions done in this call. The limit also
        // stops a long loop count with zero time from holding up the frame.
        if (ran + 1 >= kMaxActionsPerFrame) {
            Invoke(kExecute, 0.0f); // the rest of a long zero-time chain goes on next frame
            return;
        }
    }
}

void OXT_FxSequencer::ResetSequence() {
    // Idle means disabled with no call pending; the sequence can then be rewound and scheduled
    // directly.
    if (!enabled() && !IsInvoking(kExecute)) {
        m_nActionIndex = 0;
        Invoke(kExecute, _Actions.empty() ? 0.0f : _Actions.front()._Time);
        return;
    }
    CancelInvoke();
    // During an action the flag leaves the restart to ExecuteAction, which still needs the current
    // index when RunAction returns.
    m_ResetSequence = true;
}

// An action whose reference is empty does nothing, yet the sequence still moves on. The record is
// not const because a tag search stores its result in it.
void OXT_FxSequencer::RunAction(ActionData& a) {
    engine::GameObject* target = a._TargetObject.Get();
    switch (a._ActionType) {
    case Kind::ParticleSystemEmit:
        if (engine::ParticleSystem* ps = a._ParticleSystem.Get()) ps->Emit(a._ParticlesToEmit);
        break;
    case Kind::ParticleSystemPlay:
        if (engine::ParticleSystem* ps = a._ParticleSystem.Get()) ps->Play();
        break;
    case Kind::ParticleSystemStop:
        if (engine::ParticleSystem* ps = a._ParticleSystem.Get()) ps->Stop();
        break;
    case Kind::AudioPlay:
        if (engine::AudioSource* src = a._AudioSource.Get()) {
            // Volume and pitch are drawn anew for each play, so repeated sounds vary within their
            // ranges.
            src->SetVolume(engine::Random::Range(a._AudioVolumeMin, a._AudioVolumeMax));
            src->SetPitch(engine::Random::Range(a._AudioPitchMin, a._AudioPitchMax));
            src->Play();
        }
        break;
    case Kind::ObjectActivation:
        if (target) target->SetActive(Switched(a._ActivationType, target->activeSelf()));
        break;
    case Kind::SendNamedMessage: {
        if (a._MessageTargetReference == kByTag && !a._MessageTargetTag.empty()) {
            // The object found replaces the stored target, and the local pointer is read again to
            // match. If no object has the tag, nothing is sent.
            a._TargetObject = engine::GameObject::FindWithTag(a._MessageTargetTag);
            target = a._TargetObject.Get();
        }
        if (!target) break;
        engine::MessageArg arg;
        // A single parameter is passed as itself, several as the whole list, and none leaves the
        // argument empty.
        if (a._MessageParameters.size() == 1) arg = a._MessageParameters.front();
        else if (!a._MessageParameters.empty()) arg = a._MessageParameters;
        target->SendMessage(a._Message, arg);
        break;
    }
    case Kind::SetParent:
        if (target) {
            engine::GameObject* parent = a._NewParent.Get();
            // Without a new parent the target is detached from its present one.
            target->transform()->SetParent(parent ? parent->transform() : nullptr);
        }
        break;
    case Kind::PlayAnimation:
        if (engine::Animation* anim = target ? target->GetComponent<engine::Animation>() : nullptr) {
            // An empty name plays the default clip; a named clip blends in only when the fade time
            // is above 0.
            if (a._AnimationName.empty()) anim->Play();
            else if (a._AnimationCrossFadeTime > 0.0f) anim->CrossFade(a._AnimationName, a._AnimationCrossFadeTime);
            else anim->Play(a._AnimationName);
        }
        break;
    case Kind::SetAnimatorState:
        // The engine's clip player stands in for a state machine: the state is played as a clip.
        if (engine::Animation* anim = target ? target->GetComponent<engine::Animation>() : nullptr)
            anim->Play(a._AnimatorState);
        break;
    case Kind::SetRotation:
        if (target) target->transform()->SetLocalRotation(engine::Quaternion::Euler(a._Rotation));
        break;
    case Kind::EnableScript: {
        engine::Component* c = a._Script.Get();
        // With a type name given, _Script only points to the object to search: the first component
        // there whose type name matches is switched, and none is switched if nothing matches.
        if (c && !a._ScriptType.empty()) {
            engine::Component* typed = nullptr;
            for (const auto& other : c->gameObject()->components())
                if (other->type().name == a._ScriptType) {
                    typed = other.get();
                    break;
                }
            c = typed;
        }
        if (c) c->SetEnabled(Switched(a._ActivationType, c->enabled()));
        break;
    }
    }
}
