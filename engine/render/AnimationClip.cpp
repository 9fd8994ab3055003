/*
 * Builds animation clips from JSON and answers what their curves are worth at a given time.
 * LoadAsset turns a name into a clip, through a runtime token, the shared cache or a file parsed
 * by FromJson, which feeds its entries to SetCurve and AddEvent, the same calls code uses to build
 * a clip. Those two and ClearCurves refresh what is derived from the lists: the automatic length
 * and, for curves, the revision stamp and the transforms-only flag. Sample reads one curve at a
 * raw time, while SampleAnimation wraps the time and writes all curves to an object through an
 * AnimationPose.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>

#include "engine/core/DataFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/AnimationPose.h"
#include "engine/render/AssetCache.h"
#include "engine/render/AssetTokens.h"
#include "engine/render/ContentFiles.h"

namespace engine {

namespace {

// The size test comes first because std::equal takes its count from `a` alone and would read past
// a shorter `b`. The casts matter too: std::tolower is undefined for a negative char, which
// non-ASCII text can give.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Bounds the number form of "wrapMode", which is cast straight to WrapMode, so it has to stay in
// step with that enum.
constexpr int kWrapModeCount = 4;

} // namespace

// Leaves `out` untouched when the text matches nothing, so a caller's own value survives a false
// return.
bool AnimationClip::ParseWrapMode(std::string_view text, WrapMode& out) {
    if (EqualsNoCase(text, "Once") || EqualsNoCase(text, "Default") || EqualsNoCase(text, "Clamp"))
        out = WrapMode::Once;
    else if (EqualsNoCase(text, "Loop")) out = WrapMode::Loop;
    else if (EqualsNoCase(text, "PingPong")) out = WrapMode::PingPong;
    else if (EqualsNoCase(text, "ClampForever")) out = WrapMode::ClampForever;
    else return false;
    return true;
}

// Reads key by key and drops only what is bad: a wrong value leaves that field at its default, and
// a bad curve or event is skipped while its neighbours are kept. The result is never null; a top
// level that is not an object gives an empty clip. `name` holds unless the JSON has its own
// "name".
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const std::string& name, const JsonValue& j,
                                                       const std::string& fileName) {
    auto clip = std::make_shared<AnimationClip>(name);
    const auto fail = [&](const std::string& key, const std::string& msg) {
        Log::Error("animation " + fileName + ": " + key + ": " + msg);
    };
    if (!j.is_object()) {
        fail("(top)", "expected an object");
        return clip;
    }
    for (const auto& [key, v] : j.items()) {
        if (key == "format") {
            // Another format number is logged, but the remaining keys are still read.
            if (!v.is_number_integer() || v.get<int>() != 1) fail(key, "expected 1");
        } else if (key == "name") {
            if (!v.is_string() || v.get<std::string>().empty()) fail(key, "expected a non-empty text");
            else clip->m_name = v.get<std::string>();
        } else if (key == "length") {
            // A negative length is refused because a negative m_length is what tells length() to
            // use the automatic one.
            if (!v.is_number() || v.get<float>() < 0.0f) fail(key, "expected a number of seconds, 0 or more");
            else clip->m_length = v.get<float>();
        } else if (key == "frameRate") {
            if (!v.is_number() || !(v.get<float>() > 0.0f)) fail(key, "expected a positive number");
            else clip->frameRate = v.get<float>();
        } else if (key == "wrapMode") {
            WrapMode m = WrapMode::Once;
            if (v.is_string() && ParseWrapMode(v.get<std::string>(), m)) clip->wrapMode = m;
            else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < kWrapModeCount)
                clip->wrapMode = static_cast<WrapMode>(v.get<int>());
            else fail(key, "expected \"Once\", \"Loop\", \"PingPong\" or \"ClampForever\"");
        } else if (key == "curves") {
            if (!v.is_array()) {
                fail(key, "expected a list");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const JsonValue& c = v[i];
                const std::string where = key + "[" + std::to_string(i) + "]";
                if (!c.is_object()) {
                    fail(where, "expected an object");
                    continue;
                }
                std::string path;
                if (c.contains("path")) {
                    if (!c["path"].is_string()) {
                        fail(where + ".path", "expected a text");
                        continue;
                    }
                    path = c["path"].get<std::string>();
                }
                if (!c.contains("property") || !c["property"].is_string()) {
                    fail(where + ".property", "expected a property name");
                    continue;
                }
                const std::string property = c["property"].get<std::string>();
                AnimatedProperty target{};
                int component = 0;
                std::string matProp;
                if (!AnimationClipCurve::Parse(property, target, component, matProp)) {
                    fail(where + ".property", "unknown property '" + property + "'");
                    continue;
                }
                // Keys may sit in a nested "curve" object or directly in the entry; the same codec
                // reads either, and the error below names the form that was used.
                const JsonValue& curveJson = c.contains("curve") ? c["curve"] : c;
                AnimationCurve curve;
                std::string err;
                if (!CodecFor<AnimationCurve>().Read(curveJson, &curve, nullptr, err)) {
                    fail(where + (c.contains("curve") ? ".curve" : ".keys"), err);
                    continue;
                }
                // Goes through SetCurve, so when two entries have the same binding the later one
                // replaces the earlier.
                clip->SetCurve(path, property, std::move(curve));
            }
        } else if (key == "events") {
            if (!v.is_array()) {
                fail(key, "expected a list");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const JsonValue& e = v[i];
                const std::string where = key + "[" + std::to_string(i) + "]";
                if (!e.is_object()) {
                    fail(where, "expected an object");
                    continue;
                }
                AnimationEvent ev;
                if (!e.contains("time") || !e["time"].is_number() || e["time"].get<float>() < 0.0f) {
                    fail(where + ".time", "expected a number of seconds, 0 or more");
                    continue;
                }
                ev.time = e["time"].get<float>();
                // "function" wins when both spellings are present; "functionName" is looked at
                // only without it.
                const char* fnKey = e.contains("function") ? "function" : "functionName";
                if (!e.contains(fnKey) || !e[fnKey].is_string() || e[fnKey].get<std::string>().empty()) {
                    fail(where + ".function", "expected a message name");
                    continue;
                }
                ev.functionName = e[fnKey].get<std::string>();
                // Counts the parameter keys present, valid or not. They are checked in the order
                // float, int, string, whatever their order in the JSON, so with "float": 1 and
                // "string": "x" the event carries "x". A parameter of the wrong type is logged and
                // the event still added, unlike a bad time or function, which drops it.
                int params = 0;
                if (e.contains("float")) {
                    ++params;
                    if (!e["float"].is_number()) fail(where + ".float", "expected a number");
                    else ev.parameter = e["float"].get<float>();
                }
                if (e.contains("int")) {
                    ++params;
                    if (!e["int"].is_number_integer()) fail(where + ".int", "expected a whole number");
                    else ev.parameter = e["int"].get<int>();
                }
                if (e.contains("string")) {
                    ++params;
                    if (!e["string"].is_string()) fail(where + ".string", "expected a text");
                    else ev.parameter = e["string"].get<std::string>();
                }
                if (params > 1) fail(where, "an event carries one parameter at most; the last one given is kept");
                for (const auto& [ek, ev2] : e.items()) {
                    (void)ev2;
                    if (ek != "time" && ek != "function" && ek != "functionName" && ek != "float" && ek != "int" &&
                        ek != "string")
                        Log::Warning("animation " + fileName + ": " + where + "." + ek + ": unknown key");
                }
                // Entries need not be sorted in the JSON, as AddEvent puts each in its place by
                // time.
                clip->AddEvent(std::move(ev));
            }
        } else {
            Log::Warning("animation " + fileName + ": " + key + ": unknown key");
        }
    }
    return clip;
}

// `error` is set only when no clip could be had; problems inside a readable file are just logged
// by FromJson, and that clip is cached like any other.
std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& name, std::string& error) {
    // Tokens stand for clips made in code, so they are settled before any path is formed and touch
    // neither files nor the cache.
    if (AssetTokens::IsToken(name)) {
        if (auto c = AssetTokens::Resolve<AnimationClip>(name)) return c;
        error = "animation '" + name + "' no longer exists";
        Log::Error(error);
        return std::make_shared<AnimationClip>(name);
    }
    // The empty clip keeps the requested name as its asset name, so AssetName() still gives back
    // the reference that failed to load. It is not put in the cache, so the next load of that name
    // tries the file again.
    const auto standIn = [&name] {
        auto c = std::make_shared<AnimationClip>(name);
        c->m_fromFile = true;
        c->m_assetName = name;
        return c;
    };
    const std::filesystem::path path = ContentFiles::Path("animations", name, ".json");
    if (path.empty()) {
        error = "animation name '" + name + "' is not a file in animations/";
        Log::Error(error);
        return standIn();
    }
    // The cache is keyed by the full path, not by the clip's name, which the JSON may change.
    const std::string key = path.string();
    AssetCache<AnimationClip>& cache = AssetCache<AnimationClip>::Instance();
    if (auto kept = cache.Find(key)) return kept;
    JsonDocument j;
    if (std::string why; !DataFile::ReadJson(path, j, why)) {
        // Relies on the exact wording ReadJson gives for an absent file; any other reason is
        // passed on as it is.
        error = key + ": " + (why == "no such file" ? "missing animation file" : why);
        Log::Error("animation " + error);
        return standIn();
    }
    std::shared_ptr<AnimationClip> clip = FromJson(name, j.root(), key);
    // Set after parsing because FromJson knows nothing of assets. m_assetName takes the requested
    // name, so a file "walk" whose JSON says "name": "Walking" is still written back as "walk".
    clip->m_fromFile = true;
    clip->m_assetName = name;
    return cache.Keep(key, clip);
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& name) {
    std::string error;
    return LoadAsset(name, error);
}

// m_token is mutable so that a const clip can hand it to NameOf as storage for its token.
const std::string& AnimationClip::AssetName() const {
    if (m_fromFile) return m_assetName;
    return AssetTokens::NameOf(*this, m_token, m_name);
}

// Clips still in use live on through their own shared_ptr.
void AnimationClip::ClearCache() { AssetCache<AnimationClip>::Instance().Clear(); }

// An unknown property returns before anything changes, so the clip keeps its curves and its
// revision.
bool AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
    AnimationClipCurve c;
    if (!AnimationClipCurve::Parse(property, c.target, c.component, c.materialProperty)) {
        Log::Error("animation '" + m_name + "': unknown property '" + property + "'");
        return false;
    }
    c.path = path;
    c.property = property;
    c.curve = std::move(curve);
    auto same =
        std::find_if(m_curves.begin(), m_curves.end(), [&](const AnimationClipCurve& o) { return o.SameBinding(c); });
    // Replacing in place keeps the other curves at their indices.
    if (same != m_curves.end()) *same = std::move(c);
    else m_curves.push_back(std::move(c));
    CurvesChanged();
    return true;
}

void AnimationClip::ClearCurves() {
    m_curves.clear();
    CurvesChanged();
}

// One counter serves all clips, so a stamp is unique across them, not just within one. It starts
// at 1, so 0 is never handed out. Relaxed order is enough because only uniqueness matters; the
// stamp publishes no other data.
uint64_t AnimationClip::NextRevision() {
    // Clips may be read on loader threads.
    static std::atomic<uint64_t> stamp{0};
    return stamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Has to run after every change to m_curves, or work kept under the old revision would still look
// current. One curve on anything but position, angles or scale clears m_transformsOnly.
void AnimationClip::CurvesChanged() {
    m_curvesRevision = NextRevision();
    m_transformsOnly = std::all_of(m_curves.begin(), m_curves.end(), [](const AnimationClipCurve& c) {
        return c.target == AnimatedProperty::LocalPosition || c.target == AnimatedProperty::LocalEulerAngles ||
               c.target == AnimatedProperty::LocalScale;
    });
    RecomputeLength();
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // upper_bound finds the first event strictly later than the new one, so equal times keep the
    // order they were added: with events at 0.2, 0.4 and 0.9, another at 0.4 goes in just before
    // 0.9.
    auto pos = std::upper_bound(m_events.begin(), m_events.end(), e.time,
                                [](float t, const AnimationEvent& o) { return t < o.time; });
    m_events.insert(pos, std::move(e));
    RecomputeLength();
}

// Takes the latest curve end or event time: curves ending at 1.0 and 1.2 with an event at 1.5 give
// 1.5. An explicit length is left alone and still wins in length().
void AnimationClip::RecomputeLength() {
    float len = 0.0f;
    for (const AnimationClipCurve& c : m_curves) len = Mathf::Max(len, c.curve.endTime());
    for (const AnimationEvent& e : m_events) len = Mathf::Max(len, e.time);
    m_autoLength = len;
}

// Parses the property name the same way SetCurve does and compares the parsed parts, not the text.
// `out` is not written on a false return.
bool AnimationClip::Sample(std::string_view path, std::string_view property, float t, float& out) const {
    AnimatedProperty target{};
    int component = 0;
    std::string matProp;
    if (!AnimationClipCurve::Parse(property, target, component, matProp)) return false;
    for (const AnimationClipCurve& c : m_curves) {
        if (c.path == path && c.target == target && c.component == component && c.materialProperty == matProp) {
            out = c.curve.Evaluate(t);
            return true;
        }
    }
    return false;
}

// For a length of 2 and t = 2.5, Loop gives 0.5, PingPong 1.5 on its way back, and Once and
// ClampForever 2.
float AnimationClip::WrapTime(float t, float length, WrapMode mode) {
    // Covers the empty clip, whose length is 0, before Repeat or PingPong gets it as a period;
    // written negated so that NaN ends here too.
    if (!(length > 0.0f)) return 0.0f;
    switch (mode) {
    case WrapMode::Loop: return Mathf::Repeat(t, length);
    case WrapMode::PingPong: return Mathf::PingPong(t, length);
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
    }
    return Mathf::Clamp(t, 0.0f, length);
}

void AnimationClip::SampleAnimation(GameObject* root, float t) const {
    if (!root) return;
    const float at = WrapTime(t, length(), wrapMode);
    AnimationPose pose;
    pose.Begin();
    for (const AnimationClipCurve& c : m_curves) {
        // An empty path means the root itself. A curve whose object is not found is skipped and
        // the others still apply.
        Transform* target = c.path.empty() ? root->transform() : root->transform()->Find(c.path);
        if (target) pose.Add(target, c, c.curve.Evaluate(at), 1.0f);
    }
    // Objects are written only here, once every curve has been evaluated and added at full weight.
    pose.Apply();
}

} // namespace engine
