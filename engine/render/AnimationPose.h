#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationClipCurve.h"

namespace engine {

class Transform;

// Gathers weighted curve values for one frame and writes them onto the objects.
//
// Each Add contributes value * weight to one (object, property). Apply writes every property:
// with weights summing to 1 or more, the weighted average; below 1, the rest of the weight keeps
// the property's current value (so a clip fading in from nothing starts from the pose the object
// has). Properties nobody animates are left alone. Colours go to the renderer's own material
// instance (Renderer::material()).
//
// Euler angles: the last angles written to an object are remembered and used for its
// unanimated axes while its rotation has not changed since, so that a curve on one axis does not
// turn an equivalent reading of the others (180, 0, 180 for 0, 180, 0) into a jump.
// Once warm, a frame allocates nothing.
class AnimationPose {
public:
    // Weights this close to 1 count as full: the value written then does not depend on the current one.
    static constexpr float kFullWeight = 0.9999f;

    // Keeps room for `curves` curves a frame (and as many rotated objects), so that the first
    // frames that play them allocate nothing.
    void Reserve(size_t curves);
    void Begin();
    void Add(Transform* target, const AnimationClipCurve& binding, float value, float weight);
    void Apply();

private:
    struct Entry {
        Transform* target = nullptr;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        int component = 0;
        const std::string* materialProperty = nullptr;
        float sum = 0.0f;
        float weight = 0.0f;
        bool done = false;
    };
    struct EulerMemo {
        Handle<Transform> target;
        Quaternion written;
        Vector3 euler;
    };
    static float Blend(const Entry& e, float current);
    bool SameGroup(const Entry& a, const Entry& b) const;
    void ApplyVector(size_t first);
    void ApplyColor(size_t first);
    EulerMemo* FindMemo(Transform* t);
    void RememberEuler(Transform* t, const Vector3& euler);

    std::vector<Entry> m_entries;
    std::vector<EulerMemo> m_memo;
};

} // namespace engine
