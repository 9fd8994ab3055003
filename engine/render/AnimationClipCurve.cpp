/*
 * Turns the text name of an animated property into a target, a component index and, for materials,
 * a property name. Names are tried in a fixed order: the active flag, the three vector prefixes,
 * then the material prefix. Two curves count as the same binding by these parsed results plus the
 * path, so parsing has to fill them before a comparison means anything.
 */
#include "engine/render/AnimationClipCurve.h"

#include <array>

namespace engine {

namespace {

struct VectorProperty {
    std::string_view prefix;
    AnimatedProperty target;
};

constexpr std::array<VectorProperty, 3> kVectorProperties = {{
    {"localPosition.", AnimatedProperty::LocalPosition},
    {"localEulerAngles.", AnimatedProperty::LocalEulerAngles},
    {"localScale.", AnimatedProperty::LocalScale},
}};

constexpr std::string_view kMaterialPrefix = "material.";
constexpr std::string_view kActive = "active";
constexpr std::string_view kAxes = "xyz";
constexpr std::string_view kChannels = "rgba";

} // namespace

// On failure `target` keeps the caller's value, while `component` and `materialProperty` have
// already been reset.
bool AnimationClipCurve::Parse(std::string_view property, AnimatedProperty& target, int& component,
                               std::string& materialProperty) {
    materialProperty.clear();
    component = 0;
    if (property == kActive) {
        target = AnimatedProperty::Active;
        return true;
    }
    for (const VectorProperty& v : kVectorProperties) {
        // Exactly one character may follow the prefix, so "localPosition.xy" matches nothing and
        // ends in the final false.
        if (property.size() != v.prefix.size() + 1 || property.substr(0, v.prefix.size()) != v.prefix) continue;
        const size_t axis = kAxes.find(property.back());
        if (axis == std::string_view::npos) return false;
        target = v.target;
        component = static_cast<int>(axis);
        return true;
    }
    if (property.substr(0, kMaterialPrefix.size()) == kMaterialPrefix) {
        std::string_view rest = property.substr(kMaterialPrefix.size());
        if (rest.empty()) return false;
        const size_t dot = rest.rfind('.');
        // A dot before a single last channel letter marks a colour: "_Color.a" has size 8 and its
        // dot at 6, giving property "_Color" and component 3.
        if (dot != std::string_view::npos && dot + 2 == rest.size() &&
            kChannels.find(rest.back()) != std::string_view::npos) {
            if (dot == 0) return false;
            target = AnimatedProperty::MaterialColor;
            component = static_cast<int>(kChannels.find(rest.back()));
            materialProperty = std::string(rest.substr(0, dot));
            return true;
        }
        // A dot left over here, as in "_Color.q", is refused instead of becoming part of a float
        // name.
        if (rest.find('.') != std::string_view::npos) return false;
        target = AnimatedProperty::MaterialFloat;
        materialProperty = std::string(rest);
        return true;
    }
    return false;
}

bool AnimationClipCurve::SameBinding(const AnimationClipCurve& other) const {
    return path == other.path && target == other.target && component == other.component &&
           materialProperty == other.materialProperty;
}

} // namespace engine
