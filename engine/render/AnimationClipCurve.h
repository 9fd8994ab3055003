#pragma once
#include <string>
#include <string_view>

#include "engine/math/AnimationCurve.h"

namespace engine {

// What a clip curve drives.
enum class AnimatedProperty {
    LocalPosition,    // component 0..2 = x, y, z
    LocalEulerAngles, // degrees
    LocalScale,
    MaterialColor, // a colour property of the renderer's own material; component 0..3 = r, g, b, a
    MaterialFloat, // a float property of the renderer's own material
    Active,        // the object's active flag: on while the value is above 0.5
};

// One curve of an AnimationClip bound to a property of the object at `path` (names from the
// animated object down, "Body/Head"; empty for the object itself).
//
// Property names: "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z",
// "material.<prop>.r|g|b|a" (e.g. "material._Color.a"), "material.<prop>" (a float property) and
// "active".
struct AnimationClipCurve {
    std::string path;
    std::string property;
    AnimationCurve curve;
    // Parsed from `property`.
    AnimatedProperty target = AnimatedProperty::LocalPosition;
    int component = 0;
    std::string materialProperty;

    // Parses a property name into its target; false for a name it does not know.
    static bool Parse(std::string_view property, AnimatedProperty& target, int& component,
                      std::string& materialProperty);
    // Same binding (path and parsed property) as another curve.
    bool SameBinding(const AnimationClipCurve& other) const;
};

} // namespace engine
