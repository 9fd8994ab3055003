/*
 * Plays animation clips on a game object by keeping one state per clip with its own time, speed,
 * weight and fade. Each frame `LateUpdate` calls `Advance`, which moves the times and fades,
 * gathers the clip events passed on the way, writes the weighted pose to the transforms, sends the
 * events and finally stops finished Once states. States are built from `clip` and `clips` by
 * `Resync`, so entry points that look up a state by name to change it sync first. A revision
 * stamp, changed whenever states are added, removed or rebound, guards cached state pointers and
 * the shortcut that skips rewriting a pose at rest.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/SameBits.h"

namespace engine {

namespace {
// A ping-pong cycle runs there and back, so a 2 s clip repeats every 4 s.
constexpr float kPingPongLaps = 2.0f;
} // namespace

void Animation::Describe(TypeBuilder& b) {
    b.Field("clip", &Animation::clip);
    b.Field("clips", &Animation::clips);
    b.Field("playAutomatically", &Animation::playAutomatically);
}

// Does nothing more than sync when a state is already playing, so a `Play()` made before `Start`
// is not overridden by the default clip.
void Animation::Start() {
    SyncStates();
    if (playAutomatically && clip && !isPlaying()) Play(clip->name());
}

void Animation::LateUpdate() { Advance(Time::deltaTime()); }

// One counter serves all Animation objects, so stamps drawn by two of them do not coincide. The
// first stamp is 1, as `fetch_add` returns the value before the addition. Relaxed order is enough
// because only the number's uniqueness matters, not the order of other memory.
uint64_t Animation::NextRevision() {
    static std::atomic<uint64_t> stamp{0};
    return stamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Animation::Resync() {
    const auto ensure = [this](const std::shared_ptr<AnimationClip>& c) {
        if (!c) return;
        // The match is by clip and not by name, so a clip that `AddClip` registered under another
        // name does not get a second state.
        for (const auto& s : m_states)
            if (s->m_clip == c) return;
        StatesChanged();
        for (const auto& s : m_states)
            if (s->m_name == c->name()) {
                // A state that already has this name is rebound to the clip and keeps its time,
                // weight and playing flag; only the wrap mode is taken over.
                s->m_clip = c;
                s->m_wrapMode = c->wrapMode;
                return;
            }
        m_states.push_back(std::make_unique<AnimationState>(c->name(), c));
        // Room for the clip's targets, so its first play allocates nothing.
        m_states.back()->m_targets.reserve(c->curves().size());
        m_states.back()->m_missingReported.reserve(c->curves().size());
    };
    for (const auto& c : clips) ensure(c);
    ensure(clip);
    // Clips sharing a name take one state in turn, so a sync is only final when each clip has a
    // state of its own.
    const auto held = [this](const std::shared_ptr<AnimationClip>& c) {
        return !c || std::any_of(m_states.begin(), m_states.end(), [&](const auto& s) { return s->m_clip == c; });
    };
    m_synced = held(clip) && std::all_of(clips.begin(), clips.end(), held);
    if (!m_synced) return;
    // The default clip comes first and then `clips` in order, null entries included, so the record
    // mirrors both fields position by position.
    m_syncedClips.clear();
    m_syncedClips.push_back(clip.get());
    for (const auto& c : clips) m_syncedClips.push_back(c.get());
    // Room for one pass of every event of every clip, what a frame at a usual speed sends, and for
    // every clip's curves at once.
    size_t events = 0, curves = 0;
    for (const auto& s : m_states)
        if (s->m_clip) {
            events += s->m_clip->events().size();
            curves += s->m_clip->curves().size();
        }
    m_pose.Reserve(curves);
    events = std::min(events, static_cast<size_t>(kMaxEventsPerFrame));
    if (m_hits.capacity() < events) m_hits.reserve(events);
    if (m_stateHits.capacity() < events) m_stateHits.reserve(events);
}

AnimationState* Animation::FindState(std::string_view name) const {
    for (const auto& s : m_states)
        if (s->m_name == name) return s.get();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    SyncStates();
    return FindState(name);
}

// Caches a lookup in the caller's `ref`: the name is read only when the revision differs, so a
// `ref` must be kept for one name. A failed lookup is cached too and gives null until the states
// change.
AnimationState* Animation::GetState(std::string_view name, StateRef& ref) {
    SyncStates();
    if (ref.revision != m_statesRevision) {
        ref.state = FindState(name);
        ref.revision = m_statesRevision;
    }
    return ref.state;
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() {
    SyncStates();
    return m_states;
}

int Animation::GetClipCount() { return static_cast<int>(states().size()); }

// An empty `name` takes the clip's own. A name already in use rebinds that state in place, so
// pointers to it stay valid and its time and weight carry on.
AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (!newClip) return nullptr;
    SyncStates();
    if (name.empty()) name = newClip->name();
    if (std::find(clips.begin(), clips.end(), newClip) == clips.end()) clips.push_back(newClip);
    StatesChanged();
    if (AnimationState* s = FindState(name)) {
        s->m_clip = newClip;
        s->m_wrapMode = newClip->wrapMode;
        m_synced = false;
        return s;
    }
    m_states.push_back(std::make_unique<AnimationState>(name, newClip));
    m_synced = false;
    return m_states.back().get();
}

void Animation::RemoveClip(std::string_view name) {
    SyncStates();
    auto it = std::find_if(m_states.begin(), m_states.end(), [&](const auto& s) { return s->m_name == name; });
    if (it == m_states.end()) return;
    // This copy keeps the clip alive and comparable after the erase destroys the state that held
    // it.
    const std::shared_ptr<AnimationClip> removed = (*it)->m_clip;
    m_states.erase(it);
    m_synced = false;
    StatesChanged();
    const bool stillUsed =
        std::any_of(m_states.begin(), m_states.end(), [&](const auto& s) { return s->m_clip == removed; });
    // Once no state uses the clip it must leave `clips` and `clip` as well, or the next `Resync`
    // would build a state for it again.
    if (!stillUsed) {
        clips.erase(std::remove(clips.begin(), clips.end(), removed), clips.end());
        if (clip == removed) clip.reset();
    }
}

AnimationState* Animation::Require(std::string_view name, const char* action) {
    SyncStates();
    AnimationState* s = FindState(name);
    if (!s)
        Log::Warning(std::string("Animation: cannot ") + action + " '" + std::string(name) + "': no such clip on '" +
                         gameObject()->Path() + "'",
                     gameObject());
    return s;
}

bool Animation::Play() {
    if (!clip) {
        Log::Warning("Animation: no default clip to play on '" + gameObject()->Path() + "'", gameObject());
        return false;
    }
    return Play(clip->name());
}

// Stops every other state at once. The target is not rewound, so playing a clip that is already
// running continues from its current time.
bool Animation::Play(std::string_view name) {
    AnimationState* target = Require(name, "play");
    if (!target) return false;
    for (const auto& s : m_states)
        if (s.get() != target) s->StopAndRewind();
    target->m_enabled = true;
    target->SetWeight(1.0f);
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    // Written as a negated test so that NaN, like zero and negative lengths, falls through to an
    // immediate `Play`.
    if (!(fadeLength > 0.0f)) return Play(name);
    AnimationState* target = Require(name, "cross-fade to");
    if (!target) return false;
    // Only a stopped target starts from weight 0; one already playing keeps its weight, which
    // avoids a visible jump.
    if (!target->m_enabled) {
        target->m_enabled = true;
        target->m_weight = 0.0f;
    }
    target->StartFade(1.0f, fadeLength, false);
    for (const auto& s : m_states) {
        if (s.get() == target || !s->m_enabled) continue;
        s->StartFade(0.0f, fadeLength, true);
    }
    return true;
}

void Animation::Stop() {
    for (const auto& s : m_states) s->StopAndRewind();
}

void Animation::Stop(std::string_view name) {
    SyncStates();
    if (AnimationState* s = FindState(name)) s->StopAndRewind();
}

void Animation::Rewind() {
    for (const auto& s : m_states) s->m_time = 0.0f;
}

void Animation::Rewind(std::string_view name) {
    SyncStates();
    if (AnimationState* s = FindState(name)) s->m_time = 0.0f;
}

// Does not sync, being const: a clip without a state yet counts as not playing, as does an unknown
// name.
bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = FindState(name);
    return s && s->m_enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->m_enabled; });
}

// Appends to `m_hits` the events passed between the two times, in the order they are passed. Times
// are unwrapped, so a looping clip may pass one event several times in a frame.
void Animation::CollectEvents(const AnimationState& s, float prev, float cur) {
    m_stateHits.clear();
    if (!s.m_clip || prev == cur) return;
    const auto& events = s.m_clip->events();
    if (events.empty()) return;
    const float len = s.length();
    const WrapMode mode = s.m_wrapMode;
    const bool forward = cur > prev;
    const float lo = forward ? prev : cur;
    const float hi = forward ? cur : prev;
    // The half-open range leaves out an event exactly at `cur`, normally sent by the next frame. A
    // Once clip that has reached its end gets no next frame, so its closing event must be let in
    // here.
    const bool endsOnce = mode == WrapMode::Once && (forward ? cur >= len : cur <= 0.0f);
    // The range includes the start and excludes the end in the direction of play, so adjoining
    // frames send a boundary event once: with frames 0 to 0.5 and 0.5 to 1, an event at 0.5 goes
    // with the second.
    const auto inRange = [&](float u) { return forward ? (u >= lo && u < hi) : (u > lo && u <= hi); };
    const bool cyclic = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0.0f;
    // The cap is per state and per call. The count drops below zero only when an event was
    // refused, which is what the warning further down tests.
    int budget = kMaxEventsPerFrame;
    const auto add = [&](float u, double lap, size_t index) {
        if (budget-- > 0) m_stateHits.push_back(EventHit{u, lap, index, s.m_clip});
    };
    for (size_t i = 0; i < events.size(); ++i) {
        // Events outside the clip are pulled to its nearest end: at length 2, an event at 2.5 is
        // sent at 2.
        const float et = Mathf::Clamp(events[i].time, 0.0f, Mathf::Max(len, 0.0f));
        if (!cyclic) {
            // The pass that ends a Once clip includes its end (and, backwards, its start).
            const float closedEnd = forward ? len : 0.0f;
            if (inRange(et) || (endsOnce && et == closedEnd && (forward ? et >= prev : et <= prev))) add(et, 0.0, i);
            continue;
        }
        // Passes of this event: u = base + k * period for whole k; for time 0 and on, k >= 0
        // (the event at the clip's end is not sent when a loop starts).
        const float period = mode == WrapMode::PingPong ? len * kPingPongLaps : len;
        float bases[2] = {et, 0.0f};
        int baseCount = 1;
        // Ping-pong passes an inner event twice per cycle: with length 2 and an event at 0.5, at
        // 0.5 and again at 3.5. Events at either end are met once, so a second base would send
        // them double.
        if (mode == WrapMode::PingPong && et > 0.0f && et < len) bases[baseCount++] = period - et;
        for (int b = 0; b < baseCount; ++b) {
            const float base = bases[b];
            // Starts one lap early as a margin for rounding; passes before the range are rejected
            // by `inRange`. For a 2 s loop, an event at 1 and times 4.9 to 7.1, k starts at 0,
            // hits at 5 (k = 2) and 7 (k = 3), and stops at 9.
            const double kFirst = std::floor((static_cast<double>(lo) - base) / period) - 1.0;
            for (double k = kFirst;; k += 1.0) {
                const float u = static_cast<float>(base + k * period);
                if (u > hi) break;
                // With length 2 and an event at 2, k = -1 would give time 0; this skips it, while
                // passes at negative times, reached by playing backwards, still count.
                if (k < 0.0 && u >= 0.0f) continue;
                if (inRange(u)) add(u, k, i);
                if (budget <= 0) break;
            }
        }
    }
    if (budget < 0)
        Log::Warning("Animation: clip '" + s.m_clip->name() + "' passed more than " +
                         std::to_string(kMaxEventsPerFrame) + " events in one frame; the rest were dropped",
                     gameObject());
    // In the order they are passed; hits that tie keep the order found. A frame passes few events,
    // so an insertion sort does it without the scratch memory of a library stable sort.
    const auto before = [forward](const EventHit& a, const EventHit& b) {
        if (a.at != b.at) return forward ? a.at < b.at : a.at > b.at;
        // The end event of one lap and the start event of the next fall at the same time: in a 2 s
        // loop both are at 2, with laps 0 and 1. Comparing laps sends the end event first when
        // playing forward.
        return forward ? a.lap < b.lap : a.lap > b.lap;
    };
    for (size_t i = 1; i < m_stateHits.size(); ++i) {
        EventHit h = std::move(m_stateHits[i]);
        size_t j = i;
        for (; j > 0 && before(h, m_stateHits[j - 1]); --j) m_stateHits[j] = std::move(m_stateHits[j - 1]);
        m_stateHits[j] = std::move(h);
    }
    // Hits are ordered within one state only; across states they follow the order of `m_states`,
    // not time.
    for (auto& h : m_stateHits) m_hits.push_back(std::move(h));
    m_stateHits.clear();
}

// Keeps the per-curve arrays as long as the clip's curve list, since `WritePose` and
// `ResolveTarget` use one index for both. A reset also forgets which missing objects were
// reported, so they are logged anew.
void Animation::PrepareTargets(AnimationState& s) {
    const size_t count = s.m_clip->curves().size();
    if (s.m_targetsFor == s.m_clip.get() && s.m_targetsCurveCount == count) return;
    s.m_targets.assign(count, AnimationState::CurveTarget{});
    s.m_missingReported.assign(count, false);
    s.m_targetsFor = s.m_clip.get();
    s.m_targetsCurveCount = count;
}

// An empty path means this object's own transform. A missing object is warned about once per
// curve, though the search is repeated on each call.
Transform* Animation::ResolveTarget(AnimationState& s, size_t i) {
    const std::string& path = s.m_clip->curves()[i].path;
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    s.m_targets[i].target = Handle<Transform>(t);
    if (!t && !s.m_missingReported[i]) {
        s.m_missingReported[i] = true;
        Log::Warning("Animation: clip '" + s.m_clip->name() + "' animates '" + path + "', which is not under '" +
                         gameObject()->Path() + "'",
                     gameObject());
    }
    return t;
}

namespace {
// The clip test matters beyond filtering: `WritePose` dereferences the clip of any state that
// passes.
bool InPose(const AnimationState& s) { return s.enabled() && s.weight() > 0.0f && s.clip(); }
} // namespace

// True when writing again would change nothing: the same states take part with the same clip,
// curves, weight and time, and no target was destroyed or has changed version since the versions
// were recorded. A transform moved by other code therefore gets the pose written again.
bool Animation::PoseStillHeld() const {
    if (m_writtenRevision != m_statesRevision) return false;
    for (const auto& sp : m_states) {
        const AnimationState& s = *sp;
        const bool in = InPose(s);
        if (in != s.m_inPose) return false;
        if (!in) continue;
        if (s.m_poseClip != s.m_clip.get() || s.m_poseCurves != s.m_clip->curvesRevision() ||
            !SameBits(s.m_poseWeight, s.m_weight) || !SameBits(s.m_poseAt, s.sampleTime()))
            return false;
        for (const AnimationState::CurveTarget& c : s.m_targets) {
            const Transform* t = c.target.Get();
            if (!t || t->version() != c.version) return false;
        }
    }
    return true;
}

void Animation::WritePose() {
    if (m_poseHeld && PoseStillHeld()) return;
    m_poseHeld = false;
    // Held only from the second write running of the same states: a pose in motion pays no
    // bookkeeping, and one that comes to rest is held a frame later.
    bool repeat = m_writtenRevision == m_statesRevision;
    bool holdable = true;
    m_pose.Begin();
    for (const auto& sp : m_states) {
        AnimationState& s = *sp;
        if (!InPose(s)) {
            // A state that has just left the pose changes the result, so this write does not count
            // as a repeat.
            repeat = repeat && !s.m_inPose;
            s.m_inPose = false;
            continue;
        }
        PrepareTargets(s);
        const float at = s.sampleTime();
        const AnimationClip& clip = *s.m_clip;
        repeat = repeat && s.m_inPose && s.m_poseClip == &clip && s.m_poseCurves == clip.curvesRevision() &&
                 SameBits(s.m_poseAt, at) && SameBits(s.m_poseWeight, s.m_weight);
        s.m_inPose = true;
        s.m_poseClip = &clip;
        s.m_poseCurves = clip.curvesRevision();
        s.m_poseAt = at;
        s.m_poseWeight = s.m_weight;
        const auto& curves = clip.curves();
        for (size_t i = 0; i < curves.size(); ++i) {
            AnimationState::CurveTarget& c = s.m_targets[i];
            Transform* t = c.target.Get();
            if (!t && !(t = ResolveTarget(s, i))) {
                // A missing object is looked for again next frame.
                holdable = false;
                continue;
            }
            m_pose.Add(t, curves[i], curves[i].curve.Evaluate(at, c.cursor), s.m_weight);
        }
        // `PoseStillHeld` watches transform versions only, so a clip that drives anything else
        // cannot be held and is written each time, as is a state below full weight.
        holdable = holdable && s.m_weight >= AnimationPose::kFullWeight && clip.DrivesTransformsOnly();
    }
    m_pose.Apply();
    m_writtenRevision = m_statesRevision;
    // For a state that comes to rest, the first write at the new time is no repeat, the second
    // records the versions, and the third call returns early.
    if (!holdable || !repeat) return;
    for (const auto& sp : m_states) {
        if (!sp->m_inPose) continue;
        // Versions are read after `Apply` so that they include its own writes. The handle needs no
        // null test, because an unresolved target has already cleared `holdable`.
        for (AnimationState::CurveTarget& c : sp->m_targets) c.version = c.target.Get()->version();
    }
    m_poseHeld = true;
}

void Animation::Advance(float dt) {
    SyncStates();
    // Negative and NaN steps become 0; the pose is still written and fades of zero length still
    // finish.
    if (!(dt > 0.0f)) dt = 0.0f;
    m_hits.clear();
    // Each state's time, then its fade: states do not read one another, so one pass does both.
    for (const auto& sp : m_states) {
        AnimationState& s = *sp;
        if (s.m_enabled) {
            const float prev = s.m_time;
            const float cur = prev + dt * s.m_speed;
            // The time is not wrapped to the clip's length, which is what lets `CollectEvents`
            // count laps.
            s.m_time = cur;
            if (prev != cur && s.m_clip && !s.m_clip->events().empty()) CollectEvents(s, prev, cur);
        }
        if (!s.m_fading) continue;
        // Fades run on frame time, whatever the state's speed. With a 0.4 s fade from 0 to 1, 0.1
        // s elapsed gives f = 0.25 and weight 0.25.
        s.m_fadeElapsed += dt;
        const float f = s.m_fadeLength > 0.0f ? Mathf::Clamp01(s.m_fadeElapsed / s.m_fadeLength) : 1.0f;
        s.m_weight = Mathf::Lerp(s.m_fadeFrom, s.m_fadeTo, f);
        if (f >= 1.0f) {
            s.m_fading = false;
            if (s.m_stopWhenFaded && s.m_fadeTo <= 0.0f) s.StopAndRewind();
        }
    }
    // The pose goes out before the events, so receivers see this frame's pose, and before finished
    // Once states are rewound, so their last frame is written.
    WritePose();
    // Send the events; receivers may play, stop or add clips, so states are not held across.
    for (size_t i = 0; i < m_hits.size(); ++i) {
        const EventHit& h = m_hits[i];
        const AnimationEvent& e = h.clip->events()[h.eventIndex];
        gameObject()->SendMessage(e.functionName, e.parameter);
    }
    m_hits.clear();
    // Runs after the events and tests the times afresh, so a Once state that a receiver has
    // rewound plays on. A state at speed 0 is not ended here.
    for (const auto& sp : m_states) {
        AnimationState& s = *sp;
        if (!s.m_enabled || s.m_wrapMode != WrapMode::Once) continue;
        const float len = s.length();
        if ((s.m_speed > 0.0f && s.m_time >= len) || (s.m_speed < 0.0f && s.m_time <= 0.0f)) s.StopAndRewind();
    }
}

// Writes the pose for the current times and weights at once, without moving time or fades and
// without sending events.
void Animation::Sample() {
    SyncStates();
    WritePose();
}

// Averages the playing states' curve values by weight, reading the clips and not the transforms.
// Dividing by the total weight makes partial weights count in full: 1 at weight 0.5 and 4 at
// weight 0.25 give 1.5 / 0.75 = 2. When no playing state has the curve it returns false and leaves
// `out` untouched.
bool Animation::CurrentValue(std::string_view path, std::string_view property, float& out) const {
    float sum = 0.0f, weight = 0.0f;
    for (const auto& sp : m_states) {
        const AnimationState& s = *sp;
        if (!s.m_enabled || !(s.m_weight > 0.0f) || !s.m_clip) continue;
        float v = 0.0f;
        if (!s.m_clip->Sample(path, property, s.sampleTime(), v)) continue;
        sum += v * s.m_weight;
        weight += s.m_weight;
    }
    if (!(weight > 0.0f)) return false;
    out = sum / weight;
    return true;
}

} // namespace engine
