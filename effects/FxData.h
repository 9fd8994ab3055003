#pragma once
#include <memory>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
class Transform;
} // namespace engine

// One row of the effect registry's table: an effect template and its identifier (the number of
// an FxManager::EFxId), with the one instance made from it and every particle emitter in that
// instance.
struct FxData {
    // ---- designer-set ----
    std::shared_ptr<engine::Template> _Fx;
    int _FxId = 0;

    // ---- made by Init ----
    engine::Handle<engine::GameObject> m_GOFx;
    std::vector<engine::Handle<engine::ParticleSystem>> m_tCoFx;

    static void DescribeRecord(engine::RecordBuilder<FxData>& b);

    // Makes the instance at the origin under `parent`, collects its emitters, stops them from
    // removing their object when their particles die out, and switches continuous emission off.
    // False when the row has no template or the template cannot be made (both logged).
    bool Init(engine::Transform* parent);
    // Moves the instance to the position and makes each emitter emit one burst (its own amount).
    void Emit(const engine::Vector3& vPosition);
    // Switches continuous emission of every emitter.
    void EnableEmiting(bool bEnable);
    // Moves each emitter's own object to the position, then switches continuous emission.
    void EnableEmiting(bool bEnable, const engine::Vector3& vPos);
};
