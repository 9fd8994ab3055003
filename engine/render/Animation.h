#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationPose.h"
#include "engine/render/AnimationState.h"

namespace engine {

// Plays AnimationClips on its object and the object's children, by clip name.
//
// Every clip in `clips` (and the default `clip`) has an AnimationState named after the clip, in
// list order (the default clip last when it is not in the list). States appear as soon as a clip
// is in the list; AddClip adds one under another name.
//
// Each LateUpdate (scaled frame time; nothing while the component is disabled or its object
// inactive), for every playing state: time += frame time * speed; events are collected; then
// cross-fades move weights; then the pose is written (AnimationPose: weighted average of the
// playing states, weights below 1 keeping the current value for the rest); then events are sent;
// then clips that ended stop.
//  - Once: on reaching its end the clip shows its last frame, stops and rewinds to 0.
//  - ClampForever: holds the last frame and keeps playing (time goes on).
//  - Loop: wraps; PingPong: runs forth and back.
// Events: each event is sent (GameObject::SendMessage with its parameter) exactly once every time
// the clip's playback passes its time: a long frame sends every pass it covered, in time order,
// including passes across loop wraps; the pass that starts a clip at 0 sends events at 0. Time
// intervals are half-open, so a frame ending exactly on an event's time leaves it to the next
// frame; a Once clip sends the events at its very end on the frame it ends.
//
// A pose that stands still (a clamped clip at its end, a paused state, nothing playing) is not
// written again while it cannot differ: every playing state the same at the same clip time and a
// full weight, clip curves unchanged, all on transforms that nothing has moved since (their
// version()). Anything else, colours and active flags included, is written every frame.
//
// Data fields: "clip" (the default clip, an animation name), "clips" (a list of names),
// "playAutomatically" (plays the default clip when the component starts, unless something
// already plays).
class Animation : public Component {
public:
    static constexpr float kDefaultFadeLength = 0.3f;
    // Event passes sent for one state in one frame at most (a tiny looping clip on a huge frame).
    static constexpr int kMaxEventsPerFrame = 10000;

    static void Describe(TypeBuilder& b);

    // The fields every frame reads (and every state lookup checks) come first, with the
    // component's own bookkeeping after them, in two cache lines (the alignment starts one here).
    alignas(64) std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;

private:
    bool m_synced = false;
    // The last pose written was held: written twice running from the same states at full weight,
    // all on transforms, every target found, and each state's targets' versions kept.
    bool m_poseHeld = false;
    std::vector<std::unique_ptr<AnimationState>> m_states;
    // `clip` then `clips` as of the last sync that left each of them with its own state, while no
    // state has been added or removed since (until then, syncing again would change nothing).
    std::vector<const AnimationClip*> m_syncedClips;
    // Stamped whenever a state is added or removed or given another clip.
    uint64_t m_statesRevision = NextRevision();
    // m_statesRevision at the last pose written.
    uint64_t m_writtenRevision = 0;

public:
    // Plays the named clip at full weight from where its state stands (0 unless set or still
    // playing), stopping and rewinding every other. False (and a warning) when there is no such
    // clip. Play() plays the default clip.
    bool Play(std::string_view name);
    bool Play();
    // Fades the named clip in to weight 1 over fadeLength seconds and every other playing clip out
    // to 0, stopping (and rewinding) them when they reach it. Weights of a fade from one clip at
    // full weight sum to 1 all along. A fadeLength of 0 or less is Play. Does not rewind.
    bool CrossFade(std::string_view name, float fadeLength = kDefaultFadeLength);
    // Stops and rewinds every clip / the named one.
    void Stop();
    void Stop(std::string_view name);
    // Sets the time of every clip / the named one to 0 (playing or not).
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of a clip by name, or null.
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    AnimationState* GetState(std::string_view name);
    // A caller's memo of one name's state: GetState(name, ref) answers as GetState(name), looking
    // the name up only when states were added, removed or given other clips since `ref` was filled
    // (by this component: a ref filled by another never holds here). Keep one ref per name.
    struct StateRef {
        AnimationState* state = nullptr;
        uint64_t revision = 0;
    };
    AnimationState* GetState(std::string_view name, StateRef& ref);
    const std::vector<std::unique_ptr<AnimationState>>& states();
    int GetClipCount();
    // The clip's state under `name` (the clip's own name when empty). A name already used gets
    // the new clip. The clip is also added to `clips`.
    AnimationState* AddClip(std::shared_ptr<AnimationClip> newClip, std::string name = {});
    void RemoveClip(std::string_view name);

    // Advances by dt as LateUpdate does with the scaled frame time.
    void Advance(float dt);
    // Writes the pose of the playing states as they stand, without advancing or sending events.
    void Sample();
    // The blended value that the playing states give the property of the object at `path` (as
    // Sample would write it, ignoring the current value for weights below 1); false when no
    // playing state animates it.
    bool CurrentValue(std::string_view path, std::string_view property, float& out) const;

    void Start() override;
    void LateUpdate() override;

private:
    struct EventHit {
        float at = 0.0f;
        double lap = 0.0; // which pass; at equal times an earlier lap's event goes first
        size_t eventIndex = 0;
        std::shared_ptr<AnimationClip> clip;
    };
    static uint64_t NextRevision();
    void SyncStates() {
        if (!ClipsAsSynced()) Resync();
    }
    void Resync();
    void StatesChanged() { m_statesRevision = NextRevision(); }
    // `clip` and `clips` are what the last complete sync saw.
    bool ClipsAsSynced() const {
        if (!m_synced || m_syncedClips.size() != clips.size() + 1 || m_syncedClips[0] != clip.get()) return false;
        for (size_t i = 0; i < clips.size(); ++i)
            if (m_syncedClips[i + 1] != clips[i].get()) return false;
        return true;
    }
    // While every state plays as it did in the held pose (the same clip and curves at the same
    // sample time and weight) and its target transforms are as that pose left them.
    bool PoseStillHeld() const;
    AnimationState* FindState(std::string_view name) const;
    void CollectEvents(const AnimationState& s, float prev, float cur);
    void WritePose();
    // Readies the state's target list for its clip; ResolveTarget finds curve i's object again.
    void PrepareTargets(AnimationState& s);
    Transform* ResolveTarget(AnimationState& s, size_t i);
    AnimationState* Require(std::string_view name, const char* action);

    std::vector<EventHit> m_hits;      // scratch, reused
    std::vector<EventHit> m_stateHits; // scratch, reused
    AnimationPose m_pose;
};

} // namespace engine
