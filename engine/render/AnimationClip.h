#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Keyframe.h"
#include "engine/render/AnimationClipCurve.h"
#include "engine/render/AnimationEvent.h"

namespace engine {

class JsonValue;

class GameObject;

// A named animation: curves that drive properties of an object and its children over time, and
// timed events. Authored as data in content/animations/NAME.json:
//
//   {"format": 1, "name": "walk" (optional; the file name by default), "length": 1.2 (optional;
//    by default the time of the last key or event), "wrapMode": "Once" | "Loop" | "PingPong" |
//    "ClampForever" | "Default" (or 0..3), "frameRate": 30,
//    "curves": [{"path": "Body/Head", "property": "localEulerAngles.z",
//                "keys": [[t, v], [t, v, inTangent, outTangent], ...]}],
//    "events": [{"time": 0.4, "function": "PlaySfxLeftLeg", "float": 1 | "int": 2 | "string": "x"}]}
//
// A curve's keys may also sit in "curve": {"keys": [...]}. Property names: see AnimationClipCurve.
// Problems are logged with the file and key and the rest of the clip is kept; a missing or
// unreadable file logs an error, sets `error` and gives an empty clip of that name (never null),
// so a list of clips loses only that one. Clips are read once and shared by name.
class AnimationClip : public std::enable_shared_from_this<AnimationClip> {
public:
    static constexpr float kDefaultFrameRate = 60.0f;

    AnimationClip() = default;
    explicit AnimationClip(std::string name) : m_name(std::move(name)) {}

    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& name, std::string& error);
    static std::shared_ptr<AnimationClip> Load(const std::string& name);
    // Reads a clip from JSON; problems are logged naming `fileName` and the key.
    static std::shared_ptr<AnimationClip> FromJson(const std::string& name, const JsonValue& j,
                                                   const std::string& fileName);
    // The name a designer field writes: the file name, or a runtime token for a clip made in code.
    const std::string& AssetName() const;
    static void ClearCache();

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }

    // Seconds: the explicit length, or else the latest key or event time (0 for an empty clip).
    float length() const { return m_length >= 0.0f ? m_length : m_autoLength; }
    // Sets an explicit length; a negative value goes back to the automatic one.
    void SetLength(float seconds) { m_length = seconds; }

    WrapMode wrapMode = WrapMode::Once;
    float frameRate = kDefaultFrameRate;

    // Binds a curve to a property of the object at `path` (replacing a curve of the same
    // binding). False, with an error logged, for an unknown property.
    bool SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
    void ClearCurves();
    const std::vector<AnimationClipCurve>& curves() const { return m_curves; }
    // Changes whenever the curves change (a stamp no other clip ever had), for what is worked out
    // from them and kept.
    uint64_t curvesRevision() const { return m_curvesRevision; }
    // Every curve drives a transform's position, angles or scale (true for no curves).
    bool DrivesTransformsOnly() const { return m_transformsOnly; }

    // Adds an event (events are kept in time order; equal times keep their order).
    void AddEvent(AnimationEvent e);
    const std::vector<AnimationEvent>& events() const { return m_events; }

    // The value of the curve bound to (path, property) at clip time t (no wrapping); false when
    // the clip has no such curve.
    bool Sample(std::string_view path, std::string_view property, float t, float& out) const;
    // Clip time t mapped into 0..length by a wrap mode (Once and ClampForever clamp, Loop
    // repeats, PingPong mirrors).
    static float WrapTime(float t, float length, WrapMode mode);
    // Poses `root` and its children as the clip stands at time t (wrapped by the clip's mode).
    void SampleAnimation(GameObject* root, float t) const;

    // "Once", "Loop", "PingPong", "ClampForever", "Default"/"Clamp" (case-insensitive).
    static bool ParseWrapMode(std::string_view text, WrapMode& out);

private:
    static uint64_t NextRevision();
    void RecomputeLength();
    void CurvesChanged();

    std::string m_name;
    std::vector<AnimationClipCurve> m_curves;
    std::vector<AnimationEvent> m_events;
    float m_length = -1.0f;
    float m_autoLength = 0.0f;
    uint64_t m_curvesRevision = NextRevision();
    bool m_transformsOnly = true;
    bool m_fromFile = false;
    std::string m_assetName;
    mutable std::string m_token;
};

} // namespace engine
