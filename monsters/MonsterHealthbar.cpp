/*
 * Shows a health fraction by moving a quad's texture coordinates to one band of its texture. Awake
 * works out the band height that SetHealthUV multiplies, so it has to run first; both write to the
 * mesh through ApplyUV.
 */
#include "monsters/MonsterHealthbar.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

void MonsterHealthbar::Describe(engine::TypeBuilder& b) { b.Field("_NumFrames", &MonsterHealthbar::_NumFrames); }

void MonsterHealthbar::Awake() {
    if (_NumFrames < 1) {
        engine::Log::Error("MonsterHealthbar " + gameObject()->Path() + ": _NumFrames is " +
                               std::to_string(_NumFrames) + ", using " + std::to_string(kDefaultNumFrames),
                           gameObject());
        _NumFrames = kDefaultNumFrames;
    }
    m_COMeshFilter = GetComponent<engine::MeshFilter>();
    m_fDeltaY = 1.0f / static_cast<float>(_NumFrames);
    m_UV = {engine::Vector2(0.0f, 0.0f), engine::Vector2(1.0f, 0.0f), engine::Vector2(1.0f, m_fDeltaY),
            engine::Vector2(0.0f, m_fDeltaY)};
    ApplyUV();
}

void MonsterHealthbar::SetHealthUV(float f) {
    // With 16 bands, f = 0.5 gives 15 x 0.5 = 7.5, so band 7 and v from 7/16 to 8/16; f = 1 gives
    // band 15, which ends at v = 1.
    const int band = static_cast<int>(static_cast<float>(_NumFrames - 1) * f);
    if (band == m_nLastFrame) return;
    m_nLastFrame = band;
    const float v0 = static_cast<float>(band) * m_fDeltaY;
    const float v1 = static_cast<float>(band + 1) * m_fDeltaY;
    m_UV[0].y = m_UV[1].y = v0;
    m_UV[2].y = m_UV[3].y = v1;
    ApplyUV();
}

void MonsterHealthbar::ApplyUV() {
    engine::MeshFilter* filter = m_COMeshFilter.Get();
    if (!filter) return;
    engine::Mesh* mesh = filter->mesh().get();
    // The corners replace the whole UV array, so only a mesh with exactly four vertices is
    // written.
    if (!mesh || mesh->vertexCount() != kCorners) return;
    std::vector<engine::Vector2>& uv = mesh->MutableUV();
    uv.assign(m_UV.begin(), m_UV.end());
    mesh->MarkChanged();
}
