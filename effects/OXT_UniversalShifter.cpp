/*
 * Start resolves each shift to its target once, a material or the shared mesh, and flags the
 * usable entries in m_vActive; Update then moves only flagged entries and does no lookups or
 * checks of its own. The flags are tied to list positions, so reordering _Shifts after Start would
 * pair entries with the wrong flags.
 */
#include "effects/OXT_UniversalShifter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

void OXT_UniversalShifter::Describe(engine::TypeBuilder& b) { b.Field("_Shifts", &OXT_UniversalShifter::_Shifts); }

void OXT_UniversalShifter::Start() {
    // Sized before the renderer check, so on an early return every flag is false and Update does
    // nothing.
    m_vActive.assign(_Shifts.size(), false);
    engine::Renderer* r = GetComponent<engine::Renderer>();
    if (!r) return;
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    for (size_t i = 0; i < _Shifts.size(); ++i) {
        ShiftData& s = _Shifts[i];
        const std::string where =
            "OXT_UniversalShifter: " + gameObject()->Path() + " _Shifts[" + std::to_string(i) + "]";
        if (s._Shift == OXT_Enums::EShiftChannels::UV) {
            if (!filter) {
                engine::Log::Error(where + " scrolls UVs but the object has no mesh filter; skipped", gameObject());
                continue;
            }
            if (!m_mesh) m_mesh = filter->mesh();
            m_vActive[i] = true;
            continue;
        }
        const auto& list =
            s._MaterialType == OXT_Enums::EMaterialInstance::SHARED ? r->sharedMaterials() : r->materials();
        // The negative test has to come before the cast to size_t, which would turn -1 into a huge
        // index. An empty material slot is skipped as well.
        if (s._MaterialIndex < 0 || s._MaterialIndex >= static_cast<int>(list.size()) ||
            !list[static_cast<size_t>(s._MaterialIndex)]) {
            engine::Log::Error(where + " names material " + std::to_string(s._MaterialIndex) + " of " +
                                   std::to_string(list.size()) + "; skipped",
                               gameObject());
            continue;
        }
        s.m_Material = list[static_cast<size_t>(s._MaterialIndex)];
        m_vActive[i] = true;
    }
}

void OXT_UniversalShifter::Update() {
    const float dt = engine::Time::deltaTime();
    // The second bound stops at entries added after Start, which have no flag.
    for (size_t i = 0; i < _Shifts.size() && i < m_vActive.size(); ++i) {
        if (!m_vActive[i]) continue;
        ShiftData& s = _Shifts[i];
        const engine::Vector2 step = s._ShiftSpeed * dt;
        if (s._Shift == OXT_Enums::EShiftChannels::UV) {
            // Vertex UVs are not wrapped: wrapping corners one by one would break the mapping
            // across a triangle.
            auto& uvs = s._UVChannel == OXT_Enums::EUVChannel::UV2 ? m_mesh->MutableUV2() : m_mesh->MutableUV();
            for (engine::Vector2& uv : uvs) uv += step;
            m_mesh->MarkChanged();
            continue;
        }
        // The offset is read back from the material, so two shifts on the same material and
        // channel add up. With x at 0.98 and a step of 0.05, 1.03 wraps to 0.03, while a y of 0.4
        // is unchanged by the remainder.
        engine::Vector2 o = s.m_Material->GetTextureOffset(s._TextureChannel) + step;
        if (o.x > 1.0f || o.x < -1.0f || o.y > 1.0f || o.y < -1.0f)
            o = engine::Vector2(std::fmod(o.x, 1.0f), std::fmod(o.y, 1.0f));
        s.m_Material->SetTextureOffset(s._TextureChannel, o);
    }
}
